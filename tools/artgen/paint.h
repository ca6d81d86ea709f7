#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>

// Small drawing helpers shared by the picture classes.
namespace Paint {

// A cleared ARGB picture with antialiasing set up on `painter` by begin().
QImage canvas(int width, int height, const QColor &fill = Qt::transparent);
void begin(QPainter &painter, QImage &image);

// t = 0 gives a, t = 1 gives b.
QColor mix(const QColor &a, const QColor &b, double t);
// factor > 1 lightens, < 1 darkens; alpha is kept.
QColor scaled(const QColor &c, double factor);

// Varies the brightness of every visible pixel with smooth noise (features
// `scale` pixels across, strength `amount` as a fraction) plus per-pixel grain.
void texture(QImage &image, uint32_t seed, double scale, double amount, double grain);

// GIF knows only fully visible and fully clear pixels: everything at least
// half covered becomes opaque in its own colour, the rest clear.
void hardenAlpha(QImage &image);

} // namespace Paint
