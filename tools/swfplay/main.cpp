// swfplay [--frames N] [--png FILE [--frame K] [--size WxH]] MOVIE
//
// Plays MOVIE headless for N frames (default: ten seconds' worth), as fast as it
// can, printing "FSCommand<TAB>command<TAB>arguments" for every command the
// movie sends; with --png it writes frame K (default 1) drawn at the movie's
// size, or fitted into WxH. Exits 2 when the movie cannot be parsed.

#include "movie/swfplayer.h"
#include "movie/swfreader.h"
#include "movie/swfrenderer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdio>

namespace {

// Prints the commands handed over by takeCommands(), one line each, in the order they come. main()
// calls this after each advance() up to the frame limit, so a frame's commands appear before those
// of the next.
void printCommands(SwfPlayer &player)
{
    for (const SwfCommand &c : player.takeCommands()) {
        std::printf("FSCommand\t%s\t%s\n", qPrintable(c.command), qPrintable(c.arguments));
        // Standard output is block-buffered when it goes to a pipe or file; flushing per line lets
        // a reading program see each command at once.
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Plain image rendering: no display, no platform plugin.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("swfplay"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays an SWF movie headless and prints the commands it sends."));
    parser.addHelpOption();
    const QCommandLineOption framesOption(
        QStringLiteral("frames"), QStringLiteral("Frames to play."), QStringLiteral("N"));
    const QCommandLineOption pngOption(
        QStringLiteral("png"), QStringLiteral("Write a frame to a PNG file."), QStringLiteral("FILE"));
    const QCommandLineOption frameOption(QStringLiteral("frame"),
        QStringLiteral("The frame to write (from 1)."), QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Picture size, the movie fitted in."), QStringLiteral("WxH"));
    const QCommandLineOption infoOption(
        QStringLiteral("info"), QStringLiteral("Describe the movie on standard error."));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"), QStringLiteral("Print the movie's trace output on standard error."));
    parser.addOptions({framesOption, pngOption, frameOption, sizeOption, infoOption, traceOption});
    parser.addPositionalArgument(QStringLiteral("movie"), QStringLiteral("The SWF file."));
    // Exits the process itself on --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // Counts positional arguments only; option values such as the N of --frames are not among
    // them.
    if (args.size() != 1) {
        std::fprintf(stderr, "swfplay: exactly one movie expected\n");
        return 1;
    }
    SwfReader reader;
    const std::shared_ptr<const SwfMovie> movie = reader.readFile(args.first());
    if (!movie) {
        std::fprintf(stderr, "swfplay: %s\n", qPrintable(reader.errorString()));
        return 2;
    }

    // The description goes to standard error, which keeps standard output to FSCommand lines. It
    // does not end the run: the movie is still played afterwards.
    if (parser.isSet(infoOption)) {
        std::fprintf(stderr, "version %d, %s, stage %gx%g px, %g fps, %d frames (header: %d)\n",
            movie->version, movie->compressed ? "compressed" : "plain", movie->stageSize().width(),
            movie->stageSize().height(), double(movie->frameRate), movie->frameCount(),
            movie->declaredFrameCount);
        std::fprintf(stderr, "%d shapes, %d sprites, %d buttons, %d bitmaps\n", int(movie->shapes.size()),
            int(movie->sprites.size()), int(movie->buttons.size()), int(movie->bitmaps.size()));
        for (auto it = movie->bitmaps.constBegin(); it != movie->bitmaps.constEnd(); ++it)
            std::fprintf(stderr, "bitmap %d: %dx%d\n", it.key(), it.value().size().width(),
                it.value().size().height());
        for (auto it = movie->shapes.constBegin(); it != movie->shapes.constEnd(); ++it) {
            const QRectF b = it.value().bounds;
            std::fprintf(stderr, "shape %d: %g,%g %gx%g twips, %d edges\n", it.key(), b.x(), b.y(), b.width(),
                b.height(), it.value().edgeCount);
        }
        for (const QString &warning : movie->warnings)
            std::fprintf(stderr, "warning: %s\n", qPrintable(warning));
        // A note only; the movie is played here all the same.
        if (!movie->isPlayable())
            std::fprintf(stderr, "the movie control would refuse this movie\n");
    }

    // A missing or near-zero frame rate falls back to 12, giving 120 frames by default; 12.5 fps
    // gives 125.
    const double rate = movie->frameRate > 0.01f ? movie->frameRate : 12.0;
    int frames = int(std::ceil(10 * rate));
    // toInt() yields 0 for text that is no number, and then no frame is played unless --png asks
    // for one.
    if (parser.isSet(framesOption))
        frames = parser.value(framesOption).toInt();
    const bool wantPng = parser.isSet(pngOption);
    // Frames count from 1, so 0, a negative number or unreadable text all mean the first frame.
    const int pngFrame = qMax(1, parser.value(frameOption).toInt());
    QSize size = movie->stageSize().toSize();
    if (parser.isSet(sizeOption)) {
        // "640x480" splits into two parts and replaces the stage size; a value without exactly two
        // parts is ignored.
        const QStringList wh = parser.value(sizeOption).split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    // Each side is held within 1 to 8192, for the stage size as well: 10000x0 becomes 8192x1.
    size = size.boundedTo(QSize(8192, 8192)).expandedTo(QSize(1, 1));

    SwfPlayer player(movie);
    SwfRenderer renderer(player);
    // Playing continues past --frames when the picture lies further on. With --frames 5 --frame 20
    // there are 20 advances: commands of the first 5 are printed, those of the other 15 are taken
    // and dropped.
    const int total = qMax(frames, wantPng ? pngFrame : 0);
    for (int i = 1; i <= total; ++i) {
        // Comes first in the loop, so the picture for K is drawn after K advances. K counts frames
        // played, not positions on the timeline, which the movie's own actions may change.
        player.advance();
        if (parser.isSet(traceOption)) {
            for (const QString &line : player.takeTraces())
                std::fprintf(stderr, "trace: %s\n", qPrintable(line));
        }
        if (i <= frames)
            printCommands(player);
        else
            player.takeCommands();
        // The loop goes on after the picture is written, so commands of later frames are still
        // printed; only a failed write ends the run early.
        if (wantPng && i == pngFrame) {
            const QImage image = renderer.renderImage(size);
            // Naming the format makes the file a PNG whatever extension FILE has.
            if (!image.save(parser.value(pngOption), "PNG")) {
                std::fprintf(stderr, "swfplay: cannot write %s\n", qPrintable(parser.value(pngOption)));
                return 1;
            }
        }
    }
    return 0;
}
