#pragma once

#include <QImage>
#include <QString>

// Writes a picture as a single-frame GIF through giflib, which Qt cannot do
// itself. The colour table holds the picture's own colours (reduced by median
// cut when there are more than fit), so flat areas keep their exact colour.
class GifWriter
{
public:
    enum class Transparency {
        // No transparent colour: every pixel is drawn as it is.
        None,
        // The table carries one transparent colour, used by the pixels that are
        // less than half covered (possibly none).
        Keyed,
    };

    static bool write(const QImage &image, const QString &path, Transparency transparency, QString *error);
};
