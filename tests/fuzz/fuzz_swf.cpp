// libFuzzer target: any bytes as an SWF file. Parsed, played for a bounded
// number of frames with clicks on the stage, and drawn small.
#include "movie/swfplayer.h"
#include "movie/swfreader.h"
#include "movie/swfrenderer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_swf";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    SwfReader reader;
    const auto movie = reader.read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!movie)
        return 0;
    SwfPlayer player(movie);
    SwfRenderer renderer(player);
    const QSizeF stage = movie->stageSize();
    for (int frame = 0; frame < 16; ++frame) {
        player.advance();
        if (frame % 6 == 1)
            player.click(QPointF(stage.width() / 2, stage.height() / 2));
        if (frame == 0 || frame == 15)
            renderer.renderImage(QSize(48, 36));
    }
    player.takeCommands();
    return 0;
}
