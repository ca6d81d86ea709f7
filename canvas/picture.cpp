/*
 * Decodes a picture file and settles its format by the actual pixels: load checks the path, reads
 * the image, then lets isOpaque choose between the two target formats.
 */
#include "canvas/picture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace picture {

namespace {
// A GIF with a transparent colour that no pixel uses is opaque all the same.
bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    // One fixed layout lets the loop read a pixel as a QRgb, whatever format the reader delivered.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}
} // namespace

// On failure the result is a null image, with the reason in error if the caller passed one.
QImage load(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (error)
            *error = QCoreApplication::translate("picture", "файл не найден");
        return {};
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return image.convertToFormat(
        isOpaque(image) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace picture
