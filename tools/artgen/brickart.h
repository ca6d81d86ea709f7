#pragma once

#include <QImage>

// Draws the bricks of the warehouse: five kinds, whole (60 × 23) and half
// (30 × 23). A brick fills its picture up to a one-pixel mortar joint along the
// bottom and the right edge, so bricks laid edge to edge on the snap grid read
// as a bonded wall. All pixels are opaque.
class BrickArt
{
public:
    // kind is 1, 2, 3, 4 or 6; width is 60 for a whole brick, 30 for a half.
    static QImage brick(int kind, int width);
};
