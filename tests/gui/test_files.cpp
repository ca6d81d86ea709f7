// The Files window with the main window's save and delete, through real clicks
// and keys: the two refusals in their order, the name box, replacing a design,
// the list, the question before deleting, and a save that fails.
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "designfiles/designcodec.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "guitest.h"
#include "warehouse/form3.h"
#include "warehouse/thumbnail.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
// The Files window stands in front of the main window from 267, 200 to 412, 511:
// drops go to the right of it.
constexpr QPoint templateAt(64 + 20, 296 + 10);

// A file that cannot be opened reads as an empty array, just like an empty file. The tests here
// therefore compare against known contents or a known first line, or check that the result is not
// empty before relying on it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Each test drives the real windows by mouse and keyboard, then checks three places: the messages
// recorded, the files in the design folder and what the Files window shows. Form1 holds the canvas
// with its tiles, and Form2 the name box, the list and the Save, Load and Delete buttons.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test, and around each row of a test with data, so
    // every row starts with a new folder, new windows and an empty message record.
    void init();
    void cleanup();

    void opensWithTheMainWindow();
    void saveRefusals_data();
    void saveRefusals();
    void savesUnderTheNameBoxText();
    void secondSaveReplacesTheFirst();
    void refusesNamesOutsideTheDesignFolder_data();
    void refusesNamesOutsideTheDesignFolder();
    void dotNamesAreOrdinary_data();
    void dotNamesAreOrdinary();
    void upperCaseExtensionIsSavedBack_data();
    void upperCaseExtensionIsSavedBack();
    void messagesSayWhy_data();
    void messagesSayWhy();
    void missingDesignFolderIsMadeBySave();
    void failedSaveKeepsTheEarlierFile();
    void deleteAsksFirst();
    void questionShowsTheNameAsWritten();
    void deleteWithNothingSelected();
    void deleteRemovesOnlyTheLink();
    void reopenAfterClose();
    void designFolderAtTheRoot_data();
    void designFolderAtTheRoot();

private:
    // The windows are asked for at each use and never stored: some tests unload or close them and
    // open them again, and a kept pointer would then dangle.
    Form1 *form1() { return Forms::form1(); }
    Form2 *form2() { return Forms::form2(); }
    // The drag begins on the template beside the canvas's tiles and ends at the given canvas
    // point, which is where the mouse is released, not the tile's corner.
    void addTile(QPoint at = QPoint(700, 300)) { guitest::drag(form1()->canvas(), templateAt, at); }
    void setName(const QString &name);
    void select(const QString &fileName);

    // Held by pointer so that init can make them anew, cleanup can choose the order in which they
    // go, and a test can drop the message recorder early to meet the real message box.
    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

// The folder and the recorder must stand before the windows open, because opening them already
// reads the default material and may report a failure. missingDesignFolderIsMadeBySave counts on
// that message being recorded.
void TestFiles::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
    QVERIFY(QTest::qWaitForWindowExposed(form2()));
}

// The reverse order of init: the windows go first, while the recorder and the folder they work
// with still exist.
void TestFiles::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

// Types the name as a user would instead of calling setText. The old text is selected and erased
// first, so an empty name leaves the box truly empty.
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
    // At 15 twips to the pixel, 4000 and 3000 twips give 267 and 200 pixels. The frame's corner is
    // compared, not that of the area inside it.
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("введите имя "));
    // QCOMPARE wants both sides of one type, hence the cast from the button to QWidget.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(form2()->command5()));
    // The tab order: Delete, Load, the name box, the list, Save; the label takes no focus.
    const QList<QWidget *> order
        = {form2()->command4(), form2()->text1(), form2()->file1(), form2()->command3(), form2()->command5()};
    // Starting from command5, five Tabs visit the list in order and end on command5 again, so the
    // whole cycle is checked. Each key goes to whichever widget has the focus at that moment.
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Only the design folder's .txt files are listed: not the movies or pictures beside them.
    QCOMPARE(form2()->file1()->count(), 0);
    QVERIFY(form2()->file1()->fileName().isEmpty());
}

void TestFiles::saveRefusals_data()
{
    QTest::addColumn<bool>("tiles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Both refusals would apply in this row. Expecting the one about the missing drawing fixes the
    // order: the canvas is checked before the name.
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
    // The note is filled in every row to show that text alone does not count as a drawing: with no
    // tiles the save is still refused.
    guitest::type(form1()->text2(), QStringLiteral("заметка"));
    setName(name);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    // Comparing the whole list also proves that no second message followed the first.
    QCOMPARE(m_messages->texts, QStringList {message});
    QCOMPARE(form2()->file1()->count(), 0);
}

void TestFiles::savesUnderTheNameBoxText()
{
    addTile();
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(m_messages->texts.isEmpty());
    // The name box still holds its opening text, which ends in a blank. The blank stays in front
    // of ".txt", so the name is used without trimming.
    const QString path = m_folder->designFolder() + QStringLiteral("/введите имя .txt");
    QVERIFY(QFile::exists(path));
    // The list shows it at once.
    QCOMPARE(form2()->file1()->count(), 1);
    QCOMPARE(form2()->file1()->item(0)->text(), QStringLiteral("введите имя .txt"));
    // A name of two blanks is a name.
    setName(QStringLiteral("  "));
    // With the text taken as typed, two blanks pass the check for an empty name and give a file
    // called by two blanks and the extension.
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
    // The first line of a design is its tile count with a blank on either side, so this prefix
    // tells how many tiles were saved.
    QVERIFY(first.startsWith(" 2 \r\n"));

    // The clear button empties the canvas but leaves "plan" in the name box, so the next save goes
    // to the same file.
    QTest::mouseClick(form1()->command2(), Qt::LeftButton);
    addTile(QPoint(700, 600));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QByteArray second = readAll(path);
    QVERIFY(second.startsWith(" 1 \r\n"));
    // Three lines for the one tile (left, top, material), one for the tile count, one for the
    // single history entry, and two for the history count and the empty note: 7 line ends.
    // Anything left over from the longer first design would raise the number.
    QCOMPARE(second.count("\r\n"), 3 * 1 + 1 + 1 + 2);
    QCOMPARE(form2()->file1()->count(), 1);
}

void TestFiles::refusesNamesOutsideTheDesignFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << QStringLiteral("../escape");
    // On Linux a backslash may stand in a file name, yet it is refused as well as the slash.
    QTest::newRow("backslash") << QStringLiteral("a\\b");
}

void TestFiles::refusesNamesOutsideTheDesignFolder()
{
    QFETCH(QString, name);
    addTile();
    setName(name);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(m_messages->texts.size(), 1);
    // The design folder lies directly in the program folder, so "../escape" would have landed
    // here, one level above the designs.
    QVERIFY(!QFile::exists(m_folder->path() + QStringLiteral("/escape.txt")));
    QCOMPARE(form2()->file1()->count(), 0);
}

// ".txt" follows the name, so "." and ".." name hidden designs like any other:
// saved, listed, loaded and saved back into the same file.
void TestFiles::dotNamesAreOrdinary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("..txt");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("...txt");
}

void TestFiles::dotNamesAreOrdinary()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    addTile();
    setName(name);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(m_messages->texts.isEmpty());
    QVERIFY(QFile::exists(m_folder->designFolder() + QLatin1Char('/') + file));
    select(file);
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
    // Loading takes only the last four characters off the file name: "..txt" gives "." and
    // "...txt" gives "..".
    QCOMPARE(form2()->text1()->text(), name);
    // A second tile makes the next save differ from the first, so the count of 2 below shows that
    // this very file was rewritten.
    addTile(QPoint(900, 300));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(readAll(m_folder->designFolder() + QLatin1Char('/') + file).startsWith(" 2 \r\n"));
    QCOMPARE(form2()->file1()->count(), 1);
    QVERIFY(m_messages->texts.isEmpty());
}

// The list shows PLAN.TXT as a design; loaded and saved under the name the
// load gave, it is written back into that file, with no twin beside it, and
// where twins stand already, into the one that was loaded.
void TestFiles::upperCaseExtensionIsSavedBack_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("loaded");
    QTest::newRow("alone") << QStringList {QStringLiteral("UPPER.TXT")} << QStringLiteral("UPPER.TXT");
    QTest::newRow("beside twins") << QStringList {QStringLiteral("UPPER.TXT"), QStringLiteral("UPPER.Txt")}
                                  << QStringLiteral("UPPER.Txt");
    // The hardest row: the name box will say UPPER, and UPPER.txt exists under exactly that name,
    // but the save has to go to UPPER.TXT because that one was loaded.
    QTest::newRow("beside the exact name") << QStringList {QStringLiteral("UPPER.TXT"),
        QStringLiteral("UPPER.txt")} << QStringLiteral("UPPER.TXT");
}

void TestFiles::upperCaseExtensionIsSavedBack()
{
    QFETCH(QStringList, present);
    QFETCH(QString, loaded);
    // One tile at 4500, 345 twips, which is 300, 23 in pixels, then a history of one entry, tile
    // 1, and an empty note.
    const QByteArray bytes = QByteArray(" 1 \r\n 4500 \r\n 345 \r\n")
        + designcodec::encode(u"source\\кирпич1.gif") + "\r\n 1 \r\n 1 \r\n\r\n";
    for (const QString &file : present)
        m_folder->putDesign(file, bytes);
    select(loaded);
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
    QCOMPARE(form2()->text1()->text(), QStringLiteral("UPPER"));
    addTile();
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(m_messages->texts.isEmpty());
    for (const QString &file : present) {
        const QByteArray now = readAll(m_folder->designFolder() + QLatin1Char('/') + file);
        // The loaded file must now hold two tiles, the one read and the one added, while each twin
        // keeps its bytes unchanged.
        QVERIFY2(file == loaded ? now.startsWith(" 2 \r\n") : now == bytes, qPrintable(file));
    }
    // QDir matches name filters without regard to case unless told otherwise, so "*.txt" also
    // finds .TXT and .Txt, and a new twin in any case would show up.
    QStringList files = QDir(m_folder->designFolder()).entryList({QStringLiteral("*.txt")}, QDir::Files);
    files.sort();
    present.sort();
    QCOMPARE(files, present);
    QCOMPARE(form2()->file1()->count(), present.size());
}

// The messages name the cause in the interface's language, and stay short.
void TestFiles::messagesSayWhy_data()
{
    // The situation is a key that messagesSayWhy turns into files and clicks. A new row needs a
    // branch there, or it falls into the last one, which writes an ordinary readable design.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message"); // a regular expression the one message matches
    QTest::newRow("listed design gone") << QStringLiteral(
        "gone") << QStringLiteral("^Не удалось загрузить рисунок \"d.txt\": файл не найден$");
    QTest::newRow("a folder in its place") << QStringLiteral(
        "folder") << QStringLiteral("^Не удалось загрузить рисунок \"d.txt\": на месте файла папка$");
    QTest::newRow("a FIFO in its place") << QStringLiteral(
        "fifo") << QStringLiteral("^Не удалось загрузить рисунок \"d.txt\": это не обычный файл$");
    QTest::newRow("deleting a design gone") << QStringLiteral(
        "delete gone") << QStringLiteral("^Не удалось удалить файл \"d.txt\": файл не найден$");
    QTest::newRow("lines ended by LF alone")
        << QStringLiteral("lf")
        << QStringLiteral(
               "^Не удалось загрузить рисунок \"d.txt\": строка 1: плиток больше 32767 \\(строки в "
               "файле кончаются знаком LF, а не CR LF\\)$");
    QTest::newRow("a material that is no picture")
        << QStringLiteral("not a picture")
        << QStringLiteral(
               "^Не удалось прочитать рисунки материалов:\nsource\\\\fake.gif — это не рисунок известного "
               "вида\nЭти плитки");
    QTest::newRow("a thumbnail's material that is no picture")
        << QStringLiteral("thumbnail")
        << QStringLiteral(
               "^Не удалось прочитать рисунок \"source\\\\роза.gif\": это не рисунок известного вида$");
    // Ten paths are listed and the rest only counted: 300 - 10 = 290.
    QTest::newRow("three hundred unreadable pictures")
        << QStringLiteral("many")
        << QStringLiteral("^Не удалось прочитать рисунки материалов:\n(source\\\\missing\\d+.gif — "
                          "файл не найден\n){10}и ещё 290\nЭти плитки");
    // The path is shortened in the middle. "source\" with 22 letters makes 29 characters, and 25
    // letters with ".gif" make 29 again, the same 29 on each side as for the long name in the last
    // row.
    QTest::newRow("a very long path")
        << QStringLiteral("long")
        << QStringLiteral("^Не удалось прочитать рисунки материалов:\nsource\\\\a{22}…a{25}.gif — "
                          "файл не найден\nЭти плитки");
    // A path line keeps a lone LF; the warning shows each path on one line.
    QTest::newRow("paths with line breaks")
        << QStringLiteral("line breaks")
        << QStringLiteral("^Не удалось прочитать рисунки материалов:\nsource\\\\x\\x{FFFD}{40}y.gif — "
                          "файл не найден\nsource\\\\xx\\x{FFFD}{40}y.gif — файл не найден\nЭти плитки");
    // The part in brackets is optional, so the row passes whether the refusal comes from writing
    // the file or from an earlier step.
    QTest::newRow("a name too long for a file")
        << QStringLiteral("long name")
        << QStringLiteral("^Рисунок \"a{29}…a{29}\" не сохранён: (не удалось записать файл: )?имя файла "
                          "слишком длинное$");
}

void TestFiles::messagesSayWhy()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    const QString design = m_folder->designFolder() + QStringLiteral("/d.txt");
    auto writeDesign = [&](const QByteArray &bytes) {
        QFile file(design);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Builds a design with one tile at 0, 0 for each path, no history and an empty note. For one
    // path that is " 1 ", " 0 ", " 0 ", the path, " 0 " and an empty line.
    auto withPaths = [](const QStringList &paths) {
        QByteArray bytes = " " + QByteArray::number(paths.size()) + " \r\n";
        for (const QString &path : paths)
            bytes += " 0 \r\n 0 \r\n" + designcodec::encode(path) + "\r\n";
        return bytes + " 0 \r\n\r\n";
    };
    const bool deleting = situation == QLatin1String("delete gone");
    if (situation == QLatin1String("long name")) {
        addTile();
        // With ".txt" added this makes 304 characters, above the 255 bytes that common Linux file
        // systems allow for a name.
        setName(QString(300, u'a'));
        QTest::mouseClick(form2()->command3(), Qt::LeftButton);
        // A save that fails leaves the canvas as it was, so the user can try again under another
        // name.
        QCOMPARE(form1()->store().tileCount(), 1);
    } else if (situation == QLatin1String("thumbnail")) {
        // Opening with WriteOnly cuts the file to nothing first, so no part of an earlier picture
        // remains. The close before the click makes sure the text has reached the disk when the
        // thumbnail is used.
        QFile fake(m_folder->designFolder() + QStringLiteral("/роза.gif"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("no picture");
        fake.close();
        Forms::showMaterials();
        Thumbnail *rose = Forms::form3()->thumbnail("Image3");
        QVERIFY(rose);
        QTest::mouseClick(rose, Qt::LeftButton);
    } else {
        if (situation == QLatin1String("lf")) {
            writeDesign(" 1 \n 900 \n 690 \nsource\\a.gif\n 0 \n\n");
        } else if (situation == QLatin1String("not a picture")) {
            QFile fake(m_folder->designFolder() + QStringLiteral("/fake.gif"));
            QVERIFY(fake.open(QIODevice::WriteOnly));
            fake.write("GIF89a, or not");
            fake.close();
            writeDesign(withPaths({QStringLiteral("source\\fake.gif")}));
        } else if (situation == QLatin1String("line breaks")) {
            writeDesign(withPaths({QStringLiteral("source\\x") + QString(40, u'\n') + QStringLiteral("y.gif"),
                QStringLiteral("source\\xx") + QString(40, u'\n') + QStringLiteral("y.gif")}));
        } else if (situation == QLatin1String("many")) {
            QStringList paths;
            for (int i = 0; i < 300; ++i)
                paths.append(QStringLiteral("source\\missing%1.gif").arg(i));
            writeDesign(withPaths(paths));
        } else if (situation == QLatin1String("long")) {
            writeDesign(
                withPaths({QStringLiteral("source\\") + QString(5000, u'a') + QStringLiteral(".gif")}));
        } else {
            writeDesign(withPaths({QStringLiteral("source\\кирпич1.gif")}));
        }
        // The design was written straight to disk, so the list has to read the folder again before
        // the entry can be selected.
        form2()->file1()->refresh();
        select(QStringLiteral("d.txt"));
        // The file is removed or replaced only after it has been selected. The list then still
        // offers d.txt, which is how a user would meet a design that has just vanished.
        if (situation == QLatin1String("gone") || deleting) {
            QVERIFY(QFile::remove(design));
        } else if (situation == QLatin1String("folder")) {
            QVERIFY(QFile::remove(design));
            QVERIFY(QDir().mkdir(design));
        } else if (situation == QLatin1String("fifo")) {
            QVERIFY(QFile::remove(design));
            // Opening a FIFO for reading normally waits for a writer, and none comes here. A load
            // that treated it like a plain file would hang the test instead of failing it.
            QCOMPARE(mkfifo(QFile::encodeName(design).constData(), 0600), 0);
        }
        QTest::mouseClick(deleting ? form2()->command5() : form2()->command4(), Qt::LeftButton);
    }
    // Deleting asks before it acts, so the record holds the question first and the failure second.
    // With the question taken off, every row has exactly one message to match.
    if (deleting)
        m_messages->texts.removeFirst(); // the question
    QCOMPARE(m_messages->texts.size(), 1);
    const QString text = m_messages->texts.first();
    QVERIFY2(QRegularExpression(message).match(text).hasMatch(), qPrintable(text));
    // The longest case is the one with 300 pictures: a heading, ten paths and the line with the
    // remaining count give 12 line breaks before the closing text.
    QVERIFY(text.count(QLatin1Char('\n')) <= 13);
    // These English words begin or make up stock error texts. Finding them would mean that a
    // system or library text had come through untranslated.
    QVERIFY(!text.contains(QStringLiteral("Unknown error")) && !text.contains(QStringLiteral("Unable")));
}

void TestFiles::missingDesignFolderIsMadeBySave()
{
    // init has already opened the windows with the folder in place. They are unloaded and shown
    // again so that the start itself happens without the folder.
    Forms::unloadAll();
    QVERIFY(QDir(m_folder->designFolder()).removeRecursively());
    Forms::showMain();
    QCOMPARE(form2()->file1()->count(), 0);
    // The default material is gone with the folder: the message, and the load goes on.
    QCOMPARE(m_messages->texts.size(), 1);
    // The unreadable material is still the chosen one, and the grid keeps a step of 450 twips, or
    // 30 pixels.
    QCOMPARE(form1()->store().element(0).tag, QStringLiteral("source\\кирпич1.gif"));
    QCOMPARE(form1()->gridStepX(), qint16(450));
    // No picture could be read for the template, so one is supplied. At 60 by 23 pixels it covers
    // the point 20, 10 inside the template where addTile takes hold.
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

    // Twenty more tiles, released from x = 500 to x = 1070, make a design far longer than the 40
    // bytes allowed below.
    for (int i = 0; i < 20; ++i)
        addTile(QPoint(500 + 30 * i, 600));
    // A file system that takes no more than 40 bytes in a file: the write fails half-way.
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    tight.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &tight);
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    // The limit holds for the whole process and is lifted before the first comparison, because a
    // failing QCOMPARE leaves the function at once and would carry the limit into later tests.
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(form1()->store().tileCount(), 21);
    QCOMPARE(m_messages->texts.size(), 1);
    QCOMPARE(m_messages->texts.first(),
        QStringLiteral("Рисунок \"keep\" не сохранён: не удалось записать файл: файл слишком велик"));
    // The failed write must not have touched the earlier design, not even cut it short, and the
    // next check shows that no second .txt file was left beside it.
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

    // The answer is set before the click because the question is asked and answered while the
    // click is being handled.
    m_messages->answerNext(App::Answer::Cancel);
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QCOMPARE(m_messages->texts, QStringList {QStringLiteral("Уверены что хотите удалить файл old.txt")});
    QVERIFY(QFile::exists(path));
    // The entry stays selected after Cancel, and the second click below relies on that: it deletes
    // without selecting again.
    QCOMPARE(form2()->file1()->fileName(), QStringLiteral("old.txt"));

    m_messages->answerNext(App::Answer::Ok);
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(form2()->file1()->count(), 0);
    // The canvas, the note and the name box stay as they are.
    QCOMPARE(form1()->store().tileCount(), 1);
    QCOMPARE(form2()->text1()->text(), QStringLiteral("old"));
}

// The real message box: a name that looks like markup is shown as it is
// written, so that the question names the file that would go.
void TestFiles::questionShowsTheNameAsWritten()
{
    const QString fileName = QStringLiteral("<b>план<i>.txt");
    m_folder->putDesign(fileName, " 0 \r\n 0 \r\n\r\n");
    select(fileName);
    // Dropping the recorder brings back the real message box. cleanup resets the pointer again,
    // which does nothing when it is already empty.
    m_messages.reset();
    QString shown;
    // Starts with a value other than the expected one, so the test cannot pass if the timer never
    // reached the box.
    Qt::TextFormat format = Qt::AutoText;
    // The click below does not return until the box is closed, so the box has to be read and
    // dismissed from inside its own event loop. The timer fires there, and the captured locals are
    // still alive because the click is still under way.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->text();
        format = box->textFormat();
        // Escape stands for Cancel, so the file must still exist at the end.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("Уверены что хотите удалить файл ") + fileName);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(QFile::exists(m_folder->designFolder() + QLatin1Char('/') + fileName));
}

void TestFiles::deleteWithNothingSelected()
{
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(!m_messages->texts.first().startsWith(QStringLiteral("Уверены")));
    // An empty name joined to the design folder would point at the folder itself, so the test also
    // makes sure that the folder is still there.
    QVERIFY(QDir(m_folder->designFolder()).exists());
}

// A listed design that is a link to a file outside the folder: loading it
// reads through the link, saving it is refused, deleting it removes the link.
void TestFiles::deleteRemovesOnlyTheLink()
{
    const QString outside = m_folder->path() + QStringLiteral("/outside.txt");
    // One tile, no history and an empty note. The bytes are kept to prove twice that the file
    // outside was not written, after the refused save and after the deletion.
    const QByteArray bytes = QByteArray(" 1 \r\n 4500 \r\n 345 \r\n")
        + designcodec::encode(u"source\\кирпич1.gif") + "\r\n 0 \r\n\r\n";
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QString link = m_folder->designFolder() + QStringLiteral("/link.txt");
    QVERIFY(QFile::link(outside, link));
    form2()->file1()->refresh();
    select(QStringLiteral("link.txt"));
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
    QCOMPARE(form1()->store().tileCount(), 1);
    // The added tile makes the canvas differ from the file, so a save that went through the link
    // would change the bytes.
    addTile();
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(m_messages->texts,
        QStringList {QStringLiteral(
            "Рисунок \"link\" не сохранён: файл link.txt — ссылка на файл вне папки рисунков")});
    QCOMPARE(readAll(outside), bytes);

    select(QStringLiteral("link.txt"));
    QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    // QFile::exists follows a link and is also false for one whose target is gone. isSymLink looks
    // at the link itself, so the two together prove that it was removed.
    QVERIFY(!QFileInfo(link).isSymLink() && !QFile::exists(link));
    QCOMPARE(readAll(outside), bytes);
    QCOMPARE(form2()->file1()->count(), 0);
}

void TestFiles::reopenAfterClose()
{
    addTile();
    setName(QStringLiteral("x"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    select(QStringLiteral("x.txt"));
    // Moved away from its opening place at 267, 200, so that a window left where it is can be told
    // from one put back to its start.
    form2()->move(10, 10);

    // While open, the link only brings it forward: place, name and selection stay.
    QTest::mouseClick(form1()->canvas(), Qt::LeftButton, {}, QPoint(60, 235));
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(10, 10));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("x"));
    QCOMPARE(form2()->file1()->fileName(), QStringLiteral("x.txt"));

    form2()->close();
    QTest::qWait(0);
    // Carries out any deletion that closing has put off, so that the window is really gone when
    // the next line asks whether it is loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isForm2Loaded());
    QTest::mouseClick(form1()->canvas(), Qt::LeftButton, {}, QPoint(60, 235));
    QVERIFY(Forms::isForm2Loaded());
    // A reopened window starts afresh: opening place, opening name and no selection. Only the list
    // differs from the first time, since it now finds x.txt in the folder.
    QCOMPARE(form2()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("введите имя "));
    QVERIFY(form2()->file1()->fileName().isEmpty());
    QCOMPARE(form2()->file1()->count(), 1);
}

void TestFiles::designFolderAtTheRoot_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("designFolder");
    QTest::newRow("a folder") << QStringLiteral("/opt/telvora") << QStringLiteral("/opt/telvora/source");
    // The root already ends in a slash, so joining must not add another: "/" and "source" give
    // "/source", not "//source".
    QTest::newRow("the root") << QStringLiteral("/") << QStringLiteral("/source");
}

// Only path strings are compared, so none of the folders or files named has to exist.
void TestFiles::designFolderAtTheRoot()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, designFolder);
    App::setProgramFolder(programFolder);
    QCOMPARE(App::designFolder(), designFolder);
    QCOMPARE(App::joinPath(App::designFolder(), QStringLiteral("house.swf")),
        designFolder + QStringLiteral("/house.swf"));
    // The program folder is a setting shared by the whole process, so it is pointed back at this
    // test's own folder before the windows are unloaded.
    App::setProgramFolder(m_folder->path());
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class is declared in this source file and not in a header.
QTEST_MAIN(TestFiles)
#include "test_files.moc"
