#pragma once

#include "movie/swftypes.h"

#include <QByteArray>
#include <QImage>

// Decodes the bitmap tags into images: JPEG (and the PNG or GIF that later
// versions allow in the same tags) through Qt's image readers, the lossless
// formats from their zlib data by hand. Sizes are checked against the bytes the
// tag holds before anything large is allocated, and the reader learns a
// bitmap's size from its header alone, without decoding it.
class SwfBitmapDecoder
{
public:
    // A bitmap tag's body after the id, kept for decoding later; its size is
    // empty when the header is damaged or implausible for the bytes there are.
    static SwfBitmap jpeg(const QByteArray &data, const QByteArray &tables = {}); // DefineBits, JPEG2
    static SwfBitmap jpegWithAlpha(const QByteArray &image, const QByteArray &alpha); // DefineBitsJPEG3
    static SwfBitmap lossless(const QByteArray &body, bool withAlpha); // DefineBitsLossless, Lossless2

    static QImage decode(const SwfBitmap &bitmap);

    // DefineBits (with the movie's JPEGTables), DefineBitsJPEG2.
    static QImage decodeJpeg(const QByteArray &data, const QByteArray &tables = {});
    // DefineBitsJPEG3: the image followed by zlib-compressed alpha, one byte a pixel.
    static QImage decodeJpegWithAlpha(const QByteArray &image, const QByteArray &alpha);
    // DefineBitsLossless (withAlpha false) and DefineBitsLossless2; body after the id.
    static QImage decodeLossless(const QByteArray &body, bool withAlpha);

    static constexpr qint64 maxPixels = 16 * 1024 * 1024;
};
