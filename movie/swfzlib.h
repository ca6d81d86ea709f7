#pragma once

#include <QByteArray>

// zlib inflation with a ceiling: compressed data inside an SWF says how large it
// becomes, and a damaged file may say anything, so the output never grows past
// the limit the caller derives from the file itself.
namespace swfzlib {

// Inflates up to limit bytes. complete is set when the stream ended properly.
QByteArray inflate(const char *data, qsizetype size, qsizetype limit, bool *complete = nullptr);

// Deflate's best ratio is a little over 1000:1; a stream can't honestly expand more.
inline qsizetype plausibleLimit(qsizetype compressedSize)
{
    return compressedSize * 1040 + 4096;
}

QByteArray deflate(const QByteArray &data);

} // namespace swfzlib
