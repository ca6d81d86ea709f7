#pragma once

#include <QImage>
#include <QString>

// Reads a picture file for a picture control. Only a regular file is opened
// (never a folder, a device or a pipe), and the result is in a format that the
// canvas blits fast: opaque pictures without an alpha channel. A picture
// larger than any material could be is not decoded at all: it is refused as
// unreadable, with the reason in the interface's language.
namespace picture {

constexpr int maxSide = 4096; // pixels
constexpr qint64 maxPixels = 4 * 1024 * 1024;

QImage load(const QString &path, QString *error = nullptr);

} // namespace picture
