/*
 * Turns one picture into one GIF file: collects its colours, has MedianCut fit them to a table,
 * then streams the screen header, an optional transparency block and the pixel rows through giflib
 * in the order the format demands. One visibility test serves both the table and the rows, so a
 * clear pixel neither takes up a colour nor is matched to one. A failure returns false with a
 * message in the caller's string.
 */
#include "gifwriter.h"

#include "mediancut.h"

#include <QFile>

#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <unordered_map>
#include <vector>

bool GifWriter::write(const QImage &source, const QString &path, Transparency transparency, QString *error)
{
    // Straight alpha, so that a partly covered pixel gives its real colour and not a
    // premultiplied, darker one.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const bool keyed = transparency == Transparency::Keyed;
    const int width = image.width();
    const int height = image.height();

    auto visible = [keyed](QRgb p) { return !keyed || qAlpha(p) >= 128; };

    QList<QRgb> opaque;
    opaque.reserve(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (visible(line[x]))
                opaque.append(line[x]);
    }
    const QList<QRgb> colours = MedianCut::palette(opaque, keyed ? 255 : 256);
    const int transparentIndex = int(colours.size());
    const int used = int(colours.size()) + (keyed ? 1 : 0);
    // giflib takes only power-of-two tables. With five keyed colours the clear index is 5, six
    // entries are used, and the table grows to 8 with black padding.
    int tableSize = 2;
    while (tableSize < used)
        tableSize *= 2;

    std::vector<GifColorType> table(size_t(tableSize), GifColorType {0, 0, 0});
    for (int i = 0; i < colours.size(); ++i)
        table[size_t(i)] = GifColorType {
            GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])), GifByteType(qBlue(colours[i]))};

    // giflib's file-name opener makes files only their owner can read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        *error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    int status = 0;
    GifFileType *gif = EGifOpenFileHandle(fd, &status);
    if (!gif) {
        ::close(fd);
        *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(GifErrorString(status)));
        return false;
    }
    // The message is built before the close, because closing frees gif. The close also shuts fd,
    // so nothing else has to.
    auto fail = [&]() {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(GifErrorString(gif->Error)));
        EGifCloseFile(gif, &status);
        return false;
    };

    // Transparency needs version 89a, and the version is written with the screen descriptor, so it
    // must be set first.
    EGifSetGifVersion(gif, keyed);
    ColorMapObject *map = GifMakeMapObject(tableSize, table.data());
    const int screen = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    if (screen == GIF_ERROR)
        return fail();

    // The control block applies to the image after it, so it has to precede the image descriptor.
    if (keyed) {
        GraphicsControlBlock control;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType block[4];
        const size_t length = EGifGCBToExtension(&control, block);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_ERROR)
            return fail();
    }

    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
        return fail();

    std::unordered_map<QRgb, GifByteType> lookup;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            if (!visible(p)) {
                row[size_t(x)] = GifPixelType(transparentIndex);
                continue;
            }
            // Each distinct colour searches the table once and is then looked up.
            const QRgb key = p & 0xffffffu;
            auto it = lookup.find(key);
            if (it == lookup.end())
                it = lookup.emplace(key, GifByteType(MedianCut::nearest(colours, key))).first;
            row[size_t(x)] = it->second;
        }
        if (EGifPutLine(gif, row.data(), width) == GIF_ERROR)
            return fail();
    }

    // Closing writes the trailer and flushes, so a write error may show only here.
    if (EGifCloseFile(gif, &status) == GIF_ERROR) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(GifErrorString(status)));
        return false;
    }
    return true;
}
