#pragma once

#include <QImage>

// Draws the windows' background pictures: the main window's meadow with its
// tree, the materials window's mirrored sky with its lettered title, and the
// Files window's dark brick wall.
class SceneArt
{
public:
    static QImage meadow(); // 1024 × 768
    static QImage warehouse(); // 640 × 526
    static QImage brickWall(); // 154 × 311, greyscale
};
