#pragma once

#include <QList>
#include <QRgb>

// Chooses a colour table for a GIF from the colours a picture really uses.
// When they fit, every colour is kept exactly; otherwise the colour space is
// cut at the population's median, box after box, so that large smooth areas
// get many close shades and stray colours few.
class MedianCut
{
public:
    // `pixels` are opaque colours (alpha ignored), in any order and with repeats.
    static QList<QRgb> palette(const QList<QRgb> &pixels, int maxColours);
    // Index of the nearest entry of `palette`.
    static int nearest(const QList<QRgb> &palette, QRgb colour);
};
