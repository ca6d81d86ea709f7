#pragma once

#include <QImage>
#include <QString>

// Reads a picture file for a picture control. Only a regular file is opened
// (never a folder, a device or a pipe), and the result is in a format that the
// canvas blits fast: opaque pictures without an alpha channel.
namespace picture {

QImage load(const QString &path, QString *error = nullptr);

} // namespace picture
