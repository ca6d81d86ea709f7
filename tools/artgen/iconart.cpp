/*
 * Paints the icon back to front with one painter: sky, sun and cloud, hill, walls, roof, chimney,
 * door and window, each layer covering part of the one before. All coordinates are in units of a
 * 48-unit square that the painter scales to the requested size, so pen widths scale as well.
 */
#include "iconart.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>

QImage IconArt::house(int size)
{
    QImage image = Paint::canvas(size, size);
    QPainter p;
    Paint::begin(p, image);
    // Drawn on a 48-unit square whatever the size.
    p.scale(size / 48.0, size / 48.0);

    QPainterPath tile;
    tile.addRoundedRect(QRectF(0.5, 0.5, 47, 47), 7, 7);
    // The clip stays on for the whole drawing, which keeps the corners outside the rounded square
    // clear.
    p.setClipPath(tile);
    // The gradient ends at 34, about where the hill begins; below that the last colour simply
    // continues.
    QLinearGradient skyGradient(0, 0, 0, 34);
    skyGradient.setColorAt(0, QColor(40, 110, 210));
    skyGradient.setColorAt(1, QColor(150, 200, 245));
    p.fillRect(QRectF(0, 0, 48, 48), skyGradient);
    // Sun and a cloud.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 226, 90));
    p.drawEllipse(QPointF(39, 9), 4.5, 4.5);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(QPointF(9, 9), 5, 3);
    p.drawEllipse(QPointF(14, 8), 4, 3.2);

    QPainterPath hill;
    hill.moveTo(0, 36);
    // The crest passes near y = 33 in the middle, well above the foot of the walls at 39, so the
    // house stands in the grass.
    hill.quadTo(24, 30, 48, 35);
    hill.lineTo(48, 48);
    hill.lineTo(0, 48);
    QLinearGradient grassGradient(0, 32, 0, 48);
    grassGradient.setColorAt(0, QColor(110, 200, 60));
    grassGradient.setColorAt(1, QColor(40, 130, 30));
    p.setBrush(grassGradient);
    p.drawPath(hill);

    // Walls.
    const QRectF walls(11, 22, 26, 17);
    QLinearGradient wallGradient(walls.topLeft(), walls.topRight());
    wallGradient.setColorAt(0, QColor(252, 240, 204));
    wallGradient.setColorAt(1, QColor(214, 192, 150));
    p.setBrush(wallGradient);
    p.setPen(QPen(QColor(90, 70, 50), 1.2));
    p.drawRect(walls);
    // Red roof with its eaves over the walls.
    QPainterPath roof;
    // The eaves reach 4 units past the walls on both sides, and the base at 23.5 hides their top
    // edge at 22.
    roof.moveTo(7, 23.5);
    roof.lineTo(24, 8);
    roof.lineTo(41, 23.5);
    roof.closeSubpath();
    QLinearGradient roofGradient(7, 8, 41, 24);
    roofGradient.setColorAt(0, QColor(240, 70, 50));
    roofGradient.setColorAt(1, QColor(160, 20, 20));
    p.setBrush(roofGradient);
    p.setPen(QPen(QColor(100, 10, 10), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(roof);
    // Chimney.
    p.setBrush(QColor(150, 60, 40));
    // Still outlined with the roof's pen.
    p.drawRect(QRectF(31, 11, 3.5, 6));
    // Door and window.
    p.setPen(QPen(QColor(70, 40, 20), 0.8));
    p.setBrush(QColor(130, 70, 30));
    p.drawRect(QRectF(15, 28, 6, 11));
    p.setBrush(QColor(120, 190, 240));
    p.setPen(QPen(Qt::white, 1.4));
    p.drawRect(QRectF(25, 27, 8, 7));
    p.setPen(QPen(Qt::white, 0.9));
    p.drawLine(QPointF(29, 27), QPointF(29, 34));
    p.drawLine(QPointF(25, 30.5), QPointF(33, 30.5));
    p.end();
    // Converts the premultiplied working picture to straight alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}
