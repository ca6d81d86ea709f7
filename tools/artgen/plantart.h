#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstdint>

// Draws the garden of the warehouse (tree, shrub, tulips and rose) on a clear
// background, and lends its foliage to the landscape backgrounds.
class PlantArt
{
public:
    static QImage tree(); // 94 × 106
    static QImage shrub(); // 49 × 66
    static QImage tulips(); // 19 × 35
    static QImage rose(); // 29 × 60

    // A mass of leaf clusters filling the ellipse `area`, lit from the upper left:
    // clusters at the back and below are darker, those in front and above lighter.
    static void foliage(
        QPainter &p, const QRectF &area, const QColor &green, double blob, int clusters, uint32_t seed);
    // A trunk with a few boughs rising into the crown.
    static void trunk(QPainter &p, const QPointF &foot, double height, double width, uint32_t seed);
};
