// The start-up road: the intro window alone, then the main window with the
// Files window at the movie's command, whatever the command says.
#include "app/application.h"
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "designfiles/form2.h"
#include "guitest.h"
#include "intro/form4.h"
#include "movie/shockwaveflash.h"
#include "movie/swfmovie.h"
#include "support/swfwriter/swfwriter.h"
#include "tests/damagedmovies.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr QSize introStage(417, 366);

// A button over the whole stage that runs `actions` when clicked.
quint16 stageButton(SwfWriter &writer, const QByteArray &actions)
{
    SwfShapeBuilder hit;
    hit.addRect(QRect(QPoint(0, 0), introStage * 20), hit.addSolidFill(Qt::black));
    SwfButtonRecord record;
    record.states = SwfButtonRecord::HitTest;
    record.characterId = writer.defineShape(hit);
    record.depth = 1;
    SwfButtonAction release;
    release.conditions = SwfButtonAction::OverDownToOverUp;
    release.actions = actions;
    return writer.defineButton2({record}, {release});
}

// An intro that waits on its first frame until clicked, sends its command at
// the click and plays on to a last frame that sends it again a second later.
QByteArray clickThenEndMovie()
{
    SwfWriter writer(introStage, 60);
    const quint16 button
        = stageButton(writer, SwfActionWriter().fsCommand(QStringLiteral("open")).play().bytes());
    SwfTimelineWriter &t = writer.timeline();
    t.placeObject(1, button);
    t.doAction(SwfActionWriter().stop().bytes());
    for (int f = 0; f < 60; ++f)
        t.showFrame();
    t.doAction(SwfActionWriter().fsCommand(QStringLiteral("open")).stop().bytes());
    t.showFrame();
    return writer.toSwf();
}

// An intro that sends its command on every frame, over and over.
QByteArray commandEveryFrameMovie()
{
    SwfWriter writer(introStage, 60);
    SwfTimelineWriter &t = writer.timeline();
    for (int f = 0; f < 2; ++f) {
        t.doAction(SwfActionWriter().fsCommand(QStringLiteral("open")).bytes());
        t.showFrame();
    }
    return writer.toSwf();
}

} // namespace

class TestIntro : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAlone();
    void anyCommandOpensTheMainWindow_data();
    void anyCommandOpensTheMainWindow();
    void secondCommandOnlyShows();
    void laterCommandLeavesTheUserWhereTheyAre();
    void commandDuringTheMainWindowsLoadWaits();
    void closingTheIntroEndsTheProgram();
    void unplayableMovieOpensTheMainWindow_data();
    void unplayableMovieOpensTheMainWindow();
    void movieWithoutCommandKeepsTheIntro();
    void shippedMovieSendsItsCommand();

private:
    void start();
    void installMovie(const QByteArray &bytes);

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestIntro::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
}

void TestIntro::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

// The wait makes sure the intro is on the screen before a command is sent or its place is checked.
void TestIntro::start()
{
    Forms::showIntro();
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form4()));
}

void TestIntro::installMovie(const QByteArray &bytes)
{
    QFile file(m_folder->designFolder() + QStringLiteral("/house.swf"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestIntro::startsAlone()
{
    start();
    Form4 *intro = Forms::form4();
    QCOMPARE(intro->windowTitle(), QStringLiteral("Фасад"));
    QCOMPARE(intro->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(intro->size(), QSize(417, 366));
    // The movie area is larger than the window and starts outside it: it reaches to 465, 377 while
    // the window is 417 x 366, so its edges are cut off. The resize below must not change it.
    QCOMPARE(intro->shockwaveFlash1()->geometry(), QRect(-48, -8, 513, 385));
    QCOMPARE(intro->shockwaveFlash1()->movie(), m_folder->designFolder() + QStringLiteral("/house.swf"));
    QVERIFY(!Forms::isForm1Loaded());
    QVERIFY(!Forms::isForm2Loaded());
    intro->resize(800, 700);
    QCOMPARE(intro->shockwaveFlash1()->geometry(), QRect(-48, -8, 513, 385));
}

void TestIntro::anyCommandOpensTheMainWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("args");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("quit") << QStringLiteral("quit") << QStringLiteral("true");
    QTest::newRow("long and odd") << QString(5000, QChar(0x416)) << QStringLiteral("\t\n\"'");
}

void TestIntro::anyCommandOpensTheMainWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, args);
    start();
    // The signal is sent from the test in place of the movie, so the result does not depend on the
    // playing time.
    emit Forms::form4()->shockwaveFlash1()->FSCommand(command, args);
    QVERIFY(Forms::isForm1Loaded());
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form1()));
    QVERIFY(Forms::form1()->isMaximized());
    QVERIFY(Forms::form2()->isVisible());
    QVERIFY(!Forms::form4()->isVisible());
    QVERIFY(Forms::isForm4Loaded()); // hidden, not unloaded
}

void TestIntro::secondCommandOnlyShows()
{
    start();
    ShockwaveFlash *movie = Forms::form4()->shockwaveFlash1();
    emit movie->FSCommand(QStringLiteral("a"), QString());
    Form1 *main = Forms::form1();
    Form2 *files = Forms::form2();
    files->close(); // closed by the user: a second load of the main window would show it again
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->store().setTag(0, QStringLiteral("kept"));
    emit movie->FSCommand(QStringLiteral("b"), QString());
    QCOMPARE(Forms::form1(), main);
    QCOMPARE(main->store().templateTile().tag, QStringLiteral("kept")); // no second load
    QVERIFY(!Forms::isForm2Loaded());
    QVERIFY(!Forms::form4()->isVisible());
}

// The intro leads on at the click; when its movie sends the command again, the
// window the user has gone on to keeps the keyboard and stays in front.
void TestIntro::laterCommandLeavesTheUserWhereTheyAre()
{
    installMovie(clickThenEndMovie());
    start();
    ShockwaveFlash *movie = Forms::form4()->shockwaveFlash1();
    QSignalSpy commands(movie, &ShockwaveFlash::FSCommand);
    QTRY_VERIFY(movie->childAt(200, 150));
    guitest::click(movie->childAt(200, 150), QPoint(200, 150));
    QCOMPARE(commands.count(), 1);
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form1()));
    Form2 *files = Forms::form2();
    QVERIFY(QTest::qWaitForWindowExposed(files));
    files->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(files));
    guitest::click(files->text1(), QPoint(5, 5));
    guitest::type(files->text1(), QStringLiteral("дом"));

    QTRY_COMPARE_WITH_TIMEOUT(commands.count(), 2, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), files);
    QVERIFY(files->text1()->hasFocus());
    QVERIFY(!Forms::form4()->isVisible());
}

// The main window's load may stop at a message box (here: the default
// material is unreadable) and the movie plays on under it. Its further
// commands must not show the main window before its load has finished.
void TestIntro::commandDuringTheMainWindowsLoadWaits()
{
    installMovie(commandEveryFrameMovie());
    QVERIFY(QFile::remove(m_folder->designFolder() + QStringLiteral("/кирпич1.gif")));
    int boxes = 0;
    bool shownUnderTheBox = false;
    App::setMessageHook([&](const QString &, App::Buttons) {
        ++boxes;
        QTest::qWait(300); // the box is open for a while, and the event loop runs under it
        shownUnderTheBox = shownUnderTheBox || (Forms::isForm1Loaded() && Forms::form1()->isVisible());
        return App::Answer::Ok;
    });
    Forms::showIntro(); // its first command comes at once
    QTRY_VERIFY_WITH_TIMEOUT(Forms::isForm1Loaded() && Forms::form1()->isVisible(), 10000);
    QCOMPARE(boxes, 1);
    QVERIFY(!shownUnderTheBox);
    QCOMPARE(Forms::form1()->gridStepX(), qint16(450));
    QVERIFY(!Forms::form4()->isVisible());
}

void TestIntro::closingTheIntroEndsTheProgram()
{
    start();
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    QVERIFY(Forms::form4()->close());
    // Closing leaves the window's deletion pending; it is carried out here so that Forms can
    // report the window as unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isForm4Loaded());
    QVERIFY(!Forms::isForm1Loaded());
    QVERIFY(QGuiApplication::topLevelWindows().isEmpty()
        || std::none_of(QGuiApplication::topLevelWindows().cbegin(),
            QGuiApplication::topLevelWindows().cend(), [](QWindow *w) { return w->isVisible(); }));
}

void TestIntro::unplayableMovieOpensTheMainWindow_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a movie") << QByteArray("GIF89a not a movie at all") << true;
    QTest::newRow("cut short") << QByteArray("FWS\x06\xff\x00\x00\x00", 8) << true;
    QTest::newRow("cut in half") << damagedmovies::cutShort() << true;
    QTest::newRow("compressed data ends early") << damagedmovies::compressedDataEndsEarly() << true;
    QTest::newRow("tag past the end") << damagedmovies::tagRunsPastTheEnd() << true;
    QTest::newRow("zero stage") << damagedmovies::stage(QSize(0, 0)) << true;
    QTest::newRow("stage of 2^30 twips") << damagedmovies::stage(QSize(53687091, 53687091)) << true;
    QTest::newRow("sprite containing itself") << damagedmovies::spriteContainingItself() << true;
    QTest::newRow("sprites 5000 deep") << damagedmovies::nestedSprites(5000) << true;
    QTest::newRow("script jumping to itself") << damagedmovies::scriptJumpingToItself() << true;
    QTest::newRow("forty huge bitmaps") << damagedmovies::bitmapBomb(40) << true;
    QTest::newRow("too many frames") << damagedmovies::frameBomb(SwfMovie::maxFrames + 1) << true;
}

void TestIntro::unplayableMovieOpensTheMainWindow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    const QString path = m_folder->designFolder() + QStringLiteral("/house.swf");
    QFile::remove(path);
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed when it goes out of scope at the end of this block, so the bytes are
        // written out before the intro opens the movie.
        file.write(bytes);
    }
    Forms::showIntro();
    // The failure may be noticed some time after the window opens, so the test waits up to ten
    // seconds and goes on as soon as the main window is loaded.
    QTRY_VERIFY_WITH_TIMEOUT(Forms::isForm1Loaded(), 10000);
    QTRY_VERIFY(!Forms::form4()->isVisible());
    QVERIFY(Forms::form2()->isVisible());
}

// A movie that plays well and simply never asks for the main window keeps the
// intro up: the user closes it or waits.
void TestIntro::movieWithoutCommandKeepsTheIntro()
{
    installMovie(damagedmovies::wellFormedWithoutCommand());
    start();
    QSignalSpy failed(Forms::form4()->shockwaveFlash1(), &ShockwaveFlash::movieFailed);
    QVERIFY(!failed.wait(1500)); // 90 frames at its 60 a second
    QVERIFY(Forms::form4()->isVisible());
    QVERIFY(!Forms::isForm1Loaded());
}

void TestIntro::shippedMovieSendsItsCommand()
{
    start();
    // The intro lasts a few seconds and then sends its command by itself.
    QTRY_VERIFY_WITH_TIMEOUT(Forms::isForm1Loaded(), 30000);
    QTRY_VERIFY(!Forms::form4()->isVisible());
}

QTEST_MAIN(TestIntro)
#include "test_intro.moc"
