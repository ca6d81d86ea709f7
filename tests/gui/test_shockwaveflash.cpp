// The movie control as the windows use it: settings kept, the movie set by
// path, commands and failures reported from the event loop only.
#include "movie/shockwaveflash.h"
#include "support/swfwriter/swfwriter.h"
#include "tests/testmovies.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only joins the name to the folder and does not look at the disk. Rows built on it are therefore
// added behind testmovies::present().
QString sharedMovie(const char *name)
{
    return testmovies::path(QLatin1String(name));
}

// TELVORA_SOURCE_DIR has to be a string literal, since it is joined to the folder name at compile
// time. These movies lie in the source tree, so the tests using them need no check for the public
// folder.
QString shippedMovie(const char *name)
{
    return QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/") + QLatin1String(name);
}

} // namespace

class TestShockwaveFlash : public QObject
{
    Q_OBJECT

private slots:
    void keepsItsSettings();
    // Qt Test calls the slot with the _data suffix first, then runs its namesake once for each
    // row.
    void reportsFailureLater_data();
    void reportsFailureLater();
    void reportsCommandsLater_data();
    void reportsCommandsLater();
    void clickOnTheIntroSendsItsCommand();
    void survivesBeingDeletedByItsHandler();
    void bannerSendsNothing();

private:
    // A one-frame movie of the given frame actions, written into a folder of the test's own.
    QString fixture(const QString &name, const QByteArray &actions);

    // Lives as long as the test object. The movies are written while the rows are being built and
    // loaded later, when the rows run, so a directory local to the _data slot would be gone by
    // then.
    QTemporaryDir m_fixtures;
};

void TestShockwaveFlash::keepsItsSettings()
{
    // The defaults are pinned one by one, as a control built without settings has to start from
    // them.
    ShockwaveFlash defaults;
    QCOMPARE(defaults.settings().WMode, QStringLiteral("Window"));
    QCOMPARE(defaults.settings().Scale, QStringLiteral("ShowAll"));
    QCOMPARE(defaults.settings().AllowScriptAccess, QStringLiteral("always"));
    QVERIFY(defaults.settings().Play && defaults.settings().Loop && defaults.settings().Menu);
    QVERIFY(!defaults.settings().DeviceFont && !defaults.settings().EmbedMovie);
    QVERIFY(defaults.movie().isEmpty());

    ShockwaveFlash::Settings settings;
    settings.Quality = QStringLiteral("Low");
    settings.SWRemote = QStringLiteral("remote");
    ShockwaveFlash control(nullptr, settings);
    QCOMPARE(control.settings().Quality, QStringLiteral("Low"));
    QCOMPARE(control.settings().SWRemote, QStringLiteral("remote"));
    // setMovie() must show up in both places: movie() and the Movie entry of the settings hold the
    // path just as it was given.
    control.setMovie(shippedMovie("Material.swf"));
    QCOMPARE(control.movie(), shippedMovie("Material.swf"));
    QCOMPARE(control.settings().Movie, shippedMovie("Material.swf"));
}

void TestShockwaveFlash::reportsFailureLater_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    // This row and the picture below need nothing from the public movies, so the table has rows in
    // any clone.
    QTest::newRow("missing") << QStringLiteral("/nonexistent/house.swf") << QStringLiteral("Cannot open");
    if (testmovies::present()) {
        QTest::newRow("not an swf") << sharedMovie("bad-not-swf.swf") << QStringLiteral("Not an SWF");
        QTest::newRow("empty file") << sharedMovie("bad-empty.swf") << QStringLiteral("empty");
        QTest::newRow("lzma") << sharedMovie("bad-zws-lzma.swf") << QStringLiteral("ZWS/LZMA");
    }
    // A JPEG from the resources takes the "Not an SWF" path even where the public movies are
    // absent.
    QTest::newRow("a picture") << QStringLiteral(TELVORA_SOURCE_DIR "/resources/form3-background.jpg")
                               << QStringLiteral("Not an SWF");
}

void TestShockwaveFlash::reportsFailureLater()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    ShockwaveFlash control;
    control.resize(200, 100);
    QSignalSpy failed(&control, &ShockwaveFlash::movieFailed);
    control.setMovie(path);
    // Nothing may be emitted from inside setMovie(): a caller that connects or finishes its own
    // set-up after the call would miss the failure or meet it too early.
    QCOMPARE(failed.count(), 0);
    QVERIFY(failed.wait(2000));
    QCOMPARE(failed.count(), 1);
    // The reason is a fragment of the message, so the wording around it may change without
    // touching the rows.
    QVERIFY2(failed[0][0].toString().contains(reason), qPrintable(failed[0][0].toString()));
    // The control is shown only after the failure, so that painting is exercised with no movie
    // loaded.
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    control.grab(); // paints its background only
}

// Returns the path of the finished file. QFile closes when the function returns, so the bytes are
// on disk before a control opens them. Giving the same name twice overwrites the earlier movie.
QString TestShockwaveFlash::fixture(const QString &name, const QByteArray &actions)
{
    SwfWriter writer(QSize(100, 80), 24, 8);
    writer.timeline().doAction(actions);
    writer.timeline().showFrame();
    const QString path = m_fixtures.filePath(name);
    QFile file(path);
    // QVERIFY cannot be used here, as it returns without a value and this function returns a
    // QString. An unwritable fixture therefore ends the whole run.
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.toSwf(true)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestShockwaveFlash::reportsCommandsLater_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("args");
    if (testmovies::present()) {
        QTest::newRow("geturl") << sharedMovie("fscommand-geturl.swf") << "quit"
                                << "";
        QTest::newRow("with argument") << sharedMovie("fscommand-with-argument.swf") << "fullscreen"
                                       << "true";
    }
    // The path is kept in a variable because the backslash row below loads the same movie again.
    const QString own = fixture(QStringLiteral("quit.swf"),
        SwfActionWriter().fsCommand(QStringLiteral("quit"), QStringLiteral("true")).stop().bytes());
    QTest::newRow("own geturl") << own << "quit"
                                << "true";
    // The same kind of command sent through the action stack: the address is pushed first and the
    // target second, the order in which GetURL2 expects them.
    QTest::newRow("own geturl2") << fixture(QStringLiteral("open.swf"),
        SwfActionWriter()
            .pushString(QStringLiteral("FSCommand:open"))
            .pushString(QString())
            .getUrl2()
            .bytes()) << "open"
                                 << "";
    // The windows build their paths with backslashes.
    QString backslashed = own;
    // Where a backslash is an ordinary file name character, this row passes only if the control
    // turns the separators back before it opens the file.
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QTest::newRow("backslashes") << backslashed << "quit"
                                 << "true";
}

// The first frame's command comes after setMovie() returns, from the event
// loop, while the control is not even shown yet.
void TestShockwaveFlash::reportsCommandsLater()
{
    QFETCH(QString, path);
    QFETCH(QString, command);
    QFETCH(QString, args);
    ShockwaveFlash control;
    QSignalSpy commands(&control, &ShockwaveFlash::FSCommand);
    // Both spies are connected before setMovie(), so an emission made too early would be counted
    // by the check that follows the call.
    QSignalSpy failed(&control, &ShockwaveFlash::movieFailed);
    control.setMovie(path);
    QCOMPARE(commands.count(), 0);
    // Runs the event loop until the signal comes, for two seconds at most. The control stays
    // hidden throughout, so the first frame must not depend on a paint or show event.
    QVERIFY(commands.wait(2000));
    QCOMPARE(commands[0][0].toString(), command);
    QCOMPARE(commands[0][1].toString(), args);
    QCOMPARE(failed.count(), 0);
}

void TestShockwaveFlash::clickOnTheIntroSendsItsCommand()
{
    QWidget window;
    window.resize(417, 366);
    // Placed as the intro window places it: larger than the window and off its corner.
    ShockwaveFlash control(&window);
    // The control covers x from -48 to 465 and y from -8 to 377 of a 417 by 366 window, so its
    // edges are clipped on all four sides.
    control.setGeometry(-48, -8, 513, 385);
    QSignalSpy commands(&control, &ShockwaveFlash::FSCommand);
    control.setMovie(shippedMovie("house.swf"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents(); // the first frame
    // The first frame has run and sent nothing, so the command counted after the click can only
    // come from the click.
    QCOMPARE(commands.count(), 0);
    // The click goes to the child that covers the point, not to the control. The same point is
    // then used in the child's coordinates, which agree with the control's as long as the child
    // starts at its corner.
    QWidget *surface = control.childAt(200, 150);
    QVERIFY(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(200, 150));
    // No wait follows the click, so the command has to be out by the time mouseClick() returns.
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands[0][0].toString(), QStringLiteral("open"));
}

// A window may close, and so delete the control, on the first of two commands
// the movie sends in one frame.
void TestShockwaveFlash::survivesBeingDeletedByItsHandler()
{
    // One frame: FSCommand "first", FSCommand "second", Stop.
    const QByteArray movie = QByteArray::fromHex(
        "465753064400000058006400019000000c01002b038311004653436f6d6d616e643a666972737400008312004653436f6d6d"
        "616e643a7365636f6e640000070040000000");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("two.swf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(movie);
    // Closing flushes the bytes; the control opens the file by name through a handle of its own.
    file.close();
    // QPointer turns null when the control is destroyed, which is what the wait below looks for.
    QPointer<ShockwaveFlash> control = new ShockwaveFlash;
    QStringList seen;
    // The control is also the context object, so the connection ends with it. Deleting the sender
    // inside its own signal means the code that emits must not touch the control again unless it
    // has checked that it still exists.
    connect(control, &ShockwaveFlash::FSCommand, control, [&](const QString &command) {
        // The command is copied before the delete, since the reference may point into data that
        // goes away with the control.
        seen.append(command);
        delete control.data();
    });
    control->setMovie(file.fileName());
    QTRY_VERIFY(!control);
    // The second command of the frame must be dropped, not delivered after the control is gone.
    QCOMPARE(seen, QStringList {QStringLiteral("first")});
}

void TestShockwaveFlash::bannerSendsNothing()
{
    ShockwaveFlash control;
    control.setGeometry(0, 0, 681, 161);
    QSignalSpy commands(&control, &ShockwaveFlash::FSCommand);
    QSignalSpy failed(&control, &ShockwaveFlash::movieFailed);
    control.setMovie(shippedMovie("Material.swf"));
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QTest::mouseClick(control.childAt(300, 80), Qt::LeftButton, {}, QPoint(300, 80));
    // Gives a late command or failure 200 ms of event loop to arrive, since an absence cannot be
    // waited for.
    QTest::qWait(200);
    QCOMPARE(commands.count(), 0);
    // Without this check, a banner that failed to load would pass as one that sends nothing.
    QCOMPARE(failed.count(), 0);
}

QTEST_MAIN(TestShockwaveFlash)
#include "test_shockwaveflash.moc"
