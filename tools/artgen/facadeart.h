#pragma once

#include <QImage>

// Draws the building parts of the warehouse: the wooden door, the window in
// its stone frame and the three scalloped trim strips. The door and the strips
// are drawn on a clear background; the window fills its picture.
class FacadeArt
{
public:
    enum class Slope { Falling, Level, Rising };

    static QImage door(); // 45 × 95
    static QImage window(); // 45 × 60
    // 58 × 60 falling or rising to the right, 74 × 60 level.
    static QImage trim(Slope slope);
};
