// The SWF parser and the renderer: real movies from public test suites, damaged
// files, and fixtures written with the project's own writer.
#include "movie/swfplayer.h"
#include "movie/swfreader.h"
#include "movie/swfrenderer.h"
#include "movie/swfshapereader.h"
#include "support/swfwriter/swfwriter.h"
#include "tests/damagedmovies.h"
#include "tests/testmovies.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QString sharedMovie(const QString &name)
{
    return testmovies::path(name);
}

// A file that cannot be opened comes back as an empty array, so callers cannot tell it from a file
// that holds no bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Share of pixels where some colour channel differs by more than `levels`.
double differingShare(const QImage &a, const QImage &b, int levels = 40)
{
    // Images of unequal size count as wholly different, which lies above any threshold a caller
    // sets. The check also keeps the loops below, bounded by the first image, from running past
    // the rows of the second.
    if (a.size() != b.size())
        return 1.0;
    // Both images are brought to ARGB32 so that a scan line can be read as an array of QRgb,
    // whatever format the renderer or a PNG file delivered.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // A pixel counts once, however many of its channels differ, and alpha is left out of
            // the comparison. With the default of 40 levels, red 200 against 240 still matches,
            // while 200 against 241 differs.
            if (qAbs(qRed(p[col]) - qRed(q[col])) > levels || qAbs(qGreen(p[col]) - qGreen(q[col])) > levels
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > levels)
                ++differing;
        }
    }
    // The pixel count is multiplied in 64 bits. Both images must have pixels, since two null
    // images pass the size check and would divide 0 by 0; the caller checks its reference picture
    // for null first.
    return double(differing) / double(qint64(x.width()) * x.height());
}

// Plays the movie in a fresh player for the given number of steps and draws what is then on stage,
// so calls do not affect each other. The tests pass 1 to see what a one-frame movie shows.
QImage frameImage(const std::shared_ptr<const SwfMovie> &movie, int advances, QSize size = QSize())
{
    SwfPlayer player(movie);
    for (int i = 0; i < advances; ++i)
        player.advance();
    SwfRenderer renderer(player);
    // A default QSize is -1 x -1 and therefore invalid, which selects the stage's own size,
    // rounded to whole pixels. QSize(0, 0) would count as valid and be passed on as it is.
    return renderer.renderImage(size.isValid() ? size : movie->stageSize().toSize());
}

// A one-frame movie with one red 40 x 20 px rectangle at (10, 10).
QByteArray rectangleMovie(int shapeVersion, bool compressed)
{
    // DefineShape4 belongs to SWF 8, so a movie that holds one has to declare at least that
    // version; the older shape tags get by with 6.
    SwfWriter writer(QSize(100, 50), 24, shapeVersion >= 4 ? 8 : 6);
    writer.setBackgroundColor(Qt::white);
    SwfShapeBuilder shape;
    // Shape coordinates are twips, 20 to a pixel: 200 / 20 gives the corner at 10, and 800 x 400
    // gives 40 x 20 px. The fill has to be added first because addRect takes its index.
    shape.addRect(QRect(200, 200, 800, 400), shape.addSolidFill(QColor(255, 0, 0)));
    const quint16 id = writer.defineShape(shape, shapeVersion);
    writer.timeline().placeObject(1, id);
    // The frame is closed after the object is placed; placed later, the rectangle would belong to
    // the next frame.
    writer.timeline().showFrame();
    return writer.toSwf(compressed);
}

} // namespace

// Qt Test calls every private slot as a test and runs a slot ending in _data first to fill the
// table for the slot of the same name, which then runs once per row. The two names must therefore
// stay in step. The class has no fields: each test builds its own reader and movie, so the tests
// do not depend on their order.
class TestSwfReader : public QObject
{
    Q_OBJECT

private slots:
    void acceptsSharedMovies_data();
    void acceptsSharedMovies();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void refusesDamagedMovies_data();
    void refusesDamagedMovies();
    void survivesDamagedMovies_data();
    void survivesDamagedMovies();
    void faultsWhatCannotPlay_data();
    void faultsWhatCannotPlay();
    void holdsNoMoreThanItMay_data();
    void holdsNoMoreThanItMay();
    void decodesBitmapsWhenDrawn();
    void survivesEveryTruncation_data();
    void survivesEveryTruncation();
    void readsHeader_data();
    void readsHeader();
    void readsShapeVersions_data();
    void readsShapeVersions();
    void readsEveryKindOfFill_data();
    void readsEveryKindOfFill();
    void readsBitmaps_data();
    void readsBitmaps();
    void refusesImplausibleBitmap();
    void matchesReferencePictures_data();
    void matchesReferencePictures();
    void fitsStageShowingAll_data();
    void fitsStageShowingAll();
    void drawsFillSidesAndHoles();
};

void TestSwfReader::acceptsSharedMovies_data()
{
    QTest::addColumn<QString>("file");
    // The shared movies may be missing on a machine. The two shipped movies below are added either
    // way, so the test then still has rows to run.
    if (testmovies::present()) {
        const QStringList files
            = QDir(testmovies::folder()).entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name);
        // Catches a folder that exists but is nearly empty, which would otherwise shrink the test
        // without notice. On failure the function returns here, before the shipped movies are
        // added.
        QVERIFY(files.size() > 10);
        for (const QString &file : files) {
            // Files whose names start with "bad-" are damaged on purpose and belong to the tests
            // for refused and survived damage.
            if (!file.startsWith(QLatin1String("bad-")))
                QTest::newRow(qPrintable(file)) << file;
        }
    }
    QTest::newRow("house.swf") << QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/house.swf");
    QTest::newRow("Material.swf") << QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/Material.swf");
}

void TestSwfReader::acceptsSharedMovies()
{
    QFETCH(QString, file);
    SwfReader reader;
    // A row holds either a bare name, looked up in the shared folder, or an absolute path, used as
    // it stands. The leading slash tells them apart.
    const auto movie = reader.readFile(file.startsWith(QLatin1Char('/')) ? file : sharedMovie(file));
    QVERIFY2(movie, qPrintable(reader.errorString()));
    QVERIFY(movie->frameCount() >= 1);
    QVERIFY(movie->stageSize().width() > 0 && movie->stageSize().height() > 0);
    QVERIFY(movie->frameRate > 0);
    // Being read is not enough: a movie can come back from the reader and still carry faults that
    // make it unplayable, so this is checked separately and the faults are printed.
    QVERIFY2(movie->isPlayable(), qPrintable(movie->faults.join(QLatin1String("; "))));
}

// A pipe would block the reader until something wrote to it, a device
// such as /dev/zero would never end: neither is read at all.
void TestSwfReader::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to an endless device") << QStringLiteral("device");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a pipe") << QStringLiteral("pipe");
}

void TestSwfReader::refusesWhatIsNoFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // All three kinds get the name of an ordinary movie, so the refusal has to come from what
    // stands at the path and not from its suffix.
    const QString path = dir.filePath(QStringLiteral("house.swf"));
    // The pipe is made readable and writable for its owner, so that missing permission is not what
    // stops the reader.
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("house.swf")));
    SwfReader reader;
    QVERIFY(!reader.readFile(path));
    // The message is checked too, because a folder, for one, could also fail at a later step for a
    // different reason.
    QVERIFY2(
        reader.errorString().contains(QLatin1String("not a regular file")), qPrintable(reader.errorString()));
}

void TestSwfReader::refusesDamagedMovies_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    if (testmovies::present()) {
        // The rows from shared files come on top of the ones built in code below, which cover the
        // same three messages without the folder.
        QTest::newRow("empty") << readAll(sharedMovie(QStringLiteral("bad-empty.swf")))
                               << QStringLiteral("empty");
        QTest::newRow("not swf") << readAll(sharedMovie(QStringLiteral("bad-not-swf.swf")))
                                 << QStringLiteral("Not an SWF");
        QTest::newRow("zws lzma") << readAll(sharedMovie(QStringLiteral("bad-zws-lzma.swf")))
                                  << QStringLiteral("ZWS/LZMA not supported");
    }
    QTest::newRow("no bytes") << QByteArray() << QStringLiteral("empty");
    QTest::newRow("text") << QByteArray("<html>not a movie</html>") << QStringLiteral("Not an SWF");
    // The length is passed explicitly because the data contains zero bytes; built from the literal
    // alone, the array would end at the first of them.
    QTest::newRow("lzma header") << QByteArray("ZWS\x0D\x20\x00\x00\x00\x10\x00\x00\x00", 12)
                                 << QStringLiteral("ZWS/LZMA not supported");
    // An SWF file starts with eight bytes: three of signature, one of version and four of length.
    // This one stops after two of the length bytes.
    QTest::newRow("header cut") << QByteArray("FWS\x06\x20\x00", 6) << QStringLiteral("truncated");
    // The eight fixed bytes are complete, but the stage rectangle is not. The top five bits of FF
    // give a field width of 31 bits, so the rectangle needs 5 + 4 x 31 = 129 bits, or 17 bytes,
    // and one is there.
    QTest::newRow("rect cut") << QByteArray("FWS\x06\x20\x00\x00\x00\xFF", 9) << QStringLiteral("truncated");
    // The signature promises a zlib stream after the eighth byte. The first byte there is the
    // letter g, hex 67, whose low half is 7 where zlib requires 8, so unpacking fails at once.
    QTest::newRow("cws garbage") << QByteArray("CWS\x06\x20\x00\x00\x00garbage!garbage!", 24)
                                 << QStringLiteral("damaged");
}

void TestSwfReader::refusesDamagedMovies()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    SwfReader reader;
    QVERIFY(!reader.read(data));
    // Case is ignored so that a phrase matches whether it begins the message or stands inside it.
    QVERIFY2(reader.errorString().contains(error, Qt::CaseInsensitive), qPrintable(reader.errorString()));
}

void TestSwfReader::survivesDamagedMovies_data()
{
    // These rows have no counterpart among the shipped movies, so without the shared folder the
    // whole test is skipped instead of running with an empty table.
    SKIP_WITHOUT_TEST_MOVIES();
    QTest::addColumn<QString>("file");
    for (const char *name : {"bad-length-too-long.swf", "bad-length-too-short-no-end.swf",
             "bad-frame-label-count.swf", "bad-zero-stage.swf", "fscommand-fuzzed-no-end.swf"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Damage that leaves something to play is played: tens of frames, drawn, clicked.
void TestSwfReader::survivesDamagedMovies()
{
    QFETCH(QString, file);
    SwfReader reader;
    const auto movie = reader.readFile(sharedMovie(file));
    QVERIFY2(movie, qPrintable(reader.errorString()));
    // Damage must leave a trace: either the reader warned about something, or the stage itself
    // came out without a size.
    QVERIFY(!movie->warnings.isEmpty() || movie->stageSize().isEmpty());
    SwfPlayer player(movie);
    SwfRenderer renderer(player);
    for (int i = 0; i < 40; ++i) {
        // Steps and clicks alternate, so that clicks meet the movie in many different states and
        // each later step runs on whatever the click before it caused.
        player.advance();
        player.click(QPointF(5, 5));
    }
    // The picture size is given outright because one of these movies may have an empty stage, and
    // an image of that size would be null even if drawing went well.
    QVERIFY(!renderer.renderImage(QSize(64, 48)).isNull());
}

void TestSwfReader::faultsWhatCannotPlay_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fault"); // empty: the movie is playable
    QTest::newRow("well formed") << damagedmovies::wellFormedWithoutCommand() << QString();
    QTest::newRow("shipped house") << readAll(
        QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/house.swf"))
                                   << QString();
    QTest::newRow("shipped banner") << readAll(
        QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/Material.swf"))
                                    << QString();
    // Sixteen levels is the deepest nesting that still counts as playable; the row with 17 below
    // marks the other side of that limit.
    QTest::newRow("sprites 16 deep") << damagedmovies::nestedSprites(16) << QString();
    QTest::newRow("cut short") << damagedmovies::cutShort() << QStringLiteral("the header gives a length");
    QTest::newRow("compressed data ends early")
        << damagedmovies::compressedDataEndsEarly() << QStringLiteral("ends early");
    QTest::newRow("tag past the end")
        << damagedmovies::tagRunsPastTheEnd() << QStringLiteral("runs past the end");
    QTest::newRow("zero stage") << damagedmovies::stage(QSize(0, 0)) << QStringLiteral("no size");
    // One zero dimension is enough to make the stage unusable, so it is tested apart from the
    // stage that has neither width nor height.
    QTest::newRow("zero height") << damagedmovies::stage(QSize(100, 0)) << QStringLiteral("no size");
    // 53687091 px x 20 = 1073741820 twips, four short of 2^30. One pixel more would go past it.
    QTest::newRow("stage of 2^30 twips")
        << damagedmovies::stage(QSize(53687091, 53687091)) << QStringLiteral("too large");
    QTest::newRow("sprite containing itself")
        << damagedmovies::spriteContainingItself() << QStringLiteral("contains itself");
    // The message names the depth that was found, not the limit. The row with 5000 shows that the
    // measuring goes on to the real depth and copes with it.
    QTest::newRow("sprites 17 deep") << damagedmovies::nestedSprites(17) << QStringLiteral("nest 17 deep");
    QTest::newRow("sprites 5000 deep")
        << damagedmovies::nestedSprites(5000) << QStringLiteral("nest 5000 deep");
}

// Damage that leaves a movie readable but unable to play as made is a fault;
// what is read still plays and draws without trouble.
void TestSwfReader::faultsWhatCannotPlay()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fault);
    SwfReader reader;
    const auto movie = reader.read(data);
    QVERIFY2(movie, qPrintable(reader.errorString()));
    // An empty fault text means the movie must be playable, any other text that it must not be, so
    // both directions are checked in one comparison.
    QCOMPARE(movie->isPlayable(), fault.isEmpty());
    if (!fault.isEmpty()) {
        // The expected fault has to be the first one; further faults that follow from the same
        // damage are allowed.
        QVERIFY2(movie->faults.first().contains(fault), qPrintable(movie->faults.join(QLatin1String("; "))));
        // A fault is also listed among the warnings, so code that looks at the warnings alone
        // still learns of it.
        QVERIFY(movie->warnings.contains(movie->faults.first()));
    }
    // Playing and drawing are tried on every row, the unplayable ones included, since a movie with
    // faults is still handed out by the reader.
    SwfPlayer player(movie);
    SwfRenderer renderer(player);
    for (int i = 0; i < 5; ++i)
        player.advance();
    QVERIFY(!renderer.renderImage(QSize(64, 48)).isNull());
}

void TestSwfReader::holdsNoMoreThanItMay_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fault"); // empty: within the caps
    QTest::addColumn<int>("frames"); // held at most
    QTest::addColumn<int>("bitmaps"); // held decodable at most
    // Two such bitmaps fit under the cap on decoded pixels and raise no fault. In the next row
    // forty are asked for, and still no more than two may stay decodable.
    QTest::newRow("two huge bitmaps") << damagedmovies::bitmapBomb(2) << QString() << 1 << 2;
    QTest::newRow("forty huge bitmaps")
        << damagedmovies::bitmapBomb(40) << QStringLiteral("may hold decoded") << 1 << 2;
    // Exactly the maximum is allowed. Five frames more raise the fault, yet the frames up to the
    // maximum are kept, so both rows expect the same upper bound.
    QTest::newRow("many frames") << damagedmovies::frameBomb(SwfMovie::maxFrames) << QString()
                                 << SwfMovie::maxFrames << 0;
    QTest::newRow("too many frames") << damagedmovies::frameBomb(SwfMovie::maxFrames + 5)
                                     << QStringLiteral("more than 100000 frames") << SwfMovie::maxFrames << 0;
    // This row stops ten tags short of the cap, so unlike the row for frames it does not test the
    // exact limit.
    QTest::newRow("many skipped tags")
        << damagedmovies::tagBomb(SwfMovie::maxTags - 10) << QString() << 1 << 0;
    QTest::newRow("too many skipped tags") << damagedmovies::tagBomb(SwfMovie::maxTags + 5)
                                           << QStringLiteral("more than 1000000 tags") << 1 << 0;
}

// A few kilobytes that ask for gigabytes get no more than a movie may hold.
void TestSwfReader::holdsNoMoreThanItMay()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fault);
    QFETCH(int, frames);
    QFETCH(int, bitmaps);
    // This checks the fixtures, not the reader: the input itself has to be small. A tag takes at
    // least 2 bytes, so the rows with about a million tags can pass only if the data is
    // compressed.
    QVERIFY(data.size() < 400 * 1024);
    SwfReader reader;
    const auto movie = reader.read(data);
    QVERIFY2(movie, qPrintable(reader.errorString()));
    QCOMPARE(movie->isPlayable(), fault.isEmpty());
    if (!fault.isEmpty())
        QVERIFY2(movie->faults.first().contains(fault), qPrintable(movie->faults.first()));
    // The frame and bitmap columns are upper bounds, so a reader that keeps less also passes.
    QVERIFY(movie->frameCount() <= frames);
    qint64 pixels = 0;
    int decodable = 0;
    for (const SwfBitmap &bitmap : movie->bitmaps) {
        // A null entry can stand for a bitmap the reader would not hold, so it adds neither pixels
        // nor to the count.
        if (bitmap.isNull())
            continue;
        // The product is formed in 64 bits, because the sizes come from files that claim huge
        // pictures and an int could overflow.
        pixels += qint64(bitmap.size().width()) * bitmap.size().height();
        ++decodable;
    }
    // The cap applies to the sum over the whole movie, not to a single bitmap.
    QVERIFY(pixels <= SwfMovie::maxBitmapPixels);
    QVERIFY(decodable <= bitmaps);
}

// Reading a movie decodes none of its bitmaps; drawing decodes those drawn.
void TestSwfReader::decodesBitmapsWhenDrawn()
{
    SwfWriter writer(QSize(40, 20), 12);
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const quint16 bitmapId = writer.defineBitsLossless(picture);
    SwfShapeBuilder shape;
    // The stage of 40 x 20 px is 800 x 400 twips. Scaled by 200, the 4 x 2 picture becomes 800 x
    // 400 as well and covers it exactly.
    shape.addRect(QRect(0, 0, 800, 400), shape.addBitmapFill(bitmapId, QTransform::fromScale(200, 200)));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();
    SwfReader reader;
    const auto movie = reader.read(writer.toSwf(true));
    QVERIFY(movie);
    // The lookup returns a copy, which the const reference keeps alive to the end of the test.
    const SwfBitmap &held = movie->bitmaps.value(bitmapId);
    // The size has to be known from the tag alone, before any pixel is decoded.
    QCOMPARE(held.size(), QSize(4, 2));
    QCOMPARE(held.format, SwfBitmap::Format::LosslessWithAlpha);
    QVERIFY(!held.data.isEmpty()); // the tag's bytes, not pixels
    // Blue in the middle of the stage shows that the held bytes were decoded for drawing, as
    // nothing else in the movie is blue.
    QCOMPARE(frameImage(movie, 1).pixelColor(20, 10), QColor(Qt::blue));
}

void TestSwfReader::survivesEveryTruncation_data()
{
    QTest::addColumn<QByteArray>("data");
    // Uncompressed, so every cut lands inside some tag or record.
    SwfReader reader;
    const auto house = readAll(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/house.swf"));
    if (testmovies::present()) {
        QTest::newRow("button2") << readAll(sharedMovie(QStringLiteral("button2.swf")));
        QTest::newRow("sprite-display-list")
            << readAll(sharedMovie(QStringLiteral("sprite-display-list.swf")));
        QTest::newRow("bitmap-lossless-15bpp")
            << readAll(sharedMovie(QStringLiteral("bitmap-lossless-15bpp.swf")));
    }
    QTest::newRow("rectangle") << rectangleMovie(3, false);
    QTest::newRow("house cws") << house;
}

void TestSwfReader::survivesEveryTruncation()
{
    QFETCH(QByteArray, data);
    // Long files are sampled and short ones cut at every length: 4000 bytes give steps of 10 and
    // 400 cuts, 300 bytes give steps of 1. The qMax keeps the step from becoming 0, which would
    // loop for ever on data under 400 bytes. Cut 0, no data at all, is included; the full length
    // is not.
    for (qsizetype cut = 0; cut < data.size(); cut += qMax<qsizetype>(1, data.size() / 400)) {
        SwfReader reader;
        const auto movie = reader.read(data.left(cut));
        // A cut movie may be refused or read in part, and both are right. A refusal must say why,
        // though.
        if (!movie) {
            QVERIFY(!reader.errorString().isEmpty());
            continue;
        }
        SwfPlayer player(movie);
        for (int i = 0; i < 5; ++i)
            player.advance();
        // The picture is not looked at, since what a cut movie shows depends on the cut. What
        // counts is that playing and drawing come to an end without a crash.
        SwfRenderer(player).renderImage(QSize(32, 32));
    }
}

void TestSwfReader::readsHeader_data()
{
    QTest::addColumn<bool>("compressed");
    QTest::newRow("FWS") << false;
    QTest::newRow("CWS") << true;
}

void TestSwfReader::readsHeader()
{
    QFETCH(bool, compressed);
    // SWF stores the frame rate as 8.8 fixed point, which holds 12.5 exactly, and whole pixels are
    // whole twips. That is why the values below can be compared for equality.
    SwfWriter writer(QSize(417, 366), 12.5f);
    writer.setBackgroundColor(QColor(10, 20, 30));
    // Seven frames with nothing in them: the count has to come out right without any object on the
    // stage.
    for (int i = 0; i < 7; ++i)
        writer.timeline().showFrame();
    SwfReader reader;
    const auto movie = reader.read(writer.toSwf(compressed));
    QVERIFY2(movie, qPrintable(reader.errorString()));
    QCOMPARE(movie->compressed, compressed);
    // No version was passed to the writer, so this is its default.
    QCOMPARE(movie->version, 8);
    QCOMPARE(movie->stageSize(), QSizeF(417, 366));
    QCOMPARE(movie->frameRate, 12.5f);
    QCOMPARE(movie->frameCount(), 7);
    QCOMPARE(movie->backgroundColor, QColor(10, 20, 30));
    // What the project's own writer produces must read back without a single complaint, compressed
    // or not.
    QVERIFY2(movie->warnings.isEmpty(), qPrintable(movie->warnings.join(QLatin1String("; "))));
}

void TestSwfReader::readsShapeVersions_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("DefineShape") << 1;
    QTest::newRow("DefineShape2") << 2;
    QTest::newRow("DefineShape3") << 3;
    QTest::newRow("DefineShape4") << 4;
}

void TestSwfReader::readsShapeVersions()
{
    QFETCH(int, version);
    SwfReader reader;
    const auto movie = reader.read(rectangleMovie(version, true));
    QVERIFY2(movie, qPrintable(reader.errorString()));
    QCOMPARE(movie->shapes.size(), 1);
    const SwfShape &shape = movie->shapes.begin().value();
    QCOMPARE(shape.layers.size(), 1);
    // Fills and their paths are parallel lists within a layer: the area for fills[0] is
    // fillPaths[0].
    QCOMPARE(shape.layers[0].fills.size(), 1);
    QCOMPARE(shape.layers[0].fills[0].color, QColor(255, 0, 0));
    // Parsed shapes stay in twips; the conversion to pixels happens when they are drawn.
    QCOMPARE(shape.layers[0].fillPaths[0].boundingRect(), QRectF(200, 200, 800, 400));

    const QImage image = frameImage(movie, 1);
    // The rectangle spans 10 to 50 px across and 10 to 30 down, so (30, 20) is its centre. The
    // next two points lie outside it, before the corner and past the right edge, which a wrong
    // scale or offset would colour red.
    QCOMPARE(image.pixelColor(30, 20), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
    QCOMPARE(image.pixelColor(60, 20), QColor(Qt::white));
}

void TestSwfReader::readsEveryKindOfFill_data()
{
    using Type = SwfFillStyle::Type;
    QTest::addColumn<int>("version");
    // The fill type travels as an int and is cast back in the test, so the enum need not be
    // registered with Qt's type system.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("smooth");
    // The repeat and smooth columns matter for bitmap fills only; the other rows just need some
    // value there.
    QTest::newRow("solid") << 3 << int(Type::Solid) << true << true;
    QTest::newRow("linear gradient") << 3 << int(Type::LinearGradient) << true << true;
    QTest::newRow("radial gradient") << 3 << int(Type::RadialGradient) << true << true;
    // The focal gradient exists only in DefineShape4, hence the one row with version 4.
    QTest::newRow("focal gradient") << 4 << int(Type::FocalGradient) << true << true;
    // These four rows cover every combination of repeating and smoothing, which SWF stores as four
    // separate fill types rather than as flags.
    QTest::newRow("repeating bitmap") << 3 << int(Type::Bitmap) << true << true;
    QTest::newRow("clipped bitmap") << 3 << int(Type::Bitmap) << false << true;
    QTest::newRow("repeating hard bitmap") << 3 << int(Type::Bitmap) << true << false;
    QTest::newRow("clipped hard bitmap") << 3 << int(Type::Bitmap) << false << false;
}

// Each kind of fill the writer spells comes back from the reader as the same kind.
void TestSwfReader::readsEveryKindOfFill()
{
    QFETCH(int, version);
    QFETCH(int, type);
    QFETCH(bool, repeat);
    QFETCH(bool, smooth);
    SwfFillStyle style;
    style.type = SwfFillStyle::Type(type);
    style.color = QColor(10, 20, 30);
    // The other fields are set for every kind of fill, but stops are given only to the gradients,
    // the one group that is checked for them.
    if (style.type != SwfFillStyle::Type::Solid && style.type != SwfFillStyle::Type::Bitmap)
        style.stops = {{0.0, Qt::red}, {1.0, Qt::blue}};
    style.focalPoint = 0.5f;
    style.bitmapId = 7;
    style.bitmapRepeat = repeat;
    style.bitmapSmooth = smooth;
    SwfShapeBuilder shape;
    shape.addRect(QRect(0, 0, 800, 400), shape.addFill(style));

    const QByteArray body = shape.body(version); // the reader only points into it
    SwfBitReader bits(body);
    // The shape parser is called directly on the bytes of the body, so a failure here points to
    // the fill records and not to tags, compression or drawing.
    const SwfShape read = SwfShapeReader::read(bits, version);
    // A parser that took too many bits would show up here even if the fill happened to look right.
    QVERIFY(!bits.overrun());
    QCOMPARE(read.layers.size(), 1);
    QCOMPARE(read.layers[0].fills.size(), 1);
    const SwfFillStyle &fill = read.layers[0].fills[0];
    QCOMPARE(int(fill.type), type);
    // Only the fields that this kind of fill stores in the file are compared; the rest of the
    // style is not written and cannot come back.
    switch (style.type) {
    case SwfFillStyle::Type::Solid:
        QCOMPARE(fill.color, style.color);
        break;
    case SwfFillStyle::Type::Bitmap:
        QCOMPARE(fill.bitmapId, style.bitmapId);
        QCOMPARE(fill.bitmapRepeat, repeat);
        QCOMPARE(fill.bitmapSmooth, smooth);
        break;
    default:
        QCOMPARE(fill.stops.size(), 2);
        // The second stop is the telling one: it comes out blue only if the first was read with
        // the right number of bytes.
        QCOMPARE(fill.stops[1].second, QColor(Qt::blue));
        if (style.type == SwfFillStyle::Type::FocalGradient)
            QCOMPARE(fill.focalPoint, 0.5f);
        break;
    }
}

void TestSwfReader::readsBitmaps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("lossless2") << QStringLiteral("lossless2");
    QTest::newRow("jpeg2") << QStringLiteral("jpeg2");
}

// A bitmap filling a rectangle comes back with its pixels, scaled into place.
void TestSwfReader::readsBitmaps()
{
    QFETCH(QString, kind);
    QImage picture(8, 4, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    // The left half, columns 0 to 3, becomes yellow and the right half stays blue. With two
    // halves, a mirrored picture or swapped red and blue channels would be noticed.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            picture.setPixelColor(x, y, QColor(255, 255, 0));
    }
    SwfWriter writer(QSize(80, 40), 12);
    quint16 bitmapId = 0;
    if (kind == QLatin1String("lossless2")) {
        bitmapId = writer.defineBitsLossless(picture);
    } else {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // QImage can write only to an open device. The buffer writes straight into the array,
        // which holds the finished JPEG when save returns.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 100);
        bitmapId = writer.defineBitsJpeg2(jpeg);
    }
    SwfShapeBuilder shape;
    // One bitmap pixel becomes 10 stage pixels (200 twips).
    shape.addRect(QRect(0, 0, 1600, 800), shape.addBitmapFill(bitmapId, QTransform::fromScale(200, 200)));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();

    SwfReader reader;
    const auto movie = reader.read(writer.toSwf(true));
    QVERIFY2(movie, qPrintable(reader.errorString()));
    QCOMPARE(movie->bitmaps.size(), 1);
    QCOMPARE(movie->bitmaps.begin().value().size(), QSize(8, 4));
    const QImage image = frameImage(movie, 1);
    // At 10 px to a bitmap pixel, x = 20 falls on column 2 and x = 60 on column 6. Both lie 20 px
    // from the seam at 40, where smoothing mixes the colours.
    const QColor left = image.pixelColor(20, 20);
    const QColor right = image.pixelColor(60, 20);
    // The limits are loose because JPEG does not keep colours exactly, even at quality 100; the
    // lossless row shares them.
    QVERIFY2(left.red() > 200 && left.green() > 200 && left.blue() < 60, qPrintable(left.name()));
    QVERIFY2(right.red() < 60 && right.green() < 60 && right.blue() > 200, qPrintable(right.name()));
}

// A lossless bitmap that claims 65535 x 65535 pixels in a few bytes is refused
// before anything of that size is allocated.
void TestSwfReader::refusesImplausibleBitmap()
{
    SwfWriter writer(QSize(10, 10), 12);
    QByteArray body;
    // Numbers in SWF are little-endian, so these two bytes are id 1, the key looked up below. The
    // length is explicit because of the zero byte.
    body.append("\x01\x00", 2); // id
    body.append('\x05');
    body.append("\xFF\xFF\xFF\xFF", 4);
    body.append(QByteArray("x\x9c\x03\x00\x00\x00\x00\x01", 8));
    // The tag is put together by hand, because the writer's own method takes a real picture and
    // could not claim a size that its data does not have.
    writer.rawTag(SwfTag::DefineBitsLossless2, body);
    writer.timeline().showFrame();
    SwfReader reader;
    const auto movie = reader.read(writer.toSwf(false));
    // One bad bitmap costs the movie that bitmap and a warning, but not the whole file.
    QVERIFY(movie);
    QVERIFY(movie->bitmaps.value(1).isNull());
    QVERIFY(!movie->warnings.isEmpty());
}

void TestSwfReader::matchesReferencePictures_data()
{
    SKIP_WITHOUT_TEST_MOVIES();
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("advances");
    QTest::newRow("gradient same ratios") << "shape-gradient-same-ratios.swf"
                                          << "shape-gradient-same-ratios.expected.png" << 1;
    QTest::newRow("strokes scale") << "shape-strokes-scale.swf"
                                   << "shape-strokes-scale.expected.png" << 1;
    QTest::newRow("winding rule") << "shape-winding-rule.swf"
                                  << "shape-winding-rule.expected.png" << 1;
    // The loop movie's own first frame is empty; its reference pictures were
    // taken one frame on, after the player's first step.
    for (int k = 1; k <= 4; ++k) {
        // Row k is drawn after k + 1 steps: the first picture after 2, the fourth after 5.
        QTest::newRow(qPrintable(QStringLiteral("loop frame %1").arg(k)))
            << "shape-loop-4-frames.swf" << QStringLiteral("shape-loop-4-frames.frame%1.expected.png").arg(k)
            << k + 1;
    }
}

void TestSwfReader::matchesReferencePictures()
{
    QFETCH(QString, movie);
    QFETCH(QString, expected);
    QFETCH(int, advances);
    SwfReader reader;
    const auto parsed = reader.readFile(sharedMovie(movie));
    QVERIFY2(parsed, qPrintable(reader.errorString()));
    const QImage reference(sharedMovie(expected));
    QVERIFY(!reference.isNull());
    const QImage drawn = frameImage(parsed, advances);
    // The sizes are compared first, so that a mismatch is reported as such and not as 100% of the
    // pixels.
    QCOMPARE(drawn.size(), reference.size());
    // Up to 3% of the pixels may be off by more than 40 levels, since two renderers smooth edges
    // differently. In a 100 x 100 picture that is 300 pixels.
    const double share = differingShare(drawn, reference);
    // The picture has to be saved before the check, because a failing QVERIFY2 leaves the
    // function. For x.expected.png it is written to the temporary folder as x.expected.actual.png.
    if (share > 0.03)
        drawn.save(
            QDir::temp().filePath(QFileInfo(expected).completeBaseName() + QStringLiteral(".actual.png")));
    QVERIFY2(
        share <= 0.03, qPrintable(QStringLiteral("%1% of the pixels differ").arg(share * 100, 0, 'f', 2)));
}

void TestSwfReader::fitsStageShowingAll_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QRect>("stage"); // where the 100 x 50 stage lands
    QTest::newRow("same size") << QSize(100, 50) << QRect(0, 0, 100, 50);
    // The scale is the smaller of the two ratios: min(100 / 100, 150 / 50) = 1. The stage keeps
    // its 50 rows, and half of the 100 left over go above it, so it starts at 50.
    QTest::newRow("taller") << QSize(100, 150) << QRect(0, 50, 100, 50);
    // Here the height decides: min(400 / 100, 50 / 50) = 1, which leaves 300 columns, 150 on each
    // side.
    QTest::newRow("wider") << QSize(400, 50) << QRect(150, 0, 100, 50);
    QTest::newRow("double") << QSize(200, 100) << QRect(0, 0, 200, 100);
}

// The movie is fitted whole, centred, with the background colour around it.
void TestSwfReader::fitsStageShowingAll()
{
    QFETCH(QSize, target);
    QFETCH(QRect, stage);
    SwfWriter writer(QSize(100, 50), 12);
    writer.setBackgroundColor(QColor(0, 0, 255));
    SwfShapeBuilder shape;
    // The red rectangle covers the whole stage, 2000 x 1000 twips being 100 x 50 px, so red in the
    // picture marks exactly where the stage landed.
    shape.addRect(QRect(0, 0, 2000, 1000), shape.addSolidFill(QColor(255, 0, 0)));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();
    SwfReader reader;
    const auto movie = reader.read(writer.toSwf());
    QVERIFY(movie);
    const QImage image = frameImage(movie, 1, target);
    QCOMPARE(image.pixelColor(stage.center()), QColor(255, 0, 0));
    // The corners are tested one pixel inside, clear of blended edges. QRect::bottomRight is the
    // last pixel within the rectangle, (99, 49) in the first row, so (98, 48) is looked at.
    QCOMPARE(image.pixelColor(stage.topLeft() + QPoint(1, 1)), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(stage.bottomRight() - QPoint(1, 1)), QColor(255, 0, 0));
    // Bars are looked for only where the row has them, in the middle of the bar: (50, 25) for the
    // taller target, and below, (75, 25) for the wider one.
    if (stage.top() > 0)
        QCOMPARE(image.pixelColor(target.width() / 2, stage.top() / 2), QColor(0, 0, 255));
    if (stage.left() > 0)
        QCOMPARE(image.pixelColor(stage.left() / 2, target.height() / 2), QColor(0, 0, 255));
}

// Edges shared by two fills, a fill on the left side only, and a hole: each fill
// style gets exactly its own area.
void TestSwfReader::drawsFillSidesAndHoles()
{
    SwfWriter writer(QSize(60, 20), 12);
    writer.setBackgroundColor(Qt::white);
    SwfShapeBuilder shape;
    // The returned indices are used as fill styles for the edges; 0 stands for no fill on that
    // side.
    const int red = shape.addSolidFill(QColor(255, 0, 0));
    const int green = shape.addSolidFill(QColor(0, 255, 0));
    // Left square red, right square green, the middle edge shared by both.
    shape.setStyles(0, red, 0);
    // The first two styles are the fills left and right of the direction of travel. With y
    // pointing down, this square is walked clockwise, so its inside lies on the right.
    shape.moveTo(QPoint(0, 0));
    shape.lineTo(QPoint(400, 0));
    // The shared edge runs downwards from (400, 0), so the green square lies to its left and the
    // red one to its right. It is drawn once and has to serve both outlines.
    shape.setStyles(green, red, 0);
    shape.lineTo(QPoint(400, 400));
    // The left fill has to be cleared again, or the bottom and left edges of the red square would
    // also count as borders of the green area.
    shape.setStyles(0, red, 0);
    shape.lineTo(QPoint(0, 400));
    shape.lineTo(QPoint(0, 0));
    // The rest of the green square, walked anticlockwise: green on the left side.
    shape.setStyles(green, 0, 0);
    // These three edges run from (400, 400) to (400, 0) and do not close by themselves. The
    // missing side is the shared edge drawn earlier, so the renderer has to join edges of the same
    // fill from separate strokes.
    shape.moveTo(QPoint(400, 400));
    shape.lineTo(QPoint(800, 400));
    shape.lineTo(QPoint(800, 0));
    shape.lineTo(QPoint(400, 0));
    // A red square with a square hole.
    shape.addRect(QRect(840, 0, 360, 400), red);
    // The hole is walked clockwise too, so its inside lies on the right and gets no fill, while
    // the red around it lies on the left.
    shape.setStyles(red, 0, 0);
    shape.moveTo(QPoint(940, 100));
    shape.lineTo(QPoint(1100, 100));
    shape.lineTo(QPoint(1100, 300));
    shape.lineTo(QPoint(940, 300));
    shape.lineTo(QPoint(940, 100));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();
    SwfReader reader;
    const auto movie = reader.read(writer.toSwf());
    QVERIFY(movie);
    const QImage image = frameImage(movie, 1);
    QCOMPARE(image.pixelColor(10, 10), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(30, 10), QColor(0, 255, 0));
    // The outer square spans 42 to 60 px across and the hole 47 to 55 across and 5 to 15 down. So
    // (44, 2) lies in the red border, and (51, 10) below is the middle of the hole, where the
    // white background must show.
    QCOMPARE(image.pixelColor(44, 2), QColor(255, 0, 0));
    QCOMPARE(image.pixelColor(51, 10), QColor(Qt::white));
}

// Expands to a main function that sets up the Qt application object and runs the slots. The moc
// output is included after it because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(TestSwfReader)
#include "test_swfreader.moc"
