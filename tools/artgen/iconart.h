#pragma once

#include <QImage>

// Draws the application icon, a house with a red roof on green grass under a
// blue sky, on a rounded square with clear corners.
class IconArt
{
public:
    static QImage house(int size);
};
