#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// The model keeps every place and size in twips, as the designs on disk do;
// the screen is reached only here, at 15 twips per logical pixel.
namespace twips {

inline constexpr int perPixel = 15;

// Pixel places this far from the window's origin lie beyond every screen. A
// rectangle out there is never drawn or hit, and its corners are not worked out
// in int, where they would overflow; a design may still hold such places.
inline constexpr double reach = 1 << 24;

inline bool withinReach(double px)
{
    return std::abs(px) < reach; // false for infinities and NaN as well
}

// Sizes and places of the windows' own controls, always within reach.
inline int toPixels(double t)
{
    return int(std::lround(t / perPixel));
}

inline float fromPixels(double px)
{
    return float(px * perPixel);
}

// The pixel rectangle of a place in twips; an empty one when it lies out of reach.
inline QRect rect(double left, double top, double width, double height)
{
    const double x0 = std::round(left / perPixel);
    const double y0 = std::round(top / perPixel);
    const double x1 = std::round((left + width) / perPixel);
    const double y1 = std::round((top + height) / perPixel);
    if (!withinReach(x0) || !withinReach(y0) || !withinReach(x1) || !withinReach(y1))
        return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

} // namespace twips
