/*
 * Turns the bodies of bitmap tags into images in two stages. The first stage stores the bytes in a
 * SwfBitmap and works out the size from the header; the second, decode(), makes the pixels when
 * they are wanted. Both stages go through the same helpers, joinedJpeg() and plausibleSize() for
 * JPEG and losslessLayout() for zlib data, so a size accepted early is judged by the same rules
 * later. A picture that cannot be decoded comes back as a null image.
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
    // Tables FF D8 ... FF D9 joined to data FF D8 ... FF D9 hold one FF D9 FF D8 at the seam. Left
    // in, it would end the stream before the picture.
    QByteArray out = data;
    out.replace(marker, QByteArray());
    return out;
}

// The size an image's header gives, if it is one worth decoding.
QSize plausibleSize(QImageReader &reader, qsizetype bytes)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // Multiplied in 64 bits, because two int sides could overflow.
    const qint64 pixels = qint64(size.width()) * size.height();
    // Images compress well, but not without bound.
    const qint64 plausible = qMax<qint64>(512 * 512, qint64(bytes) * 1024);
    // A 100-byte file may claim up to 262144 pixels (512 by 512), a 1000-byte file up to 1024000,
    // and none more than maxPixels.
    if (pixels > SwfBitmapDecoder::maxPixels || pixels > plausible)
        return {};
    return size;
}

QSize imageSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return plausibleSize(reader, bytes.size());
}

// Checks the header before read(), so a few bytes that claim a huge picture cause no large
// allocation. The result is converted to one premultiplied format whatever the source held.
QImage readImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (plausibleSize(reader, bytes.size()).isEmpty())
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray joinedJpeg(const QByteArray &data, const QByteArray &tables)
{
    // Tables go in front only of data that starts as a JPEG; a PNG or GIF would no longer be
    // recognised behind them.
    if (!tables.isEmpty() && data.startsWith("\xFF\xD8"))
        return cleanJpeg(tables + data);
    return cleanJpeg(data);
}

// Where the pixels of a lossless bitmap lie and how many bytes they inflate to.
struct LosslessLayout
{
    int format = 0;
    int width = 0;
    int height = 0;
    int tableSize = 0;
    // The format byte and two 16-bit sides come before the zlib data; format 3 adds one byte for
    // its table size.
    qsizetype offset = 5;
    qsizetype rowBytes = 0;
    qsizetype tableBytes = 0;
    qsizetype expected = 0;
    bool valid = false;
};

// Works out the inflated size without inflating. Each early return leaves valid false, so callers
// must test it before they use the other fields.
LosslessLayout losslessLayout(const QByteArray &body, bool withAlpha)
{
    LosslessLayout l;
    if (body.size() < 5)
        return l;
    const uchar *p = reinterpret_cast<const uchar *>(body.constData());
    l.format = p[0];
    l.width = p[1] | (p[2] << 8);
    l.height = p[3] | (p[4] << 8);
    if (l.width == 0 || l.height == 0 || qint64(l.width) * l.height > SwfBitmapDecoder::maxPixels)
        return l;
    switch (l.format) {
    case 3:
        if (body.size() < 6)
            return l;
        // The byte holds the size less one: 255 means 256 entries.
        l.tableSize = p[5] + 1;
        l.offset = 6;
        // One byte a pixel, with rows padded to a multiple of four: width 5 takes 8 bytes.
        l.rowBytes = (l.width + 3) & ~3;
        break;
    case 4:
        if (withAlpha)
            return l;
        // Two bytes a pixel, padded likewise: width 3 gives 6, rounded up to 8.
        l.rowBytes = (qsizetype(l.width) * 2 + 3) & ~qsizetype(3);
        break;
    case 5:
        l.rowBytes = qsizetype(l.width) * 4;
        break;
    default:
        return l;
    }
    l.tableBytes = qsizetype(l.tableSize) * (withAlpha ? 4 : 3);
    l.expected = l.tableBytes + l.rowBytes * l.height;
    l.valid = l.expected <= swfzlib::plausibleLimit(body.size() - l.offset);
    return l;
}

} // namespace

SwfBitmap SwfBitmapDecoder::jpeg(const QByteArray &data, const QByteArray &tables)
{
    SwfBitmap bitmap;
    bitmap.format = SwfBitmap::Format::Jpeg;
    bitmap.data = joinedJpeg(data, tables);
    bitmap.pixels = imageSize(bitmap.data);
    return bitmap;
}

// Keeps the image as it came and cleans a copy just to read its size; decodeJpegWithAlpha() cleans
// again when it decodes.
SwfBitmap SwfBitmapDecoder::jpegWithAlpha(const QByteArray &image, const QByteArray &alpha)
{
    SwfBitmap bitmap;
    bitmap.format = SwfBitmap::Format::JpegWithAlpha;
    bitmap.data = image;
    bitmap.alpha = alpha;
    bitmap.pixels = imageSize(cleanJpeg(image));
    return bitmap;
}

SwfBitmap SwfBitmapDecoder::lossless(const QByteArray &body, bool withAlpha)
{
    SwfBitmap bitmap;
    bitmap.format = withAlpha ? SwfBitmap::Format::LosslessWithAlpha : SwfBitmap::Format::Lossless;
    bitmap.data = body;
    const LosslessLayout layout = losslessLayout(body, withAlpha);
    if (layout.valid)
        bitmap.pixels = QSize(layout.width, layout.height);
    return bitmap;
}

QImage SwfBitmapDecoder::decode(const SwfBitmap &bitmap)
{
    if (bitmap.isNull())
        return {};
    switch (bitmap.format) {
    case SwfBitmap::Format::Jpeg:
        // Already joined with its tables and cleaned by jpeg().
        return readImage(bitmap.data);
    case SwfBitmap::Format::JpegWithAlpha:
        return decodeJpegWithAlpha(bitmap.data, bitmap.alpha);
    case SwfBitmap::Format::Lossless:
        return decodeLossless(bitmap.data, false);
    case SwfBitmap::Format::LosslessWithAlpha:
        return decodeLossless(bitmap.data, true);
    }
    return {};
}

QImage SwfBitmapDecoder::decodeJpeg(const QByteArray &data, const QByteArray &tables)
{
    return readImage(joinedJpeg(data, tables));
}

QImage SwfBitmapDecoder::decodeJpegWithAlpha(const QByteArray &imageData, const QByteArray &alpha)
{
    QImage image = decodeJpeg(imageData);
    if (image.isNull() || alpha.isEmpty())
        return image;
    const qsizetype pixels = qsizetype(image.width()) * image.height();
    const QByteArray values = swfzlib::inflate(alpha.constData(), alpha.size(), pixels);
    // Too few alpha values for the picture: it is returned as decoded, without them.
    if (values.size() < pixels)
        return image;
    // In this format the alpha can be replaced without touching the colours; the conversion at the
    // end multiplies them by it.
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
    const LosslessLayout layout = losslessLayout(body, withAlpha);
    if (!layout.valid)
        return {};
    const int format = layout.format;
    const int width = layout.width;
    const int height = layout.height;
    const int tableSize = layout.tableSize;
    const qsizetype rowBytes = layout.rowBytes;
    const qsizetype tableBytes = layout.tableBytes;
    const qsizetype expected = layout.expected;
    const int entrySize = withAlpha ? 4 : 3;
    const qsizetype offset = layout.offset;
    const qsizetype compressed = body.size() - offset;
    QByteArray data = swfzlib::inflate(body.constData() + offset, compressed, expected);
    // Without a complete colour table no pixel can be looked up, so this fails, while missing rows
    // do not.
    if (data.size() < tableBytes)
        return {};
    // A short stream leaves the rest of the picture transparent rather than failing.
    data.append(QByteArray(expected - data.size(), '\0'));
    const uchar *d = reinterpret_cast<const uchar *>(data.constData());

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // The image format needs each colour to be no larger than the alpha: alpha 100 with red 200
    // gives red 100.
    auto premultipliedPixel = [](int a, int r, int g, int b) {
        // Stored premultiplied; a damaged file may break that promise.
        return qRgba(qMin(r, a), qMin(g, a), qMin(b, a), a);
    };
    QList<QRgb> table;
    if (format == 3) {
        table.reserve(tableSize);
        for (int i = 0; i < tableSize; ++i) {
            const uchar *e = d + qsizetype(i) * entrySize;
            // Table entries hold alpha last, unlike the 32-bit pixels below, which hold it first.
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
                // An index beyond the table gives a transparent pixel instead of a read outside
                // it.
                line[x] = index < table.size() ? table[index] : qRgba(0, 0, 0, 0);
                break;
            }
            case 4: {
                // High byte first, unlike the little-endian sides in the header.
                const int v = (row[x * 2] << 8) | row[x * 2 + 1];
                const int r = (v >> 10) & 0x1F;
                const int g = (v >> 5) & 0x1F;
                const int b = v & 0x1F;
                // The top bits are repeated at the bottom, so that full strength stays full: 31
                // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
                line[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
                break;
            }
            default: {
                const uchar *e = row + qsizetype(x) * 4;
                line[x] = withAlpha ? premultipliedPixel(e[0], e[1], e[2], e[3]) : qRgb(e[1], e[2], e[3]);
                break;
            }
            }
        }
    }
    return image;
}
