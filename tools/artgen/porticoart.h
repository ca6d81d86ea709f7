#pragma once

#include <QImage>

// Draws the main window's sidebar, a grey classical portico: a pediment over
// an entablature carried by two fluted columns on a stepped base. Everything
// around and between the stonework is clear. The picture is shown squeezed to
// about a fifth of its size, so its lines are drawn broad.
class PorticoArt
{
public:
    static QImage sidebar(); // 1197 × 2999
};
