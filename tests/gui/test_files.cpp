// The Files window with the main window's save and delete, through real clicks
// and keys: the two refusals in their order, the name box, replacing a design,
// the list, the question before deleting, and a save that fails.
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "guitest.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {
// The Files window stands in front of the main window from 267, 200 to 412, 511:
// drops go to the right of it.
constexpr QPoint templateAt(64 + 20, 296 + 10);

// An unreadable file and an empty one both give an empty array, so callers check the content or
// its start before they rely on two readings being equal.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test, and each row of a data-driven one, gets a fresh program folder, message catcher and
// pair of windows from init(). Tiles come from drags on the main window's canvas and the name from
// the Files window's box; a click on command3 saves and one on command5 deletes. Results are read
// from the disk, the list and the kept message texts.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheMainWindow();
    void saveRefusals_data();
    void saveRefusals();
    void savesUnderTheNameBoxText();
    void secondSaveReplacesTheFirst();
    void refusesNamesOutsideTheDesignFolder_data();
    void refusesNamesOutsideTheDesignFolder();
    void missingDesignFolderIsMadeBySave();
    void failedSaveKeepsTheEarlierFile();
    void deleteAsksFirst();
    void deleteWithNothingSelected();
    void reopenAfterClose();
    void designFolderAtTheRoot_data();
    void designFolderAtTheRoot();

private:
    // Asked from Forms at each use and never stored: two tests unload a window and load it again,
    // after which an old pointer would dangle.
    Form1 *form1() { return Forms::form1(); }
    Form2 *form2() { return Forms::form2(); }
    // The default drop point, 700, 300, lies to the right of the Files window, which ends at x =
    // 412, so the release reaches the canvas.
    void addTile(QPoint at = QPoint(700, 300)) { guitest::drag(form1()->canvas(), templateAt, at); }
    void setName(const QString &name);
    void select(const QString &fileName);

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

// The order matters: loading the main window reads the design folder and may show a message, as
// when the default material is missing, so the folder and the message catcher must be there before
// showMain().
void TestFiles::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
    QVERIFY(QTest::qWaitForWindowExposed(form2()));
}

// Takes things down in the reverse order of init(), so the windows are gone before the catcher
// stops answering and the folder is deleted.
void TestFiles::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

// Replaces the whole text by keys: select, erase, type. An empty name stops after the erasing and
// leaves the box empty, which the refusal rows rely on.
void TestFiles::setName(const QString &name)
{
    QLineEdit *text1 = form2()->text1();
    text1->setFocus();
    text1->selectAll();
    QTest::keyClick(text1, Qt::Key_Backspace);
    guitest::type(text1, name);
}

void TestFiles::select(const QString &fileName)
{
    guitest::selectEntry(form2()->file1(), fileName);
}

void TestFiles::opensWithTheMainWindow()
{
    QCOMPARE(form2()->windowTitle(), QStringLiteral("Файлы"));
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("введите имя "));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form2()->command5()));
    // The tab order: Delete, Load, the name box, the list, Save; the label takes no focus.
    const QList<QWidget *> order
        = {form2()->command4(), form2()->text1(), form2()->file1(), form2()->command3(), form2()->command5()};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Only the design folder's .txt files are listed: not the movies or pictures beside them.
    QCOMPARE(form2()->file1()->count(), 0);
    QVERIFY(form2()->file1()->fileName().isEmpty());
}

// The first row breaks both conditions at once, and its expected text shows that the empty canvas
// is reported before the empty name.
void TestFiles::saveRefusals_data()
{
    QTest::addColumn<bool>("tiles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty canvas, empty name") << false << QString() << QStringLiteral("Рисунка нет");
    QTest::newRow("empty canvas, a name") << false << QStringLiteral("дом") << QStringLiteral("Рисунка нет");
    QTest::newRow("tiles, empty name") << true << QString() << QStringLiteral("введите имя файла");
}

void TestFiles::saveRefusals()
{
    QFETCH(bool, tiles);
    QFETCH(QString, name);
    QFETCH(QString, message);
    if (tiles)
        addTile();
    // A note alone does not make a drawing: with no tiles the refusal still comes, although there
    // is text on the main window.
    guitest::type(form1()->text2(), QStringLiteral("заметка"));
    setName(name);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(m_messages->texts, QStringList {message});
    QCOMPARE(form2()->file1()->count(), 0);
}

void TestFiles::savesUnderTheNameBoxText()
{
    addTile();
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(m_messages->texts.isEmpty());
    const QString path = m_folder->designFolder() + QStringLiteral("/введите имя .txt");
    QVERIFY(QFile::exists(path));
    // The list shows it at once.
    QCOMPARE(form2()->file1()->count(), 1);
    QCOMPARE(form2()->file1()->item(0)->text(), QStringLiteral("введите имя .txt"));
    // A name of two blanks is a name.
    setName(QStringLiteral("  "));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(QFile::exists(m_folder->designFolder() + QStringLiteral("/  .txt")));
}

void TestFiles::secondSaveReplacesTheFirst()
{
    addTile(QPoint(700, 300));
    addTile(QPoint(900, 300));
    setName(QStringLiteral("plan"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QString path = m_folder->designFolder() + QStringLiteral("/plan.txt");
    const QByteArray first = readAll(path);
    // The file starts with the tile count between blanks, ended by CR LF, so two tiles give 2 here
    // and the later save gives 1.
    QVERIFY(first.startsWith(" 2 \r\n"));

    QTest::mouseClick(form1()->command2(), Qt::LeftButton);
    addTile(QPoint(700, 600));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QByteArray second = readAll(path);
    QVERIFY(second.startsWith(" 1 \r\n"));
    // For one tile the sum is 7 line ends; lines left over from the longer two-tile file would
    // make it larger.
    QCOMPARE(second.count("\r\n"), 3 * 1 + 1 + 1 + 2);
    QCOMPARE(form2()->file1()->count(), 1);
}

void TestFiles::refusesNamesOutsideTheDesignFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << QStringLiteral("../escape");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("dot dot") << QStringLiteral("..");
}

void TestFiles::refusesNamesOutsideTheDesignFolder()
{
    QFETCH(QString, name);
    addTile();
    setName(name);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(m_messages->texts.size(), 1);
    // From the design folder, ../escape would end up one level higher, in the program folder, so
    // the file is looked for there.
    QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/escape.txt")));
    QCOMPARE(form2()->file1()->count(), 0);
}

void TestFiles::missingDesignFolderIsMadeBySave()
{
    Forms::unloadAll();
    QVERIFY(QDir(m_folder->designFolder()).removeRecursively());
    Forms::showMain();
    QCOMPARE(form2()->file1()->count(), 0);
    // The default material is gone with the folder: the message, and the load goes on.
    QCOMPARE(m_messages->texts.size(), 1);
    QCOMPARE(form1()->store().element(0).tag, QStringLiteral("source\\кирпич1.gif"));
    QCOMPARE(form1()->gridStepX(), qint16(450));
    // With its picture missing, the template gets one by hand; at 60 x 23 pixels it covers the
    // point 20, 10 that addTile() grabs.
    QImage brick(60, 23, QImage::Format_RGB32);
    brick.fill(Qt::red);
    form1()->setTemplatePicture(brick);
    addTile();
    setName(QStringLiteral("first"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(QFile::exists(m_folder->designFolder() + QStringLiteral("/first.txt")));
    QCOMPARE(form2()->file1()->count(), 1);
}

void TestFiles::failedSaveKeepsTheEarlierFile()
{
    addTile();
    setName(QStringLiteral("keep"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QString path = m_folder->designFolder() + QStringLiteral("/keep.txt");
    const QByteArray earlier = readAll(path);
    QVERIFY(!earlier.isEmpty());

    for (int i = 0; i < 20; ++i)
        addTile(QPoint(500 + 30 * i, 600));
    // A file system that takes no more than 40 bytes in a file: the write fails half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write beyond the limit normally ends the process with SIGXFSZ; with the signal ignored it
    // returns an error instead, which the save can report.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit goes down. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    rlimit tight = old;
    tight.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &tight);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    // Put back before the checks: a failed QCOMPARE returns at once and would leave the limit on
    // for whatever is written later.
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(form1()->store().tileCount(), 21);
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(m_messages->texts.first().contains(QStringLiteral("не сохранён")));
    QCOMPARE(readAll(path), earlier);
    QCOMPARE(QDir(m_folder->designFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 1);
}

void TestFiles::deleteAsksFirst()
{
    addTile();
    setName(QStringLiteral("old"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QString path = m_folder->designFolder() + QStringLiteral("/old.txt");
    select(QStringLiteral("old.txt"));

    // The answer has to be queued before the click, since the box is answered while the click is
    // being handled. Without it the catcher says OK and the file would go.
    m_messages->answerNext(App::Answer::Cancel);
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QCOMPARE(m_messages->texts, QStringList {QStringLiteral("Уверены что хотите удалить файл old.txt")});
    QVERIFY(QFile::exists(path));
    QCOMPARE(form2()->file1()->fileName(), QStringLiteral("old.txt"));

    m_messages->answerNext(App::Answer::Ok);
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(form2()->file1()->count(), 0);
    // The canvas, the note and the name box stay as they are.
    QCOMPARE(form1()->store().tileCount(), 1);
    QCOMPARE(form2()->text1()->text(), QStringLiteral("old"));
}

void TestFiles::deleteWithNothingSelected()
{
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(!m_messages->texts.first().startsWith(QStringLiteral("Уверены")));
    // Joined with an empty file name, the path to delete would be the design folder itself, so the
    // test makes sure it still stands.
    QVERIFY(QDir(m_folder->designFolder()).exists());
}

void TestFiles::reopenAfterClose()
{
    addTile();
    setName(QStringLiteral("x"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    select(QStringLiteral("x.txt"));
    form2()->move(10, 10);

    // While open, the link only brings it forward: place, name and selection stay.
    QTest::mouseClick(form1()->canvas(), Qt::LeftButton, {}, QPoint(60, 235));
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(10, 10));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("x"));
    QCOMPARE(form2()->file1()->fileName(), QStringLiteral("x.txt"));

    form2()->close();
    QTest::qWait(0);
    // Closing leaves a deferred delete for the window; sending it here makes sure the window is
    // gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isForm2Loaded());
    QTest::mouseClick(form1()->canvas(), Qt::LeftButton, {}, QPoint(60, 235));
    QVERIFY(Forms::isForm2Loaded());
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("введите имя "));
    QVERIFY(form2()->file1()->fileName().isEmpty());
    QCOMPARE(form2()->file1()->count(), 1);
}

// The root already ends in a slash, so adding another before the folder name would give //source;
// the second row guards against that.
void TestFiles::designFolderAtTheRoot_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("designFolder");
    QTest::newRow("a folder") << QStringLiteral("/opt/telvora") << QStringLiteral("/opt/telvora/source");
    QTest::newRow("the root") << QStringLiteral("/") << QStringLiteral("/source");
}

void TestFiles::designFolderAtTheRoot()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, designFolder);
    // Only path text is built here, so the folders need not exist. The setting outlives this call,
    // hence the return to the test's own folder at the end.
    App::setProgramFolder(programFolder);
    QCOMPARE(App::designFolder(), designFolder);
    QCOMPARE(App::joinPath(App::designFolder(), QStringLiteral("house.swf")),
        designFolder + QStringLiteral("/house.swf"));
    App::setProgramFolder(m_folder->path());
}

QTEST_MAIN(TestFiles)
#include "test_files.moc"
