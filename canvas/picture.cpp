#include "canvas/picture.h"

#include "app/filereason.h"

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

QImage load(const QString &path, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    const QString missing = App::missingFileReason(QFileInfo(path));
    if (!missing.isEmpty())
        return refuse(missing);
    auto tooLarge = [](QSize size) {
        return size.width() > maxSide || size.height() > maxSide
            || qint64(size.width()) * size.height() > maxPixels;
    };
    auto refuseSize = [&refuse](QSize size) {
        return refuse(
            QStringLiteral("рисунок слишком велик (%1 × %2 точек)").arg(size.width()).arg(size.height()));
    };
    QImageReader reader(path);
    // The header's size spares the decode of most large pictures; but some
    // formats give none, and an icon's directory may name a small picture
    // while holding a large one, so what the decode made is measured as well.
    if (tooLarge(reader.size()))
        return refuseSize(reader.size());
    QImage image = reader.read();
    if (tooLarge(image.size()))
        return refuseSize(image.size());
    if (image.isNull()) {
        switch (reader.error()) {
        case QImageReader::UnsupportedFormatError:
        case QImageReader::InvalidDataError:
            return refuse(QStringLiteral("это не рисунок известного вида"));
        case QImageReader::DeviceError:
            return refuse(QStringLiteral("не удалось прочитать файл"));
        default:
            return refuse(reader.errorString());
        }
    }
    return image.convertToFormat(
        isOpaque(image) ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace picture
