/*
 * Sets up pictures and painters, blends colours and reworks finished pixels. The pictures are
 * premultiplied, which texture() depends on and hardenAlpha() restores after its own work in
 * straight alpha.
 */
#include "paint.h"

#include "valuenoise.h"
#include "xorshift.h"

#include <algorithm>
#include <cmath>

namespace Paint {

QImage canvas(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The caller ends the painter, and must do so before image is handed to a function that replaces
// it.
void begin(QPainter &painter, QImage &image)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // Values outside 0 to 1 give the nearer end colour, so callers may overshoot.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
        float(a.greenF() + (b.greenF() - a.greenF()) * t), float(a.blueF() + (b.blueF() - a.blueF()) * t),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor scaled(const QColor &c, double factor)
{
    auto channel = [factor](int v) { return std::clamp(int(std::lround(v * factor)), 0, 255); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()), c.alpha());
}

void texture(QImage &image, uint32_t seed, double scale, double amount, double grain)
{
    const ValueNoise noise(seed);
    Xorshift random(seed * 2654435761u + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            // Drawn before the clear pixels are skipped, so the grain at a position does not
            // depend on the shape around it.
            const double g = random.range(-grain, grain);
            if (a == 0)
                continue;
            const double f = 1.0 + amount * noise.fractal(x / scale, y / scale, 3) + g;
            // A premultiplied channel may not exceed its alpha: 90 at alpha 100 and factor 1.2
            // would be 108 and is held at 100.
            auto ch = [&](int v) { return std::clamp(int(std::lround(v * f)), 0, a); };
            line[x] = qRgba(ch(qRed(p)), ch(qGreen(p)), ch(qBlue(p)), a);
        }
    }
}

void hardenAlpha(QImage &image)
{
    // In straight alpha, raising a pixel to opaque keeps its own colour; premultiplied values
    // would come out too dark.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qAlpha(p) >= 128 ? (p | 0xff000000u) : 0u;
        }
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace Paint
