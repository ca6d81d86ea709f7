// Loading a design through the Files window: the progress captions and the one
// yield per tile, round trips, damaged files, and what the user can do while
// the load yields.
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "designfiles/designcodec.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "guitest.h"
#include "warehouse/form3.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// A press here takes hold of the template 20 px right of and 10 px below (64, 296). That offset
// stays through the drag, so a drop at (700, 300) puts the tile's corner at (680, 290).
constexpr QPoint templateAt(64 + 20, 296 + 10);

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with bytes that are not empty or know that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A design of n bricks in a row, with the given history and note.
QByteArray design(int n, const QList<qint16> &history = {}, const QString &note = {})
{
    // Bricks go 40 to a row, 450 apart across and 345 apart down. Brick i = 41 is the second of
    // the second row: left 4500 + 450 * 1 = 4950, top 345 * (1 + 1) = 690.
    designcodec::Design d;
    for (int i = 0; i < n; ++i)
        d.tiles.append(
            {float(4500 + 450 * (i % 40)), float(345 * (1 + i / 40)), QStringLiteral("source\\кирпич1.gif")});
    d.history = history;
    d.note = note;
    return guitest::designBytes(d);
}

// Runs a function at the k-th yield of the load (counting from 1), once.
class AtYield : public QObject
{
public:
    // Counting starts here and not with the load: every tick of the timer counts, whether or not a
    // load is active. Create the object directly before the load, with no event processing in
    // between, and keep it alive until the load has returned.
    AtYield(int k, std::function<void()> action)
        : m_k(k)
        , m_action(std::move(action))
    {
        // A timer with interval 0 fires whenever the event loop gets to run. The load holds the
        // thread except at its yields, so one tick stands for one yield.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (++m_seen == m_k) {
                // Stopped before the action runs, because the action may start a load of its own,
                // whose yields would go on waking this timer.
                m_timer.stop();
                m_action();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    int m_k;
    int m_seen = 0;
    std::function<void()> m_action;
};

} // namespace

// Each test, and each row of a data-driven one, gets its own program folder, message collector and
// set of windows from init(). The tests work the windows by mouse and keyboard as a user would and
// then read the store, the captions, the collected messages and the files on disk.
class TestLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void captionsDuringTheYields_data();
    void captionsDuringTheYields();
    void roundTrip();
    void historyAndNote();
    void noteRoundTrip_data();
    void noteRoundTrip();
    void longWordsWrapAnywhere_data();
    void longWordsWrapAnywhere();
    void loadingTwiceGivesTheSameCanvas();
    void damagedFiles_data();
    void damagedFiles();
    void unreadablePicturesKeepTheirPaths();
    void nothingSelected();
    void clearDuringTheYield();
    void anotherLoadDuringTheYield();
    void dropDuringTheYield();
    void saveAndDeleteWaitForTheLoad();
    void closingTheMainWindowDuringTheYield();
    void closingWindowsDuringADoubleClickLoad_data();
    void closingWindowsDuringADoubleClickLoad();

private:
    Form1 *form1() { return Forms::form1(); }
    Form2 *form2() { return Forms::form2(); }
    void select(const QString &fileName);
    void load(const QString &fileName);
    void doubleClick(const QString &fileName);
    QList<qint16> history();
    bool fileIsOpen(const QString &path);

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestLoad::init()
{
    // The program folder and the message collector stand before the first window is shown, so the
    // windows find both from the start.
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
}

void TestLoad::cleanup()
{
    // Reverse order of init(): the windows go first, while the collector and the folder they work
    // with still exist.
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

void TestLoad::select(const QString &fileName)
{
    guitest::selectEntry(form2()->file1(), fileName);
}

// The click returns only when the load has ended, yields included, so a test can check the result
// in its next statement. Whatever is to happen during the load has to be set up beforehand on a
// timer, as with AtYield.
void TestLoad::load(const QString &fileName)
{
    select(fileName);
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
}

// Unlike load(), this goes through the list's own double-click handler, which stays on the call
// stack until the load has ended. The closing tests depend on that.
void TestLoad::doubleClick(const QString &fileName)
{
    FileListBox *list = form2()->file1();
    const QList<QListWidgetItem *> items = list->findItems(fileName, Qt::MatchExactly);
    // A failed check here records the failure but leaves only this helper, and the calling test
    // runs on.
    QVERIFY2(items.size() == 1, qPrintable(fileName));
    // Item views take their mouse events on the viewport, and visualItemRect() is given in the
    // viewport's coordinates.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

// Entries are numbered from 1 up to and including orderCount(). The list runs from the oldest
// stacking change to the newest.
QList<qint16> TestLoad::history()
{
    QList<qint16> entries;
    for (int k = 1; k <= form1()->store().orderCount(); ++k)
        entries.append(form1()->store().orderEntry(k));
    return entries;
}

// Looks through the process's own descriptors in Linux's /proc, where each one is a symbolic link
// to what it has open. The file must exist, since canonicalFilePath() is empty for a missing one.
bool TestLoad::fileIsOpen(const QString &path)
{
    // The links hold resolved paths, so a folder reached through a symbolic link has to be
    // resolved as well before the two can match.
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo &fd :
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        if (fd.symLinkTarget() == target)
            return true;
    }
    return false;
}

void TestLoad::captionsDuringTheYields_data()
{
    QTest::addColumn<int>("tiles");
    QTest::addColumn<QList<int>>("yields"); // which yields to look at, from 1
    QTest::addColumn<QStringList>("seen");
    // The caption seen at yield k is the one set after tile k - 1. The first yield still shows the
    // caption from before the load, the second 1/3 = 33% and the third 2/3 = 66%; the fraction is
    // cut off, not rounded.
    QTest::newRow("3 tiles") << 3 << QList<int> {1, 2, 3}
                             << QStringList {QStringLiteral("Label3"), QStringLiteral("загрузка  = 33%"),
                                    QStringLiteral("загрузка  = 66%")};
    // The double-precision product lies just below the whole number.
    QTest::newRow("100 tiles") << 100 << QList<int> {30, 58, 59}
                               << QStringList {QStringLiteral("загрузка  = 28%"),
                                      QStringLiteral("загрузка  = 56%"), QStringLiteral("загрузка  = 57%")};
}

// A probe timer notes the caption at every yield, and the rows name the yields worth a look. In
// the row of 100 tiles, yield 30 follows tile 29: 29 / 100 * 100 comes out as 28.999... in double
// precision and is cut to 28%. Rounding, or multiplying before dividing, would give 29%.
void TestLoad::captionsDuringTheYields()
{
    QFETCH(int, tiles);
    QFETCH(QList<int>, yields);
    QFETCH(QStringList, seen);
    m_folder->putDesign(QStringLiteral("d.txt"), design(tiles));
    QStringList captions;
    QList<bool> labelShown;
    QTimer probe;
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, this, [&] {
        // Ticks outside a load are left out, so that the number of captions is exactly the number
        // of yields.
        if (!form1()->activeLoad())
            return;
        captions.append(form1()->label3Caption());
        labelShown.append(form1()->label3Visible());
    });
    probe.start();
    load(QStringLiteral("d.txt"));
    probe.stop();

    QCOMPARE(captions.size(), tiles); // one yield per tile
    QVERIFY(!labelShown.contains(false));
    QStringList looked;
    // The rows count yields from 1, the list from 0.
    for (int k : yields)
        looked.append(captions.at(k - 1));
    QCOMPARE(looked, seen);
    // The caption for the last tile is set after the last yield, so no probe sees it; it stays in
    // the hidden label after the load.
    QCOMPARE(form1()->label3Caption(), QStringLiteral("загрузка  = 100%"));
    QVERIFY(!form1()->label3Visible());

    // The next load starts from the last caption.
    captions.clear();
    probe.start();
    load(QStringLiteral("d.txt"));
    probe.stop();
    QCOMPARE(captions.first(), QStringLiteral("загрузка  = 100%"));
}

// Saves a design made by hand, loads it, saves it under another name and expects the same bytes.
// This covers tiles in the trash too, which remain part of the design.
void TestLoad::roundTrip()
{
    // Tiles by real drags, one into the trash, the template into the trash.
    guitest::drag(form1()->canvas(), templateAt, QPoint(700, 300)); // tile 1 at px 680, 290
    guitest::drag(form1()->canvas(), templateAt, QPoint(900, 300));
    // (685, 295) lies 5 px inside tile 1, whose corner is at (680, 290), so this drags the placed
    // tile and not the template.
    guitest::drag(form1()->canvas(), QPoint(685, 295), QPoint(100, 680));
    guitest::drag(form1()->canvas(), templateAt, QPoint(100, 690));
    guitest::type(form1()->text2(), QStringLiteral("Фасад"));
    QLineEdit *name = form2()->text1();
    name->selectAll();
    guitest::type(name, QStringLiteral("plan"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    const QByteArray saved = readAll(m_folder->designFolder() + QStringLiteral("/plan.txt"));
    // The count is 3: the two tiles dropped on the canvas, of which one was trashed later, and the
    // one that went straight from the template into the trash. A trashed tile keeps its number and
    // its place in the file.
    QVERIFY(saved.startsWith(" 3 \r\n"));

    name->selectAll();
    // The name box gets a different name first, so that finding "plan" after the load shows that
    // the load itself filled it in.
    guitest::type(name, QStringLiteral("other"));
    load(QStringLiteral("plan.txt"));
    QCOMPARE(name->text(), QStringLiteral("plan"));
    QCOMPARE(form1()->store().tileCount(), 3);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(form1()->store().element(i).visible); // trashed ones too, off the canvas
    // A trashed tile is parked far to the left of the canvas, and that position passes through the
    // file like any other.
    QCOMPARE(form1()->store().element(1).left, -10000.0f);
    QCOMPARE(form1()->text2()->toPlainText(), QStringLiteral("Фасад"));

    name->selectAll();
    guitest::type(name, QStringLiteral("again"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(readAll(m_folder->designFolder() + QStringLiteral("/again.txt")), saved);
    QVERIFY(m_messages->texts.isEmpty());
}

void TestLoad::historyAndNote()
{
    // The note in this file has three lines parted by CR LF. The load takes the note up to the
    // first CR LF, so only the first line reaches the box.
    m_folder->putDesign(
        QStringLiteral("h.txt"), design(2, {1, 2, 1}, QStringLiteral("первая\r\nвторая\r\nтретья")));
    load(QStringLiteral("h.txt"));
    QCOMPARE(history(), (QList<qint16> {1, 2, 1}));
    const std::vector<int> &stack = form1()->store().stack();
    // The top of the stack is its last element. Replaying 1, 2, 1 raises tile 1, then tile 2, then
    // tile 1 again, which leaves 1 on top with 2 right under it.
    QCOMPARE(stack.back(), 1);
    QCOMPARE(*(stack.end() - 2), 2);
    QCOMPARE(form1()->text2()->toPlainText(), QStringLiteral("первая"));

    // An entry of 0 brings the template to the front.
    m_folder->putDesign(QStringLiteral("z.txt"), design(1, {1, 0}));
    load(QStringLiteral("z.txt"));
    // The template takes part in the stacking as number 0, next to the tiles, which count from 1.
    // Replaying 1, 0 raises the tile and then the template over it.
    QCOMPARE(form1()->store().stack().back(), 0);
}

// The note box holds the note as the file has it: a load and a save give its
// bytes back, and what the user types is added to it and nothing else changes.
void TestLoad::noteRoundTrip_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QString>("typed"); // at the end of the note, by real keys
    QTest::addColumn<QString>("pasted"); // then, with Ctrl+V
    QTest::addColumn<QByteArray>("saved");
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows: "\xa05" in one piece would be a single escape and not a no-break space and a 5.
    const QByteArray noBreakSpaces = "\xe4\xee\xec\xa0\xb9\xa0"
                                     "5"; // дом, no-break space, №, no-break space, 5
    QTest::newRow("no-break spaces") << noBreakSpaces << QString() << QString() << noBreakSpaces;
    QTest::newRow("lone LFs") << QByteArray("a\nb\n\nc\n") << QString() << QString()
                              << QByteArray("a\nb\n\nc\n");
    // The typed c is expected as \x63, since a plain c right after \xa0 would be read as one more
    // digit of the escape.
    QTest::newRow("lone LF, then typing")
        << QByteArray("a\nb\xa0") << QStringLiteral("c") << QString() << QByteArray("a\nb\xa0\x63");
    QTest::newRow("no-break space typed")
        << QByteArray() << QStringLiteral("x\u00A0y") << QString() << QByteArray("x\xa0y");
    // A break the user types is saved as CR LF, whereas the lone LFs a file already had stay as
    // they were. The rows above and this one hold the two cases apart.
    QTest::newRow("line break typed")
        << QByteArray("a") << QStringLiteral("\nb") << QString() << QByteArray("a\r\nb");
    QTest::newRow("one word of 512 KiB")
        << QByteArray(512 * 1024, 'w') << QString() << QString() << QByteArray(512 * 1024, 'w');
    QTest::newRow("a long word typed on")
        << QByteArray(300, 'w') << QStringLiteral("ww") << QString() << QByteArray(302, 'w');
    QTest::newRow("one word of 512 KiB pasted")
        << QByteArray() << QString() << QString(512 * 1024, u'p') << QByteArray(512 * 1024, 'p');
    // Each pair of no-break spaces becomes a letter and a no-break space, so the length stays 512
    // KiB and the text holds no place to break a line.
    QTest::newRow("512 KiB of words joined by no-break spaces")
        << QByteArray(512 * 1024, '\xa0').replace("\xa0\xa0", "w\xa0") << QString() << QString()
        << QByteArray(512 * 1024, '\xa0').replace("\xa0\xa0", "w\xa0");
    // U+2028 pasted into the box is saved as CR LF, like a typed line break. The pasted b directly
    // follows the note's a, which gives "ab", the break and "c".
    QTest::newRow("a line separator pasted is a line break")
        << QByteArray("a") << QString() << QStringLiteral("b\u2028c") << QByteArray("ab\r\nc");
}

void TestLoad::noteRoundTrip()
{
    QFETCH(QByteArray, note);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QByteArray, saved);
    // The file is put together by hand so that the note's bytes reach the load unaltered. The
    // lines are the tile count, left, top and picture path of the one tile, the history's length
    // and its one entry; the note follows.
    const QByteArray head = QByteArray(" 1 \r\n 4500 \r\n 345 \r\n")
        + designcodec::encode(u"source\\кирпич1.gif") + "\r\n 1 \r\n 1 \r\n";
    const QString path = m_folder->putDesign(QStringLiteral("n.txt"), head + note + "\r\n");
    load(QStringLiteral("n.txt"));
    QVERIFY(m_messages->texts.isEmpty());
    // A row with neither typed nor pasted text saves straight after the load, which tests that the
    // box alone changes nothing.
    if (!typed.isEmpty()) {
        NoteBox *box = form1()->text2();
        box->setFocus();
        // Loading need not leave the cursor at the end, so Ctrl+End puts it there before any text
        // is added.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        guitest::type(box, typed);
    }
    if (!pasted.isEmpty()) {
        NoteBox *box = form1()->text2();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        // The text takes the way over the clipboard and a real Ctrl+V, so that the box's own
        // handling of pasted text is what gets tested.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    // The load has put "n" into the name box, so this saves over the file just loaded. No question
    // or message may come up on the way.
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QVERIFY(m_messages->texts.isEmpty());
    // The head is compared along with the note: adding to the note must leave the tile's and the
    // history's lines byte for byte as they were.
    QCOMPARE(readAll(path), head + saved + "\r\n");
}

// Where the layout may break a line, not where a blank stands, ends a word:
// only a note without long words keeps the breaks between words.
void TestLoad::longWordsWrapAnywhere_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("one word of 300 letters") << QByteArray(300, 'w') << QString() << true;
    // 400 bytes become 200 times a letter and a no-break space. No line may break at a no-break
    // space, so the whole note counts as one long word although it looks like 200 short ones.
    QTest::newRow("words joined by no-break spaces")
        << QByteArray(400, '\xa0').replace("\xa0\xa0", "w\xa0") << QString() << true;
    // Pairs of digits turn into a digit and a point, "1.1.1." and so on. The points offer no place
    // to break either, so this too is one word of 400 characters.
    QTest::newRow("a number of 400 digits and points")
        << QByteArray(400, '1').replace("11", "1.") << QString() << true;
    QTest::newRow("short words") << QByteArray("word ").repeated(200) << QString() << false;
    // A long stretch without letters is not a long word: a line may break at ordinary blanks, so
    // the box keeps breaking between words.
    QTest::newRow("a run of blanks") << QByteArray(400, ' ') + "a" << QString() << false;
    // The pasted rows begin with a one-letter note, for which wrapping between words is enough, so
    // the mode has to be chosen anew when the text changes and not just at the load.
    QTest::newRow("words joined by no-break spaces, pasted")
        << QByteArray("a") << QStringLiteral("w\u00A0").repeated(200) << true;
    QTest::newRow("short words pasted") << QByteArray("a") << QStringLiteral(" word").repeated(200) << false;
}

// The note comes in by a load or by Ctrl+V, and the box's wrap mode is read afterwards. A word
// wider than the box can only be shown whole if lines may break anywhere.
void TestLoad::longWordsWrapAnywhere()
{
    QFETCH(QByteArray, note);
    QFETCH(QString, pasted);
    QFETCH(bool, anywhere);
    const QByteArray head = QByteArray(" 1 \r\n 4500 \r\n 345 \r\n")
        + designcodec::encode(u"source\\кирпич1.gif") + "\r\n 1 \r\n 1 \r\n";
    m_folder->putDesign(QStringLiteral("n.txt"), head + note + "\r\n");
    load(QStringLiteral("n.txt"));
    NoteBox *box = form1()->text2();
    if (!pasted.isEmpty()) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->wordWrapMode() == QTextOption::WrapAnywhere, anywhere);
}

// A load replaces what is on the canvas. If it added to it, the first load would leave 1 + 5 = 6
// tiles and the second 5 + 5 = 10, and the histories would run together.
void TestLoad::loadingTwiceGivesTheSameCanvas()
{
    m_folder->putDesign(QStringLiteral("t.txt"), design(5, {3, 1}));
    guitest::drag(form1()->canvas(), templateAt, QPoint(900, 600)); // unsaved, discarded
    load(QStringLiteral("t.txt"));
    const std::vector<int> firstStack = form1()->store().stack();
    QCOMPARE(form1()->store().tileCount(), 5);
    // The double click on the entry loads as the button does.
    FileListBox *list = form2()->file1();
    const QRect entry
        = list->visualItemRect(list->findItems(QStringLiteral("t.txt"), Qt::MatchExactly).first());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    QCOMPARE(form1()->store().tileCount(), 5);
    // Equal stacks show that the history is replayed from a fresh order each time and not on top
    // of the order the first load left.
    QCOMPARE(form1()->store().stack(), firstStack);
    QCOMPARE(history(), (QList<qint16> {3, 1}));
}

void TestLoad::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    // The literal is split before "1.gif" because the 1 would otherwise be read as another digit
    // of the escape \xf7.
    const QByteArray tile = " 900 \r\n 690 \r\nsource\\\xea\xe8\xf0\xef\xe8\xf7"
                            "1.gif\r\n";
    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("ends inside a tile") << QByteArray(" 2 \r\n") + tile + " 900 \r\n" << 6;
    QTest::newRow("position not a number") << QByteArray(" 1 \r\n 9x0 \r\n") << 2;
    QTest::newRow("negative count") << QByteArray("-1 \r\n") << 1;
    QTest::newRow("fractional count") << QByteArray(" 1.5 \r\n") << 1;
    // 40000 does not fit a 16-bit signed integer, whose largest value is 32767. The row for an
    // entry of 40000 does the same inside the history.
    QTest::newRow("count too large") << QByteArray(" 40000 \r\n") << 1;
    QTest::newRow("history too long") << QByteArray(" 1 \r\n") + tile + " 1001 \r\n" << 5;
    QTest::newRow("history missing") << QByteArray(" 1 \r\n") + tile << 5;
    // With one tile, 0 (the template) and 1 are the numbers an entry can name, so 2 is refused
    // although it is a proper number.
    QTest::newRow("entry outside") << QByteArray(" 1 \r\n") + tile + " 1 \r\n 2 \r\n" << 6;
    QTest::newRow("entry overflow") << QByteArray(" 1 \r\n") + tile + " 1 \r\n 40000 \r\n" << 6;
    QTest::newRow("entry not a number") << QByteArray(" 1 \r\n") + tile + " 1 \r\n one \r\n" << 6;
    QTest::newRow("ends inside the history") << QByteArray(" 1 \r\n") + tile + " 2 \r\n 1 \r\n" << 7;
}

// A damaged file gives one message with the file's name and line, and an empty canvas, even if
// whole tiles were read before the damage. The file itself must be closed again and unchanged.
void TestLoad::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const QString path = m_folder->putDesign(QStringLiteral("bad.txt"), bytes);
    form1()->text2()->setPlainText(QStringLiteral("x"));
    load(QStringLiteral("bad.txt"));

    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY2(
        m_messages->texts.first().contains(QStringLiteral("bad.txt")), qPrintable(m_messages->texts.first()));
    QVERIFY2(m_messages->texts.first().contains(QStringLiteral("строка %1").arg(line)),
        qPrintable(m_messages->texts.first()));
    QCOMPARE(form1()->store().tileCount(), 0);
    QVERIFY(!form1()->store().exists(1));
    QVERIFY(!form1()->label3Visible());
    QVERIFY(!fileIsOpen(path));
    QCOMPARE(readAll(path), bytes);
    // Still alive: a tile can be placed and a design loaded.
    guitest::drag(form1()->canvas(), templateAt, QPoint(700, 400));
    QCOMPARE(form1()->store().tileCount(), 1);
}

void TestLoad::unreadablePicturesKeepTheirPaths()
{
    // Three tiles whose paths give no picture: a missing file, a folder and an empty line. A
    // history of length 0 and an empty note follow.
    QByteArray bytes(" 3 \r\n 0 \r\n 0 \r\nsource\\nothing.gif\r\n 450 \r\n 0 \r\nsource\r\n 900 \r\n 0 "
                     "\r\n\r\n 0 \r\n\r\n");
    m_folder->putDesign(QStringLiteral("p.txt"), bytes);
    load(QStringLiteral("p.txt"));
    QCOMPARE(form1()->store().tileCount(), 3);
    QVERIFY(form1()->store().element(1).picture.isNull());
    QCOMPARE(form1()->store().element(1).tag, QStringLiteral("source\\nothing.gif"));
    QCOMPARE(form1()->store().element(2).tag, QStringLiteral("source")); // a folder is no picture
    QCOMPARE(form1()->store().element(3).tag, QString());
    // One message serves the whole load, however many of its pictures could not be read.
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(m_messages->texts.first().contains(QStringLiteral("source\\nothing.gif")));
    // Saving again loses nothing.
    QLineEdit *name = form2()->text1();
    name->selectAll();
    guitest::type(name, QStringLiteral("p"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QCOMPARE(readAll(m_folder->designFolder() + QStringLiteral("/p.txt")), bytes);
}

// Pressing the load button without a selection gives a message, and the canvas is emptied all the
// same: the tile dropped just before is gone.
void TestLoad::nothingSelected()
{
    guitest::drag(form1()->canvas(), templateAt, QPoint(700, 400));
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
    QCOMPARE(m_messages->texts.size(), 1);
    QCOMPARE(form1()->store().tileCount(), 0);
    QVERIFY(!form1()->label3Visible());
}

// Clearing the canvas at the tenth of 50 yields ends the load for good. When the load takes over
// again it must add no more tiles, apply neither history nor note, close its file and give no
// message.
void TestLoad::clearDuringTheYield()
{
    const QString path
        = m_folder->putDesign(QStringLiteral("big.txt"), design(50, {1, 2}, QStringLiteral("n")));
    AtYield clear(10, [this] { QTest::mouseClick(form1()->command2(), Qt::LeftButton); });
    load(QStringLiteral("big.txt"));
    QCOMPARE(form1()->store().tileCount(), 0);
    QVERIFY(!form1()->store().exists(1));
    QCOMPARE(form1()->store().orderCount(), 0);
    QVERIFY(!form1()->label3Visible());
    QVERIFY(form1()->text2()->toPlainText().isEmpty());
    QVERIFY(!fileIsOpen(path));
    QVERIFY(m_messages->texts.isEmpty());
}

void TestLoad::anotherLoadDuringTheYield()
{
    m_folder->putDesign(QStringLiteral("a.txt"), design(50));
    m_folder->putDesign(QStringLiteral("b.txt"), design(7, {7}, QStringLiteral("b")));
    // The second load runs from start to end inside the tenth yield of the first. When control
    // returns to the first load, that one has to notice that it was replaced and stop.
    AtYield other(10, [this] { load(QStringLiteral("b.txt")); });
    load(QStringLiteral("a.txt"));
    QCOMPARE(form1()->store().tileCount(), 7);
    // The first load was past its eighth tile by then, so a tile 8 still there would be a leftover
    // of a.txt.
    QVERIFY(!form1()->store().exists(8));
    for (int i = 1; i <= 7; ++i)
        QVERIFY(form1()->store().element(i).visible);
    QCOMPARE(history(), QList<qint16> {7});
    QCOMPARE(form1()->text2()->toPlainText(), QStringLiteral("b"));
    QCOMPARE(form2()->text1()->text(), QStringLiteral("b"));
    QVERIFY(!form1()->label3Visible());
}

// The design's 20 numbers are taken from the start of the load, so a tile dropped at the fifth
// yield becomes number 21 and the tiles still to come keep their own numbers.
void TestLoad::dropDuringTheYield()
{
    m_folder->putDesign(QStringLiteral("a.txt"), design(20, {2}));
    AtYield drop(5, [this] { guitest::drag(form1()->canvas(), templateAt, QPoint(900, 700)); });
    load(QStringLiteral("a.txt"));
    QCOMPARE(form1()->store().tileCount(), 21);
    for (int i = 1; i <= 21; ++i)
        QVERIFY(form1()->store().exists(i) && form1()->store().element(i).visible);
    QVERIFY(!form1()->store().exists(22));
    // The drop's stacking change follows the design's own history.
    QCOMPARE(history(), (QList<qint16> {2, 21}));
    QCOMPARE(form1()->store().stack().back(), 21);
    // The percentage is worked out with the tile count of the moment, which the drop raised to 21:
    // 20 / 21 is 95.2%, cut to 95%. With a drop the caption therefore ends short of 100%.
    QCOMPARE(form1()->label3Caption(), QStringLiteral("загрузка  = 95%")); // 20 of 21
}

// Save and delete clicked at the fifth yield are both turned down with one message each, two in
// all, and the load then runs to its end as if nothing had happened.
void TestLoad::saveAndDeleteWaitForTheLoad()
{
    m_folder->putDesign(QStringLiteral("a.txt"), design(20));
    QStringList during;
    AtYield both(5, [this] {
        QTest::mouseClick(form2()->command3(), Qt::LeftButton);
        QTest::mouseClick(form2()->command5(), Qt::LeftButton);
    });
    load(QStringLiteral("a.txt"));
    QCOMPARE(m_messages->texts.size(), 2);
    QCOMPARE(form1()->store().tileCount(), 20);
    QVERIFY(QFile::exists(m_folder->designFolder() + QStringLiteral("/a.txt")));
    QCOMPARE(form2()->file1()->count(), 1);
}

void TestLoad::closingTheMainWindowDuringTheYield()
{
    const QString path = m_folder->putDesign(QStringLiteral("a.txt"), design(30));
    Forms::showMaterials();
    AtYield close(5, [this] { form1()->close(); });
    load(QStringLiteral("a.txt"));
    // Every window closed at once; the load stopped where it was, its file closed.
    QVERIFY(!form1()->isVisible());
    // The window may be unloaded or just hidden. Whether it is loaded is asked first, so that
    // form2() is called only for a window that exists.
    QVERIFY(!Forms::isForm2Loaded() || !form2()->isVisible());
    QVERIFY(!Forms::isForm3Loaded() || !Forms::form3()->isVisible());
    QVERIFY(!fileIsOpen(path));
    QVERIFY(!form1()->activeLoad());
    // A load cut short must not leave a count that includes tiles it never made: the count is 0,
    // or its last number belongs to a tile that exists.
    QVERIFY(form1()->store().tileCount() == 0 || form1()->store().exists(form1()->store().tileCount()));
}

// The list's double-click handler is still running under the load's yields:
// a window closed there must outlive it.
void TestLoad::closingWindowsDuringADoubleClickLoad_data()
{
    QTest::addColumn<QString>("closed");
    QTest::addColumn<bool>("secondLoad"); // a second double click first, in the first load's yield
    QTest::addColumn<int>("tiles"); // after the load
    // Closing the Files or the materials window leaves the load running to all 30 tiles. Only
    // closing the main window ends it, with an empty canvas.
    QTest::newRow("Files window") << QStringLiteral("files") << false << 30;
    QTest::newRow("materials window") << QStringLiteral("materials") << false << 30;
    QTest::newRow("main window") << QStringLiteral("main") << false << 0;
    QTest::newRow("Files window, in a second load") << QStringLiteral("files") << true << 7;
}

void TestLoad::closingWindowsDuringADoubleClickLoad()
{
    QFETCH(QString, closed);
    QFETCH(bool, secondLoad);
    QFETCH(int, tiles);
    m_folder->putDesign(QStringLiteral("a.txt"), design(30));
    m_folder->putDesign(QStringLiteral("b.txt"), design(7));
    Forms::showMaterials();
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form3()));
    auto close = [this, closed] {
        if (closed == QLatin1String("files"))
            form2()->close();
        else if (closed == QLatin1String("materials"))
            Forms::form3()->close();
        else
            form1()->close();
    };
    // Both timers belong to the test and not to the lambda below, which fills in the second one:
    // they have to last until the outer double click has returned.
    std::unique_ptr<AtYield> second;
    std::unique_ptr<AtYield> closing;
    if (secondLoad) {
        // At the third yield of a.txt this arms the closing and starts b.txt. The window is then
        // closed at the third yield of b.txt, with two double-click handlers of the same list on
        // the call stack.
        second = std::make_unique<AtYield>(3, [this, &closing, close] {
            closing = std::make_unique<AtYield>(3, close);
            doubleClick(QStringLiteral("b.txt"));
        });
    } else {
        closing = std::make_unique<AtYield>(5, close);
    }
    doubleClick(QStringLiteral("a.txt"));
    // Carries out deletions that were put off with deleteLater(), which ordinary event processing
    // inside a nested call leaves waiting. The checks below look at the windows after that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!form1()->activeLoad());
    QCOMPARE(form1()->store().tileCount(), tiles);
    if (closed == QLatin1String("files"))
        QVERIFY(!Forms::isForm2Loaded());
    if (closed == QLatin1String("materials"))
        QVERIFY(!Forms::isForm3Loaded());
    // The closed window comes back anew at its next use.
    if (closed == QLatin1String("files")) {
        Forms::showFiles();
        // The opening text, and not the name of the loaded design, shows that this is a new window
        // and not the closed one shown again.
        QCOMPARE(form2()->text1()->text(), QStringLiteral("введите имя "));
    } else if (closed == QLatin1String("materials")) {
        Forms::showMaterials();
        QVERIFY(Forms::form3()->isVisible());
    }
}

QTEST_MAIN(TestLoad)
#include "test_load.moc"
