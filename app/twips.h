#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// The model keeps every place and size in twips, as the designs on disk do;
// the screen is reached only here, at 15 twips per logical pixel.
namespace twips {

inline constexpr int perPixel = 15;

inline int toPixels(double t)
{
    return int(std::lround(t / perPixel));
}

inline float fromPixels(double px)
{
    return float(px * perPixel);
}

inline QRect rect(double left, double top, double width, double height)
{
    const int x = toPixels(left);
    const int y = toPixels(top);
    return QRect(x, y, toPixels(left + width) - x, toPixels(top + height) - y);
}

} // namespace twips
