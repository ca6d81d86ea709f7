#pragma once

#include <QByteArray>
#include <QImage>

// Decodes the bitmap tags into images: JPEG (and the PNG or GIF that later
// versions allow in the same tags) through Qt's image readers, the lossless
// formats from their zlib data by hand. Sizes are checked against the bytes the
// tag holds before anything large is allocated.
class SwfBitmapDecoder
{
public:
    // DefineBits (with the movie's JPEGTables), DefineBitsJPEG2.
    static QImage decodeJpeg(const QByteArray &data, const QByteArray &tables = {});
    // DefineBitsJPEG3: the image followed by zlib-compressed alpha, one byte a pixel.
    static QImage decodeJpegWithAlpha(const QByteArray &image, const QByteArray &alpha);
    // DefineBitsLossless (withAlpha false) and DefineBitsLossless2; body after the id.
    static QImage decodeLossless(const QByteArray &body, bool withAlpha);

    static constexpr qint64 maxPixels = 16 * 1024 * 1024;
};
