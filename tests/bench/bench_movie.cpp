// The movie player's costs: parsing each shipped movie, playing a frame, and
// drawing one frame at the movie's own size.
#include "movie/swfplayer.h"
#include "movie/swfreader.h"
#include "movie/swfrenderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Reads from the source tree, whose path is compiled in, so the benchmark does not depend on the
// current directory.
QByteArray shipped(const char *name)
{
    QFile file(QStringLiteral(TELVORA_SOURCE_DIR "/resources/source/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void parseMovie(benchmark::State &state, const char *name)
{
    const QByteArray data = shipped(name);
    for (auto _ : state) {
        // A new reader for each pass, so nothing is carried over from the parse before.
        SwfReader reader;
        auto movie = reader.read(data);
        benchmark::DoNotOptimize(movie);
        if (!movie)
            state.SkipWithError("the movie does not parse");
    }
    // Turns the time into a rate: 1000 passes over a 50,000-byte movie count as 50 million bytes.
    state.SetBytesProcessed(state.iterations() * data.size());
}

// One frame drawn in the middle of the movie, where most of it is on the stage.
void renderFrame(benchmark::State &state, const char *name)
{
    SwfReader reader;
    const auto movie = reader.read(shipped(name));
    if (!movie) {
        state.SkipWithError("the movie does not parse");
        return;
    }
    // Playing up to the frame is left out of the timing: a movie of 60 frames is advanced 58 times
    // here, one of two frames not at all.
    SwfPlayer player(movie);
    for (int i = 0; i < movie->frameCount() - 2; ++i)
        player.advance();
    SwfRenderer renderer(player);
    // One image serves all passes and is not cleared between them, so neither allocation nor
    // filling is timed.
    QImage image(movie->stageSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(image.rect()));
        // Ends the painting inside the timed pass; ClobberMemory then makes the compiler treat the
        // pixels as used.
        painter.end();
        benchmark::ClobberMemory();
    }
}

// Playing the whole movie once, actions and display list, without drawing.
void playMovie(benchmark::State &state, const char *name)
{
    SwfReader reader;
    const auto movie = reader.read(shipped(name));
    if (!movie) {
        state.SkipWithError("the movie does not parse");
        return;
    }
    for (auto _ : state) {
        // Built anew so that each pass plays from the start; its construction is part of the
        // figure.
        SwfPlayer player(movie);
        for (int i = 0; i < movie->frameCount(); ++i)
            player.advance();
        benchmark::DoNotOptimize(player.currentFrame());
    }
    // Items are frames: 200 passes of a 60-frame movie count as 12,000.
    state.SetItemsProcessed(state.iterations() * movie->frameCount());
}

} // namespace

// The second argument only names the row, as in parseMovie/house; the third is passed on as the
// file name.
BENCHMARK_CAPTURE(parseMovie, house, "house.swf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseMovie, material, "Material.swf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(renderFrame, house, "house.swf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderFrame, material, "Material.swf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playMovie, house, "house.swf")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playMovie, material, "Material.swf")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
