/*
 * Turns the body of a bitmap tag into a premultiplied ARGB image, or a null image when the data
 * cannot be used. JPEG data is joined with its tables if needed, stripped of stray marker pairs
 * and given to QImageReader, with a separate alpha plane merged in afterwards. Lossless data is
 * inflated in one go and unpacked row by row. Both ways compare the claimed size with the bytes at
 * hand before decoding.
 */
#include "movie/swfbitmapdecoder.h"

#include "movie/swfzlib.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Early SWF writers put an extra end-and-start marker pair in front of the image,
// and JPEGTables joined to DefineBits leave one in the middle: remove them all.
QByteArray cleanJpeg(const QByteArray &data)
{
    static const QByteArray marker("\xFF\xD9\xFF\xD8", 4);
    if (data.indexOf(marker) < 0)
        return data;
    QByteArray out = data;
    out.replace(marker, QByteArray());
    return out;
}

// Asks the reader for the size from the header first, so that an oversized picture is refused
// before its pixels are decoded. A format that cannot tell its size this way is refused too.
QImage readImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    // Images compress well, but not without bound.
    const qint64 plausible = qMax<qint64>(512 * 512, qint64(bytes.size()) * 1024);
    // A tag of 1000 bytes may claim up to 1,024,000 pixels. One of 100 bytes would get 102,400, so
    // the floor of 512 x 512 = 262,144 applies instead.
    if (pixels > SwfBitmapDecoder::maxPixels || pixels > plausible)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage SwfBitmapDecoder::decodeJpeg(const QByteArray &data, const QByteArray &tables)
{
    // Tables are put in front just when the data opens with the JPEG start marker. PNG or GIF
    // data, or an empty table set, goes on alone.
    if (!tables.isEmpty() && data.startsWith("\xFF\xD8"))
        return readImage(cleanJpeg(tables + data));
    return readImage(cleanJpeg(data));
}

QImage SwfBitmapDecoder::decodeJpegWithAlpha(const QByteArray &imageData, const QByteArray &alpha)
{
    QImage image = decodeJpeg(imageData);
    if (image.isNull() || alpha.isEmpty())
        return image;
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    const QByteArray values = swfzlib::inflate(alpha.constData(), alpha.size(), pixels);
    // With too few alpha bytes the picture is returned as decoded rather than with part of its
    // alpha.
    if (values.size() < pixels)
        return image;
    // Alpha is replaced while the colours are not premultiplied; the last conversion then
    // multiplies them by the new alpha. The alpha bytes run on from row to row without padding, so
    // one pointer serves the whole image.
    image = image.convertToFormat(QImage::Format_ARGB32);
    const uchar *a = reinterpret_cast<const uchar *>(values.constData());
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), *a++);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage SwfBitmapDecoder::decodeLossless(const QByteArray &body, bool withAlpha)
{
    if (body.size() < 5)
        return {};
    const uchar *p = reinterpret_cast<const uchar *>(body.constData());
    const int format = p[0];
    // Sizes are little-endian: bytes 0x40 0x01 give 0x140 = 320.
    const int width = p[1] | (p[2] << 8);
    const int height = p[3] | (p[4] << 8);
    if (width == 0 || height == 0 || qint64(width) * height > maxPixels)
        return {};
    qsizetype offset = 5;
    int tableSize = 0;
    qsizetype rowBytes = 0;
    switch (format) {
    case 3:
        if (body.size() < 6)
            return {};
        // The byte holds the table size less one, so 255 means 256 colours.
        tableSize = p[5] + 1;
        offset = 6;
        // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes here, and a
        // width of 3 at two bytes a pixel takes 8 in format 4.
        rowBytes = (width + 3) & ~3;
        break;
    case 4:
        if (withAlpha)
            return {};
        rowBytes = (qsizetype(width) * 2 + 3) & ~qsizetype(3);
        break;
    case 5:
        rowBytes = qsizetype(width) * 4;
        break;
    default:
        return {};
    }
    const int entrySize = withAlpha ? 4 : 3;
    const qsizetype tableBytes = qsizetype(tableSize) * entrySize;
    const qsizetype expected = tableBytes + rowBytes * height;
    const qsizetype compressed = body.size() - offset;
    if (expected > swfzlib::plausibleLimit(compressed))
        return {};
    QByteArray data = swfzlib::inflate(body.constData() + offset, compressed, expected);
    // Without a whole colour table no index could be looked up, so this counts as failure, unlike
    // missing rows.
    if (data.size() < tableBytes)
        return {};
    // A short stream leaves the rest of the picture transparent rather than failing.
    data.append(QByteArray(expected - data.size(), '\0'));
    const uchar *d = reinterpret_cast<const uchar *>(data.constData());

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Premultiplied colours may not exceed their alpha: with alpha 100, a red of 120 is cut to
    // 100.
    auto premultipliedPixel = [](int a, int r, int g, int b) {
        // Stored premultiplied; a damaged file may break that promise.
        return qRgba(qMin(r, a), qMin(g, a), qMin(b, a), a);
    };
    QList<QRgb> table;
    if (format == 3) {
        table.reserve(tableSize);
        for (int i = 0; i < tableSize; ++i) {
            const uchar *e = d + qsizetype(i) * entrySize;
            table.append(withAlpha ? premultipliedPixel(e[3], e[0], e[1], e[2]) : qRgb(e[0], e[1], e[2]));
        }
    }
    const uchar *rows = d + tableBytes;
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *row = rows + rowBytes * y;
        for (int x = 0; x < width; ++x) {
            switch (format) {
            case 3: {
                const int index = row[x];
                line[x] = index < table.size() ? table[index] : qRgba(0, 0, 0, 0);
                break;
            }
            case 4: {
                const int v = (row[x * 2] << 8) | row[x * 2 + 1];
                const int r = (v >> 10) & 0x1F;
                const int g = (v >> 5) & 0x1F;
                const int b = v & 0x1F;
                // Widens five bits to eight by repeating the top bits below, so 31 becomes 255 and
                // 16 becomes 132, and full white stays full white.
                line[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
                break;
            }
            default: {
                const uchar *e = row + qsizetype(x) * 4;
                // Alpha comes first in these pixels, while the colour table above keeps it last.
                // Without alpha the first byte is skipped.
                line[x] = withAlpha ? premultipliedPixel(e[0], e[1], e[2], e[3]) : qRgb(e[1], e[2], e[3]);
                break;
            }
            }
        }
    }
    return image;
}
