// The player engine: timelines, display lists, actions and buttons, and the
// commands movies send, from the shared test movies, the shipped movies and
// fixtures written for each behaviour.
#include "movie/swfplayer.h"
#include "movie/swfreader.h"
#include "movie/swfrenderer.h"
#include "support/swfwriter/swfwriter.h"
#include "tests/testmovies.h"

#include <QImage>
#include <QTest>

namespace {

// Turns SWF bytes into a movie. When the reader fails, its error is printed as a warning and the
// null pointer is passed on, so each caller must check the result with QVERIFY before it builds a
// player. The check can't sit in here: QVERIFY returns without a value, which a function with a
// result doesn't allow.
std::shared_ptr<const SwfMovie> parse(const QByteArray &data)
{
    SwfReader reader;
    auto movie = reader.read(data);
    if (!movie)
        qWarning("%s", qPrintable(reader.errorString()));
    return movie;
}

// The same contract as parse(), for a movie on disk: null after a failed read, with the reason in
// the test log.
std::shared_ptr<const SwfMovie> parseFile(const QString &path)
{
    SwfReader reader;
    auto movie = reader.readFile(path);
    if (!movie)
        qWarning("%s", qPrintable(reader.errorString()));
    return movie;
}

// The frames played until the first command, and that command; -1 if none came.
int framesUntilCommand(SwfPlayer &player, int limit, SwfCommand *command)
{
    // The count starts at 1, so the result is the number of advances made: 1 means that the very
    // first frame sent the command. On a return of -1 *command is left as the caller passed it.
    for (int frame = 1; frame <= limit; ++frame) {
        player.advance();
        // Taking the commands empties the player's queue. Only the first command of the frame is
        // handed back; others sent in the same frame are dropped here, so a test that counts
        // commands must call takeCommands() itself.
        const QList<SwfCommand> commands = player.takeCommands();
        if (!commands.isEmpty()) {
            *command = commands.first();
            return frame;
        }
    }
    return -1;
}

// A square shape of the given colour, 20 x 20 px at the origin.
quint16 square(SwfWriter &writer, const QColor &color)
{
    // Shape coordinates are in twips, 20 to the pixel, so 400 x 400 makes 20 x 20 px. The matrices
    // in these tests use the same unit, while stage sizes and mouse points are in pixels.
    SwfShapeBuilder shape;
    shape.addRect(QRect(0, 0, 400, 400), shape.addSolidFill(color));
    return writer.defineShape(shape);
}

// The colour that the player's present state gives at one point of the stage. The image is
// rendered at the stage's own size, so `at` is in stage pixels. Time doesn't move: only advance()
// steps the movie, so several pixels of one frame can be compared by calling this repeatedly.
QColor pixel(SwfPlayer &player, const QPoint &at)
{
    SwfRenderer renderer(player);
    return renderer.renderImage(player.movie().stageSize().toSize()).pixelColor(at);
}

// Frame actions put into frame `frame` (0-based) of a movie of `frames` frames.
QByteArray movieWithActions(int frames, int frame, const QByteArray &actions, bool loopBack = false)
{
    // The arguments are the stage in pixels, 12 frames a second and SWF version 6. The version
    // matters to the tests of values, as version 6 turns undefined into an empty string.
    SwfWriter writer(QSize(40, 40), 12, 6);
    for (int f = 0; f < frames; ++f) {
        // The actions have to be written before showFrame(), which closes the frame they belong
        // to.
        if (f == frame)
            writer.timeline().doAction(actions);
        // With loopBack the last frame jumps to frame 0 by script instead of leaving the return to
        // the player's own looping. If `frame` is also the last frame, the caller's actions are
        // written first and the jump follows them.
        if (loopBack && f == frames - 1)
            writer.timeline().doAction(SwfActionWriter().gotoFrame(0).play().bytes());
        writer.timeline().showFrame();
    }
    return writer.toSwf();
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. The class has no fields: each test builds its
// own movie and player, so rows and tests can't affect one another and may run singly.
class TestSwfPlayer : public QObject
{
    Q_OBJECT

private slots:
    void sendsCommands_data();
    void sendsCommands();
    void recognisesCommandUrls_data();
    void recognisesCommandUrls();
    void pushesEveryKindOfValue_data();
    void pushesEveryKindOfValue();
    void houseSendsItsCommandAtTheEnd();
    void houseSendsItsCommandOnAClick_data();
    void houseSendsItsCommandOnAClick();
    void materialPlaysWithoutCommands();
    void controlsTheTimeline_data();
    void controlsTheTimeline();
    void loopsOrStops_data();
    void loopsOrStops();
    void spritesKeepTheirOwnTimelines();
    void followsPlaceMoveAndRemove_data();
    void followsPlaceMoveAndRemove();
    void appliesColourTransforms_data();
    void appliesColourTransforms();
    void drawsGradients();
    void runsButtonActionsOnRelease_data();
    void runsButtonActionsOnRelease();
    void endsRunawayScripts_data();
    void endsRunawayScripts();
    void keepsTheTextOfScriptsBounded_data();
    void keepsTheTextOfScriptsBounded();
    void keepsTheCommandsOfAFrameBounded();
};

void TestSwfPlayer::sendsCommands_data()
{
    SKIP_WITHOUT_TEST_MOVIES();
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("withinFrames");
    // The last column is the number of advances within which the command has to arrive. It is an
    // upper limit, not the exact frame: the five-frame timeline gets 12, the scripts expected at
    // the start get 2.
    QTest::newRow("geturl") << "fscommand-geturl.swf"
                            << "quit"
                            << "" << 2;
    // With GetURL2 the target popped from the stack becomes the argument of the command, so
    // "_level0" is expected here even though it reads like a window target.
    QTest::newRow("geturl2") << "fscommand-geturl2.swf"
                             << "quit"
                             << "_level0" << 2;
    QTest::newRow("geturl2 constant pool") << "fscommand-geturl2-constantpool.swf"
                                           << "quit"
                                           << "_level0" << 2;
    QTest::newRow("with argument") << "fscommand-with-argument.swf"
                                   << "fullscreen"
                                   << "true" << 2;
    QTest::newRow("timeline 5 frames") << "fscommand-timeline-5-frames.swf"
                                       << "quit"
                                       << "" << 12;
    QTest::newRow("after script") << "fscommand-after-script.swf"
                                  << "quit"
                                  << "" << 2;
    QTest::newRow("fuzzed no end") << "fscommand-fuzzed-no-end.swf"
                                   << "quit"
                                   << "" << 12;
}

void TestSwfPlayer::sendsCommands()
{
    QFETCH(QString, file);
    QFETCH(QString, command);
    QFETCH(QString, arguments);
    QFETCH(int, withinFrames);
    const auto movie = parseFile(testmovies::path(file));
    QVERIFY(movie);
    SwfPlayer player(movie);
    SwfCommand sent;
    const int frame = framesUntilCommand(player, withinFrames, &sent);
    QVERIFY2(frame > 0, "no command");
    QCOMPARE(sent.command, command);
    QCOMPARE(sent.arguments, arguments);
    // A movie can send its command and still have gone wrong on the way. An empty fault() shows
    // that the player kept to its limits, also for the movie whose script has no end.
    QVERIFY2(player.fault().isEmpty(), qPrintable(player.fault()));
}

void TestSwfPlayer::recognisesCommandUrls_data()
{
    QTest::addColumn<QByteArray>("actions");
    QTest::addColumn<QString>("command"); // empty: nothing is sent
    QTest::addColumn<QString>("arguments");
    QTest::newRow("geturl mixed case") << SwfActionWriter().getUrl("fsCOMMAND:Open", "now").bytes() << "Open"
                                       << "now";
    // A URL with nothing after the prefix still sends a command, whose name is the empty string.
    // The literal "" gives a QString that is empty but not null, which the test tells apart from
    // the QString() of the next row.
    QTest::newRow("geturl empty command") << SwfActionWriter().getUrl("FSCommand:").bytes() << ""
                                          << "";
    QTest::newRow("geturl web page") << SwfActionWriter().getUrl("http://example.org/", "_blank").bytes()
                                     << QString() << QString();
    QTest::newRow("geturl2 pushed")
        << SwfActionWriter().pushString("FSCommand:go").pushString("here").getUrl2().bytes() << "go"
        << "here";
    // Traced: constants 0 and 1 set the variable `where` to "there"; constant 2 pushes the URL
    // "fscommand:go"; constant 0 and getVariable push "there" as the target. The row fails if the
    // pool, the variable or the order of the two operands is mishandled.
    QTest::newRow("geturl2 constants and a variable") << SwfActionWriter()
                                                             .constantPool({"where", "there", "fscommand:go"})
                                                             .pushConstant(0)
                                                             .pushConstant(1)
                                                             .setVariable()
                                                             .pushConstant(2)
                                                             .pushConstant(0)
                                                             .getVariable()
                                                             .getUrl2()
                                                             .bytes()
                                                      << "go"
                                                      << "there";
    // The URL exists only once add2() has joined its two halves at run time, so the prefix has to
    // be looked for in the value popped from the stack, not in the bytes of the movie.
    QTest::newRow("geturl2 joined url") << SwfActionWriter()
                                               .pushString("FSCommand:")
                                               .pushString("quit")
                                               .add2()
                                               .pushString("")
                                               .getUrl2()
                                               .bytes()
                                        << "quit"
                                        << "";
    QTest::newRow("geturl2 mailto")
        << SwfActionWriter().pushString("mailto:a@b.c").pushString("").getUrl2().bytes() << QString()
        << QString();
    // Codes from 0x80 up carry a length and data, lower ones are a single byte. 0xC7 with four
    // bytes of data and 0x2F without any cover both forms: if either is skipped by the wrong
    // distance, the command behind it isn't found.
    QTest::newRow("skips unknown actions") << SwfActionWriter()
                                                  .action(SwfAction(0xC7), QByteArray("junk"))
                                                  .action(SwfAction(0x2F))
                                                  .fsCommand("after")
                                                  .bytes()
                                           << "after"
                                           << "";
}

void TestSwfPlayer::recognisesCommandUrls()
{
    QFETCH(QByteArray, actions);
    QFETCH(QString, command);
    QFETCH(QString, arguments);
    const auto movie = parse(movieWithActions(1, 0, actions));
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    const QList<SwfCommand> sent = player.takeCommands();
    // Null, not merely empty, is the mark for "nothing is sent". With isEmpty() here, the row
    // whose command name is "" would wrongly expect no command at all.
    if (command.isNull()) {
        QVERIFY(sent.isEmpty());
        return;
    }
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].command, command);
    QCOMPARE(sent[0].arguments, arguments);
}

void TestSwfPlayer::pushesEveryKindOfValue_data()
{
    // These bytes end with an End action like any finished script; the test cuts it off before it
    // goes on with its own actions.
    QTest::addColumn<QByteArray>("value"); // actions that push one value
    QTest::addColumn<QString>("text"); // that value as a string, in a version 6 movie
    QStringList pool;
    // 300 constants, so that the pool has indexes above 255: c5 fits an index of one byte, c299
    // needs the push form with two bytes.
    for (int i = 0; i < 300; ++i)
        pool.append(QStringLiteral("c%1").arg(i));
    QTest::newRow("string") << SwfActionWriter().pushString("word").bytes() << "word";
    QTest::newRow("double") << SwfActionWriter().pushNumber(2.5).bytes() << "2.5";
    QTest::newRow("integer") << SwfActionWriter().pushInteger(-7).bytes() << "-7";
    QTest::newRow("boolean") << SwfActionWriter().pushBool(true).bytes() << "true";
    QTest::newRow("null") << SwfActionWriter().pushNull().bytes() << "null";
    // Undefined becomes "" in movies up to version 6 and "undefined" from version 7 on, so this
    // row and the next depend on the version that movieWithActions() writes.
    QTest::newRow("undefined") << SwfActionWriter().pushUndefined().bytes() << "";
    QTest::newRow("register never stored") << SwfActionWriter().pushRegister(1).bytes() << "";
    QTest::newRow("one-byte constant")
        << SwfActionWriter().constantPool(pool).pushConstant(5).bytes() << "c5";
    QTest::newRow("two-byte constant")
        << SwfActionWriter().constantPool(pool).pushConstant(299).bytes() << "c299";
}

// Each kind of value the writer pushes reaches the interpreter as that kind:
// it comes back as the argument of a command.
void TestSwfPlayer::pushesEveryKindOfValue()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, text);
    // GetURL2 pops the target first and the URL after it, so the URL is pushed first and the value
    // under test lies on top, where it is taken as the target and comes back as the argument.
    QByteArray actions = SwfActionWriter().pushString("FSCommand:probe").bytes();
    actions.chop(1); // the End action
    actions += value;
    // The value's own End action must go as well, or the script would stop before getUrl2() and no
    // command would be sent.
    actions.chop(1);
    actions += SwfActionWriter().getUrl2().bytes();
    const auto movie = parse(movieWithActions(1, 0, actions));
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    const QList<SwfCommand> sent = player.takeCommands();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].command, QStringLiteral("probe"));
    QCOMPARE(sent[0].arguments, text);
}

// Leaves the movie to itself: the command has to come from the last frame, and that frame must
// also stop the movie, or the default looping would bring the command round again.
void TestSwfPlayer::houseSendsItsCommandAtTheEnd()
{
    const auto movie = parseFile(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/house.swf"));
    QVERIFY(movie);
    QCOMPARE(movie->stageSize(), QSizeF(417, 366));
    SwfPlayer player(movie);
    SwfCommand sent;
    // The limit of 200 only keeps a movie without a command from running on. The result counts
    // from 1, so it equals frameCount() exactly when the command comes from the last frame.
    const int frame = framesUntilCommand(player, 200, &sent);
    // A few seconds of building first, then the command, once.
    QCOMPARE(frame, movie->frameCount());
    QVERIFY(frame >= 2 * movie->frameRate);
    QCOMPARE(sent.command, QStringLiteral("open"));
    for (int i = 0; i < 100; ++i)
        player.advance();
    // No command in 100 further advances means that the last frame's script wasn't run a second
    // time.
    QVERIFY(player.takeCommands().isEmpty());
    QVERIFY(!player.isPlaying());
}

void TestSwfPlayer::houseSendsItsCommandOnAClick_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("afterFrames");
    // The stage is 417 x 366 px, so the points are its middle and two opposite corners, each just
    // inside the edge: the area to click has to cover the whole stage. The frame counts must stay
    // below the movie's length, because the last frame sends the command without a click.
    QTest::newRow("centre, at once") << QPointF(208, 183) << 1;
    QTest::newRow("top left, half way") << QPointF(1, 1) << 24;
    QTest::newRow("bottom right, a frame before the end") << QPointF(416, 365) << 47;
}

// The click sends the command and ends the movie: its last frame, which would
// send the command again, is never reached.
void TestSwfPlayer::houseSendsItsCommandOnAClick()
{
    QFETCH(QPointF, at);
    QFETCH(int, afterFrames);
    const auto movie = parseFile(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/house.swf"));
    QVERIFY(movie);
    SwfPlayer player(movie);
    for (int i = 0; i < afterFrames; ++i)
        player.advance();
    // Checks that the command hasn't come from the timeline yet, and empties the queue, so that
    // whatever is taken below is due to the mouse.
    QVERIFY(player.takeCommands().isEmpty());
    QVERIFY(player.mousePress(at));
    QVERIFY(player.takeCommands().isEmpty()); // the press alone sends nothing
    QVERIFY(player.mouseRelease(at));
    const QList<SwfCommand> sent = player.takeCommands();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].command, QStringLiteral("open"));
    // Three times the length of the movie is enough to pass the last frame if the click had left
    // it playing, or if it looped.
    for (int i = 0; i < 3 * movie->frameCount(); ++i)
        player.advance();
    QVERIFY(player.takeCommands().isEmpty());
    QVERIFY(!player.isPlaying());
    QVERIFY(player.fault().isEmpty());
}

void TestSwfPlayer::materialPlaysWithoutCommands()
{
    const auto movie = parseFile(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/Material.swf"));
    QVERIFY(movie);
    QCOMPARE(movie->stageSize(), QSizeF(681, 161));
    SwfPlayer player(movie);
    SwfRenderer renderer(player);
    QList<int> frames;
    QImage first;
    // Twice round and one more: with N frames, advance number 2N + 1 shows frame 2N mod N, which
    // is 0 again.
    for (int i = 0; i < movie->frameCount() * 2 + 1; ++i) {
        player.advance();
        frames.append(player.currentFrame());
        // A click in every frame, at a point near the middle of the 681 x 161 stage, must neither
        // send a command nor stop the movie; both are checked after the loop.
        player.click(QPointF(300, 80));
        if (i == 0)
            first = renderer.renderImage(QSize(681, 161));
        if (i == 5)
            QVERIFY(renderer.renderImage(QSize(681, 161)) != first); // the clouds move
    }
    QVERIFY(player.takeCommands().isEmpty());
    QVERIFY(player.isPlaying());
    QCOMPARE(frames.last(), 0); // looped round twice
    // Frame 0 reached by looping has to look exactly like frame 0 at the start. Something left on
    // the display list from the previous round would show up here.
    QCOMPARE(renderer.renderImage(QSize(681, 161)), first);
}

void TestSwfPlayer::controlsTheTimeline_data()
{
    QTest::addColumn<QByteArray>("actions"); // run in frame 1 of a 6-frame movie
    QTest::addColumn<int>("advances");
    QTest::addColumn<int>("frame"); // 0-based frame shown then
    QTest::addColumn<bool>("playing");
    // The first advance shows frame 0, so n advances of a movie left alone show frame n - 1: three
    // of them give frame 2.
    QTest::newRow("nothing") << SwfActionWriter().bytes() << 3 << 2 << true;
    QTest::newRow("stop") << SwfActionWriter().stop().bytes() << 5 << 0 << false;
    QTest::newRow("stop then play") << SwfActionWriter().stop().play().bytes() << 3 << 2 << true;
    QTest::newRow("goto and stop") << SwfActionWriter().gotoFrame(4).stop().bytes() << 3 << 4 << false;
    // The jump takes place within the advance that runs the script, and play goes on from there:
    // the first advance ends on frame 3, the second on frame 4. A goto alone doesn't stop the
    // movie.
    QTest::newRow("goto and play") << SwfActionWriter().gotoFrame(3).bytes() << 2 << 4 << true;
    // The movie has frames 0 to 5, so a target of 60 is brought down to the last one, 5.
    QTest::newRow("goto past the end") << SwfActionWriter().gotoFrame(60).stop().bytes() << 1 << 5 << false;
    // Next frame moves one on from frame 0 and stops there, so the other three advances change
    // nothing.
    QTest::newRow("next frame") << SwfActionWriter().nextFrame().bytes() << 4 << 1 << false;
    // GotoFrame2 takes its frame number from the stack and counts from 1, so 3 means the 0-based
    // frame 2. Its argument false asks to stop there, where gotoFrame() takes a 0-based number and
    // leaves play as it is.
    QTest::newRow("goto frame 2 pushed")
        << SwfActionWriter().pushInteger(3).gotoFrame2(false).bytes() << 2 << 2 << false;
    QTest::newRow("goto label") << SwfActionWriter().gotoLabel("end").stop().bytes() << 1 << 5 << false;
}

void TestSwfPlayer::controlsTheTimeline()
{
    QFETCH(QByteArray, actions);
    QFETCH(int, advances);
    QFETCH(int, frame);
    QFETCH(bool, playing);
    SwfWriter writer(QSize(40, 40), 12, 6);
    for (int f = 0; f < 6; ++f) {
        if (f == 0)
            writer.timeline().doAction(actions);
        // The label sits on the last frame, ahead of the script's position, so "goto label" has to
        // find a label in a part of the timeline that hasn't been played yet.
        if (f == 5)
            writer.timeline().frameLabel("end");
        writer.timeline().showFrame();
    }
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    for (int i = 0; i < advances; ++i)
        player.advance();
    QCOMPARE(player.currentFrame(), frame);
    QCOMPARE(player.isPlaying(), playing);
}

void TestSwfPlayer::loopsOrStops_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("frame"); // after 7 advances of a 4-frame movie
    // Frames 0 to 3 take four advances; with looping the fifth to seventh show 0, 1 and 2. Without
    // it the movie stays on frame 3.
    QTest::newRow("loop") << true << 2;
    QTest::newRow("no loop") << false << 3;
}

void TestSwfPlayer::loopsOrStops()
{
    QFETCH(bool, loop);
    QFETCH(int, frame);
    const auto movie = parse(movieWithActions(4, 0, SwfActionWriter().bytes()));
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.setLoop(loop);
    for (int i = 0; i < 7; ++i)
        player.advance();
    QCOMPARE(player.currentFrame(), frame);
    // Without looping the end of the timeline also stops the movie, so isPlaying() has the same
    // value as the loop setting, although no script calls stop here.
    QCOMPARE(player.isPlaying(), loop);
}

// A sprite plays its own frames while the main timeline stands still, and its
// actions act on the sprite.
void TestSwfPlayer::spritesKeepTheirOwnTimelines()
{
    SwfWriter writer(QSize(40, 40), 12);
    const quint16 red = square(writer, QColor(255, 0, 0));
    const quint16 blue = square(writer, QColor(0, 0, 255));
    // Three frames: red, then blue in its place at depth 1, then a stop with blue still shown. The
    // stop has a frame of its own, so the sprite must reach frame 2 by itself before it halts.
    SwfTimelineWriter sprite;
    sprite.placeObject(1, red);
    sprite.showFrame();
    sprite.removeObject(1);
    sprite.placeObject(1, blue);
    sprite.showFrame();
    sprite.doAction(SwfActionWriter().stop().bytes());
    sprite.showFrame();
    const quint16 spriteId = writer.defineSprite(sprite);
    // A shift of 200 twips is 10 px, so the 20 px square covers 10 to 30 px on both axes: (15, 15)
    // lies in it and (5, 5) outside. The name is what childNamed() looks for below.
    writer.timeline().placeObject(1, spriteId, QTransform::fromTranslate(200, 200), "inner");
    writer.timeline().doAction(SwfActionWriter().stop().bytes());
    writer.timeline().showFrame();
    // A second main frame is needed to show that the main timeline really stands still: with only
    // one, currentFrame() would be 0 anyway.
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    QCOMPARE(pixel(player, QPoint(15, 15)), QColor(255, 0, 0));
    player.advance();
    QCOMPARE(pixel(player, QPoint(15, 15)), QColor(0, 0, 255));
    for (int i = 0; i < 5; ++i)
        player.advance();
    QCOMPARE(player.currentFrame(), 0);
    const SwfClip *inner = player.root().childNamed("inner");
    QVERIFY(inner);
    // After seven advances the sprite has halted at its third frame, index 2, while the root is
    // still at 0. Each stop has thus acted on the timeline that holds it, and on no other.
    QCOMPARE(inner->currentFrame, 2);
    QVERIFY(!inner->playing);
    QCOMPARE(pixel(player, QPoint(5, 5)), QColor(Qt::white));
}

void TestSwfPlayer::followsPlaceMoveAndRemove_data()
{
    QTest::addColumn<int>("advances");
    QTest::addColumn<QColor>("atLeft"); // (5, 5)
    QTest::addColumn<QColor>("atRight"); // (35, 5)
    QTest::newRow("placed") << 1 << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("moved") << 2 << QColor(Qt::white) << QColor(255, 0, 0);
    QTest::newRow("replaced") << 3 << QColor(Qt::white) << QColor(0, 0, 255);
    QTest::newRow("removed") << 4 << QColor(Qt::white) << QColor(Qt::white);
    // The fifth advance returns to frame 0 of four. Red must be back at the left, although the
    // display list was empty and the depth had last been used by blue.
    QTest::newRow("looped to the start") << 5 << QColor(255, 0, 0) << QColor(Qt::white);
}

void TestSwfPlayer::followsPlaceMoveAndRemove()
{
    QFETCH(int, advances);
    QFETCH(QColor, atLeft);
    QFETCH(QColor, atRight);
    SwfWriter writer(QSize(40, 20), 12);
    writer.setBackgroundColor(Qt::white);
    const quint16 red = square(writer, QColor(255, 0, 0));
    const quint16 blue = square(writer, QColor(0, 0, 255));
    SwfTimelineWriter &t = writer.timeline();
    t.placeObject(3, red);
    t.showFrame();
    // 400 twips are 20 px, so the square goes from the left half of the 40 px stage to the right
    // half and the two sampled points swap colours.
    t.moveObject(3, QTransform::fromTranslate(400, 0));
    t.showFrame();
    // Move together with a character replaces what stands at that depth. No matrix is given, so
    // blue takes over the place that red was moved to: it appears at x = 35, not at x = 5.
    SwfPlaceObject replace;
    replace.depth = 3;
    replace.move = true;
    replace.hasCharacter = true;
    replace.characterId = blue;
    t.place(replace);
    t.showFrame();
    t.removeObject(3);
    t.showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    for (int i = 0; i < advances; ++i)
        player.advance();
    QCOMPARE(pixel(player, QPoint(5, 5)), atLeft);
    QCOMPARE(pixel(player, QPoint(35, 5)), atRight);
}

void TestSwfPlayer::appliesColourTransforms_data()
{
    QTest::addColumn<QList<float>>("mulAdd"); // r, g, b, a multipliers, then additions
    QTest::addColumn<QColor>("seen"); // a grey (128, 128, 128) square over white
    // The colour seen is 128 times the multiplier plus the addition, held to 0..255 and then laid
    // over white by its alpha. For example 128 + 100 = 228, 2 x 128 = 256 becomes 255, and half
    // alpha gives 128 x 0.5 + 255 x 0.5 = 191.5.
    QTest::newRow("identity") << QList<float> {1, 1, 1, 1, 0, 0, 0, 0} << QColor(128, 128, 128);
    QTest::newRow("red only") << QList<float> {1, 0, 0, 1, 0, 0, 0, 0} << QColor(128, 0, 0);
    QTest::newRow("add blue") << QList<float> {1, 1, 1, 1, 0, 0, 100, 0} << QColor(128, 128, 228);
    QTest::newRow("clamped") << QList<float> {2, 2, 2, 1, 0, 0, 0, 0} << QColor(255, 255, 255);
    QTest::newRow("half transparent") << QList<float> {1, 1, 1, 0.5f, 0, 0, 0, 0} << QColor(191, 191, 191);
    QTest::newRow("invisible") << QList<float> {1, 1, 1, 0, 0, 0, 0, 0} << QColor(255, 255, 255);
}

// Colour transforms of a sprite and of the shape inside it combine.
void TestSwfPlayer::appliesColourTransforms()
{
    QFETCH(QList<float>, mulAdd);
    QFETCH(QColor, seen);
    SwfColorTransform cx;
    for (int i = 0; i < 4; ++i) {
        cx.mul[i] = mulAdd[i];
        // Entries 4 to 7 of the row hold the additions, in the same order of channels as the
        // multipliers, so each row must have eight numbers.
        cx.add[i] = mulAdd[4 + i];
    }
    SwfWriter writer(QSize(20, 20), 12);
    writer.setBackgroundColor(Qt::white);
    const quint16 grey = square(writer, QColor(128, 128, 128));
    SwfTimelineWriter sprite;
    SwfPlaceObject inner;
    inner.depth = 1;
    inner.hasCharacter = true;
    inner.characterId = grey;
    inner.hasColorTransform = true;
    inner.colorTransform = cx;
    sprite.place(inner);
    sprite.showFrame();
    const quint16 spriteId = writer.defineSprite(sprite);
    SwfPlaceObject outer;
    outer.depth = 1;
    outer.hasCharacter = true;
    outer.characterId = spriteId;
    outer.hasColorTransform = true; // identity: must not change what the inner one does
    writer.timeline().place(outer);
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    const QColor got = pixel(player, QPoint(10, 10));
    // Two steps of tolerance per channel leave room for rounding in the blend, as with the 191.5
    // of the half transparent row.
    QVERIFY2(qAbs(got.red() - seen.red()) <= 2 && qAbs(got.green() - seen.green()) <= 2
            && qAbs(got.blue() - seen.blue()) <= 2,
        qPrintable(got.name()));
}

void TestSwfPlayer::drawsGradients()
{
    SwfWriter writer(QSize(100, 20), 12);
    SwfShapeBuilder shape;
    // 2000 x 400 twips fill the 100 x 20 px stage exactly, so the position along the gradient is x
    // / 100 when rendered at that size.
    const QRect box(0, 0, 2000, 400);
    shape.addRect(box, shape.addLinearGradient(box, 0, {{0.0, QColor(255, 0, 0)}, {1.0, QColor(0, 0, 255)}}));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    SwfRenderer renderer(player);
    const QImage image = renderer.renderImage(QSize(100, 20));
    // The samples lie a little inside the edges, where the ends aren't quite pure: the centre of
    // pixel 1 is at 1.5 %, which gives red of about 251 and blue of about 4, hence the limits of
    // 240 and 15.
    const QColor left = image.pixelColor(1, 10);
    const QColor middle = image.pixelColor(50, 10);
    const QColor right = image.pixelColor(98, 10);
    QVERIFY2(left.red() > 240 && left.blue() < 15, qPrintable(left.name()));
    QVERIFY2(qAbs(middle.red() - 128) < 12 && qAbs(middle.blue() - 128) < 12, qPrintable(middle.name()));
    QVERIFY2(right.blue() > 240 && right.red() < 15, qPrintable(right.name()));
}

void TestSwfPlayer::runsButtonActionsOnRelease_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<QStringList>("commands");
    // The commands are compared in order: the press runs "down", the release then runs "up" or
    // "away" depending on where it happens. A release counts only after a press on the button, so
    // the last row gets nothing.
    QTest::newRow("click inside") << QPointF(15, 15) << QPointF(15, 15) << QStringList {"down", "up"};
    QTest::newRow("click outside") << QPointF(35, 35) << QPointF(35, 35) << QStringList();
    QTest::newRow("press inside, release outside")
        << QPointF(15, 15) << QPointF(35, 35) << QStringList {"down", "away"};
    QTest::newRow("press outside, release inside") << QPointF(35, 35) << QPointF(15, 15) << QStringList();
}

void TestSwfPlayer::runsButtonActionsOnRelease()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(QStringList, commands);
    SwfWriter writer(QSize(40, 40), 12);
    const quint16 face = square(writer, QColor(0, 128, 0));
    SwfButtonRecord record;
    // One record serves as the normal face and as the area that reacts to the mouse. There is no
    // face for the over and down states, so the pixel is checked before any mouse event.
    record.states = SwfButtonRecord::Up | SwfButtonRecord::HitTest;
    record.characterId = face;
    record.depth = 1;
    record.matrix = QTransform::fromTranslate(200, 200); // 10..30 px
    SwfButtonAction down {SwfButtonAction::OverUpToOverDown, SwfActionWriter().fsCommand("down").bytes()};
    SwfButtonAction up {SwfButtonAction::OverDownToOverUp, SwfActionWriter().fsCommand("up").bytes()};
    SwfButtonAction away {SwfButtonAction::OutDownToIdle, SwfActionWriter().fsCommand("away").bytes()};
    const quint16 button = writer.defineButton2({record}, {down, up, away});
    // Inside a sprite, moved: the hit test follows both transforms.
    SwfTimelineWriter sprite;
    // The shifts of -5 px here and +5 px on the sprite cancel out, so the button stays at 10 to 30
    // px and (15, 15) is inside it, (35, 35) outside.
    sprite.placeObject(1, button, QTransform::fromTranslate(-100, -100));
    sprite.showFrame();
    writer.timeline().placeObject(1, writer.defineSprite(sprite), QTransform::fromTranslate(100, 100));
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    player.advance();
    QCOMPARE(pixel(player, QPoint(20, 20)), QColor(0, 128, 0));
    player.mousePress(press);
    // The release may be at another point than the press with no mouse move between them; the
    // player has to work out from the two points alone whether the button was left.
    player.mouseRelease(release);
    QStringList got;
    for (const SwfCommand &c : player.takeCommands())
        got.append(c.command);
    QCOMPARE(got, commands);
}

void TestSwfPlayer::endsRunawayScripts_data()
{
    QTest::addColumn<QByteArray>("actions");
    QTest::addColumn<bool>("withoutEnd"); // false: ended by the call depth, in few steps
    // Jump back onto itself forever.
    QTest::newRow("endless jump") << SwfActionWriter().jump(-5).bytes() << true;
    // Double a string without end.
    QTest::newRow("growing string") << SwfActionWriter()
                                           .pushString("s")
                                           .pushString("ab")
                                           .setVariable()
                                           .pushString("s")
                                           .pushString("s")
                                           .getVariable()
                                           .pushString("s")
                                           .getVariable()
                                           .add2()
                                           .setVariable()
                                           .jump(-27)
                                           .bytes()
                                    << true;
    // Push without end.
    QTest::newRow("growing stack") << SwfActionWriter().pushInteger(1).jump(-13).bytes() << true;
    // A function that calls itself: its 15-byte body is the call.
    QTest::newRow("endless recursion")
        << SwfActionWriter()
               .action(SwfAction::DefineFunction, QByteArray("f\0\0\0\x0F\0", 6))
               .pushInteger(0)
               .pushString("f")
               .action(SwfAction::CallFunction)
               .pushInteger(0)
               .pushString("f")
               .action(SwfAction::CallFunction)
               .bytes()
        << false;
}

// Hostile scripts end within their budget, every frame, and the movie plays on,
// known for what it is: a movie that cannot play as made.
void TestSwfPlayer::endsRunawayScripts()
{
    QFETCH(QByteArray, actions);
    QFETCH(bool, withoutEnd);
    const auto movie
        = parse(movieWithActions(3, 0, actions + SwfActionWriter().fsCommand("never").bytes(), true));
    QVERIFY(movie);
    SwfPlayer player(movie);
    QVERIFY(player.fault().isEmpty());
    for (int i = 0; i < 8; ++i)
        player.advance();
    // The last frame's script jumps to frame 0 within its own advance, so the frames shown run 0,
    // 1, 0, 1 and so on, and the eighth is 1. The runaway script starts anew with each return to
    // frame 0, and must not hold up the timeline then either.
    QCOMPARE(player.currentFrame(), 1);
    // Only scripts cut off for running too long are reported with these words. The recursion is
    // ended by the depth of its calls, and must not be reported this way.
    QCOMPARE(player.fault().contains(QLatin1String("without end")), withoutEnd);
}

void TestSwfPlayer::keepsTheTextOfScriptsBounded_data()
{
    // Each time round its loop, the movie makes a new text of a million
    // characters (n + big) and does something with it: it is on the stack
    // when the store runs.
    auto next = [] {
        // Adds 1 to the variable n. The number makes each round's text differ from the one before
        // and also supplies the new variable names and array indexes.
        return SwfActionWriter()
            .pushString("n")
            .pushString("n")
            .getVariable()
            .action(SwfAction::Increment)
            .setVariable();
    };
    auto text = [](SwfActionWriter &a) -> SwfActionWriter & {
        // Appends to the writer it is given and returns that same writer, so further actions can
        // be chained on. Number plus string joins them as text, which is left on top of the stack.
        return a.pushString("n").getVariable().pushString("big").getVariable().add2();
    };
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<bool>("bounded"); // false: the movie keeps no more than one such text
    {
        // The name "v" + n is pushed before the text, as setVariable() expects the value on top
        // and the name below it: v1, v2 and so on each keep a text of their own.
        SwfActionWriter a = next().pushString("v").pushString("n").getVariable().add2();
        QTest::newRow("kept in new variables") << text(a).setVariable().bytes() << true;
    }
    {
        SwfActionWriter a = next().pushString("list").getVariable().pushString("n").getVariable();
        QTest::newRow("kept in the items of an array")
            << text(a).action(SwfAction::SetMember).bytes() << true;
    }
    {
        // Here the long text is the property's name and the number 1 its value, so names have to
        // count towards the cap as well as values.
        SwfActionWriter a = next().pushString("list").getVariable();
        QTest::newRow("kept as the names of properties")
            << text(a).pushInteger(1).action(SwfAction::SetMember).bytes() << true;
    }
    {
        // The same amount of text is made as in the rows above, but each one replaces the last.
        // The cap must therefore go by what is kept at the time, not by all that was ever made.
        SwfActionWriter a = next().pushString("last");
        QTest::newRow("one variable, overwritten") << text(a).setVariable().bytes() << false;
    }
    {
        // Delete2 takes the name, built a second time from "v" and n, and pushes whether it
        // succeeded; pop() removes that result so that the stack is level at the end of the round.
        SwfActionWriter a = next().pushString("v").pushString("n").getVariable().add2();
        text(a).setVariable().pushString("v").pushString("n").getVariable().add2().action(SwfAction::Delete2);
        QTest::newRow("kept and deleted") << a.pop().bytes() << false;
    }
}

// A script may make a long text in every frame and keep each one: what the
// scripts keep is capped, and a movie that reaches the cap cannot play as made.
void TestSwfPlayer::keepsTheTextOfScriptsBounded()
{
    QFETCH(QByteArray, store);
    QFETCH(bool, bounded);
    SwfWriter writer(QSize(40, 40), 12, 6);
    // Frame 0 runs once: it sets the starting text and the empty array, whose 0 is the number of
    // items. The loop at the end returns to frame 1, because a return to frame 0 would reset both.
    writer.timeline().doAction(SwfActionWriter()
                                   .pushString("big")
                                   .pushString("ab")
                                   .setVariable()
                                   .pushString("list")
                                   .pushInteger(0)
                                   .action(SwfAction::InitArray)
                                   .setVariable()
                                   .bytes());
    writer.timeline().showFrame();
    // Doubled up to the longest text a script may make.
    writer.timeline().doAction(SwfActionWriter()
                                   .pushString("big")
                                   .pushString("big")
                                   .getVariable()
                                   .pushString("big")
                                   .getVariable()
                                   .add2()
                                   .setVariable()
                                   .bytes());
    writer.timeline().showFrame();
    writer.timeline().doAction(store);
    writer.timeline().showFrame();
    writer.timeline().doAction(SwfActionWriter().gotoFrame(1).play().bytes());
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    // A round covers frames 1 to 3 and so takes at most three advances. That gives about a hundred
    // rounds, some twenty of them for the doubling and the rest for storing long texts.
    for (int i = 0; i < 300; ++i)
        player.advance();
    QCOMPARE(player.fault().contains(QLatin1String("text")), bounded);
    // The loop goes through the timeline, and each script in it is short. The movie must be
    // stopped for the text it keeps, not for the steps it takes.
    QVERIFY(!player.fault().contains(QLatin1String("without end")));
}

// A frame may send one long command a hundred times; what waits to be taken
// is capped, the first ones kept.
void TestSwfPlayer::keepsTheCommandsOfAFrameBounded()
{
    SwfWriter writer(QSize(40, 40), 12, 6);
    // Doubling repeats the whole text, but it still starts with "fscommand:", so at any length it
    // is taken as a command and not as a web address.
    writer.timeline().doAction(
        SwfActionWriter().pushString("big").pushString("fscommand:ab").setVariable().bytes());
    writer.timeline().showFrame();
    // Doubled up to the longest text a script may make.
    writer.timeline().doAction(SwfActionWriter()
                                   .pushString("big")
                                   .pushString("big")
                                   .getVariable()
                                   .pushString("big")
                                   .getVariable()
                                   .add2()
                                   .setVariable()
                                   .bytes());
    writer.timeline().showFrame();
    SwfActionWriter send;
    // Each of the hundred sends pushes the long URL and an empty target, so together they ask for
    // far more text than the queue may hold.
    for (int i = 0; i < 100; ++i)
        send.pushString("big").getVariable().pushString("").getUrl2();
    writer.timeline().doAction(send.bytes());
    writer.timeline().showFrame();
    writer.timeline().doAction(SwfActionWriter().gotoFrame(1).play().bytes());
    writer.timeline().showFrame();
    const auto movie = parse(writer.toSwf());
    QVERIFY(movie);
    SwfPlayer player(movie);
    qsizetype longest = 0;
    for (int i = 0; i < 100; ++i) {
        player.advance();
        // Taken after every advance, so the sum below measures what one frame can leave waiting
        // and not a total over several frames.
        const QList<SwfCommand> sent = player.takeCommands();
        qsizetype text = 0;
        for (const SwfCommand &command : sent)
            text += command.command.size() + command.arguments.size();
        QVERIFY(text <= SwfPlayer::maxCommandText);
        longest = qMax(longest, text);
    }
    // The upper limit alone would also hold if nothing were sent. This asks that at least one
    // frame came past half of it.
    QVERIFY(longest > SwfPlayer::maxCommandText / 2); // the long commands were sent
    // Unlike the cap on kept text, a full command queue is no fault: the surplus is dropped and
    // the movie still counts as playable.
    QVERIFY(player.fault().isEmpty());
}

// Supplies main() with the application object that the rendering tests need. The moc file has to
// be included after it because the Q_OBJECT class is declared in this source file, not in a
// header.
QTEST_MAIN(TestSwfPlayer)
#include "test_swfplayer.moc"
