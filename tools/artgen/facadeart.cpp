#include "facadeart.h"

#include "paint.h"
#include "valuenoise.h"
#include "xorshift.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

const QColor iron(38, 36, 36);
const QColor ironLight(104, 102, 106);

// One ornamental strap hinge: a tapering band from the hinge side with a
// scrolled, spear-headed end and nail heads along it.
void hinge(QPainter &p, double y, double length)
{
    QPainterPath strap;
    strap.moveTo(1, y - 2.2);
    strap.lineTo(length - 6, y - 1.4);
    strap.lineTo(length - 6, y + 1.4);
    strap.lineTo(1, y + 2.2);
    strap.closeSubpath();
    // Spear head.
    QPainterPath head;
    head.moveTo(length - 7, y - 3.2);
    head.lineTo(length, y);
    head.lineTo(length - 7, y + 3.2);
    head.lineTo(length - 5.5, y);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(iron);
    p.drawPath(strap);
    p.drawPath(head);
    // Curls branching off the strap.
    p.setBrush(Qt::NoBrush);
    QPen curl(iron, 1.3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(curl);
    for (double side : {-1.0, 1.0}) {
        QPainterPath c;
        const double x0 = length - 13;
        c.moveTo(x0, y + side * 1.5);
        c.cubicTo(x0 + 1, y + side * 6, x0 + 6, y + side * 6.5, x0 + 6.5, y + side * 4);
        c.cubicTo(x0 + 6.8, y + side * 2.5, x0 + 4.5, y + side * 2.4, x0 + 4.3, y + side * 3.6);
        p.drawPath(c);
    }
    // The light catches the strap's upper edge.
    p.setPen(QPen(ironLight, 0.8));
    p.drawLine(QPointF(1.5, y - 1.9), QPointF(length - 7, y - 1.2));
    // Nail heads.
    p.setPen(Qt::NoPen);
    for (double x = 4; x < length - 8; x += 6.5) {
        p.setBrush(QColor(150, 146, 140));
        p.drawEllipse(QPointF(x, y - 0.3), 0.9, 0.9);
    }
}

} // namespace

QImage FacadeArt::door()
{
    const int w = 45;
    const int h = 95;
    QImage image = Paint::canvas(w, h);
    QPainter p;
    Paint::begin(p, image);

    // The door leaf under a round arch, standing on a stone threshold.
    QPainterPath leaf;
    leaf.moveTo(1, h - 3);
    leaf.lineTo(1, 22);
    leaf.arcTo(QRectF(1, 1, w - 2, 42), 180, -180);
    leaf.lineTo(w - 1, h - 3);
    leaf.closeSubpath();

    // Dark outline of the frame.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(52, 30, 16));
    p.drawPath(leaf);

    QPainterPath inner;
    inner.moveTo(3, h - 3);
    inner.lineTo(3, 22);
    inner.arcTo(QRectF(3, 3, w - 6, 38), 180, -180);
    inner.lineTo(w - 3, h - 3);
    inner.closeSubpath();
    p.save();
    p.setClipPath(inner);
    // Five vertical planks, each of its own shade, with grain and dark joints.
    const double plank = (w - 6) / 5.0;
    const QColor tones[5] = {QColor(128, 76, 40), QColor(138, 84, 44), QColor(122, 72, 38),
        QColor(134, 80, 42), QColor(126, 75, 39)};
    for (int i = 0; i < 5; ++i) {
        const double x0 = 3 + i * plank;
        QLinearGradient g(x0, 0, x0 + plank, 0);
        g.setColorAt(0, tones[i].lighter(118));
        g.setColorAt(0.35, tones[i]);
        g.setColorAt(1, tones[i].darker(125));
        p.fillRect(QRectF(x0, 0, plank, h), g);
    }
    // Wood grain: thin wavy darker lines along each plank.
    Xorshift random(4501);
    for (int i = 0; i < 5; ++i) {
        const double x0 = 3 + i * plank;
        for (int k = 0; k < 3; ++k) {
            QPainterPath grain;
            const double gx = x0 + 1.5 + random.range(0, plank - 3);
            grain.moveTo(gx, 0);
            for (double y = 0; y < h; y += 8)
                grain.quadTo(gx + random.range(-1.0, 1.0), y + 4, gx + random.range(-0.6, 0.6), y + 8);
            p.setPen(QPen(QColor(86, 50, 24, 150), 0.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(grain);
        }
        // A knot here and there.
        if (i % 2 == 0) {
            const QPointF knot(x0 + plank / 2, 30 + random.range(0, 50));
            p.setPen(QPen(QColor(80, 44, 20), 0.7));
            p.setBrush(QColor(100, 58, 28));
            p.drawEllipse(knot, 1.0, 1.8);
        }
        if (i > 0) {
            p.setPen(QPen(QColor(48, 26, 12), 1.0));
            p.drawLine(QPointF(x0, 0), QPointF(x0, h));
        }
    }
    p.restore();

    // The arch's voussoirs of dark wood, then the hinges, the ring and the keyhole.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(88, 52, 26), 2.0));
    p.drawArc(QRectF(3.5, 3.5, w - 7, 37), 0, 180 * 16);
    hinge(p, 30, 36);
    hinge(p, 74, 36);

    // Ring pull on a round back plate.
    p.setPen(Qt::NoPen);
    p.setBrush(iron);
    p.drawEllipse(QPointF(35, 52), 2.2, 2.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(iron, 1.4));
    p.drawEllipse(QPointF(35, 56.5), 3.0, 3.3);
    p.setPen(QPen(ironLight, 0.7));
    p.drawArc(QRectF(32, 53.2, 6, 6.6), 100 * 16, 80 * 16);
    // Keyhole plate.
    p.setPen(Qt::NoPen);
    p.setBrush(iron);
    p.drawRoundedRect(QRectF(33.5, 62, 3.5, 6), 1, 1);
    p.setBrush(QColor(10, 8, 8));
    p.drawEllipse(QPointF(35.25, 64), 0.7, 0.7);

    // Threshold stone.
    QLinearGradient stone(0, h - 4, 0, h);
    stone.setColorAt(0, QColor(188, 182, 170));
    stone.setColorAt(1, QColor(120, 116, 108));
    p.setBrush(stone);
    p.drawRect(QRectF(0, h - 4, w, 4));
    p.end();

    Paint::texture(image, 77, 5.0, 0.05, 0.03);
    Paint::hardenAlpha(image);
    return image;
}

QImage FacadeArt::window()
{
    const int w = 45;
    const int h = 60;
    QImage image = Paint::canvas(w, h, QColor(196, 186, 166));
    QPainter p;
    Paint::begin(p, image);

    // Stone frame: lit from the upper left, with a keystone and a projecting sill.
    QLinearGradient stone(0, 0, w, h);
    stone.setColorAt(0, QColor(222, 212, 192));
    stone.setColorAt(1, QColor(170, 160, 140));
    p.fillRect(QRectF(0, 0, w, h), stone);
    p.setPen(QPen(QColor(130, 120, 104), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 6));
    // Joints of the stone blocks of the jambs.
    for (int y : {14, 28, 42}) {
        p.drawLine(QPointF(0.5, y + 0.5), QPointF(5, y + 0.5));
        p.drawLine(QPointF(w - 5, y + 0.5), QPointF(w - 0.5, y + 0.5));
    }
    // Keystone.
    QPainterPath key;
    key.moveTo(18.5, 0.5);
    key.lineTo(26.5, 0.5);
    key.lineTo(25, 6.5);
    key.lineTo(20, 6.5);
    key.closeSubpath();
    p.setBrush(QColor(214, 204, 184));
    p.drawPath(key);
    // Sill, with its shadow on the wall below.
    p.setBrush(QColor(206, 196, 176));
    p.drawRect(QRectF(0.5, h - 7.5, w - 1, 4));
    p.setPen(QPen(QColor(236, 228, 210), 1.0));
    p.drawLine(QPointF(1.5, h - 6.5), QPointF(w - 2, h - 6.5));
    p.fillRect(QRectF(0, h - 3, w, 3), QColor(120, 112, 98));
    p.fillRect(QRectF(2, h - 3, w - 4, 1), QColor(96, 88, 76));

    // Opening with the white wooden frame.
    const QRectF opening(6, 7, w - 12, h - 15);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 84, 76));
    p.drawRect(opening.adjusted(-1, -1, 1, 1));
    p.setBrush(QColor(236, 234, 226));
    p.drawRect(opening);

    auto pane = [&p](const QRectF &r) {
        QLinearGradient glass(r.topLeft(), r.bottomRight());
        glass.setColorAt(0, QColor(70, 110, 160));
        glass.setColorAt(0.45, QColor(134, 176, 210));
        glass.setColorAt(0.55, QColor(180, 208, 228));
        glass.setColorAt(1, QColor(86, 124, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(glass);
        p.drawRect(r);
        // The frame's shadow on the glass.
        p.setBrush(QColor(40, 60, 90, 120));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 1));
        p.drawRect(QRectF(r.left(), r.top(), 1, r.height()));
    };
    // Transom above, two casements below, each casement glazed in two panes.
    const double left = opening.left() + 2;
    const double right = opening.right() - 2;
    const double top = opening.top() + 2;
    pane(QRectF(left, top, right - left, 9));
    const double mid = (left + right) / 2;
    const double casementTop = top + 12;
    const double bottom = opening.bottom() - 2;
    for (double x0 : {left, mid + 1.5}) {
        const double cw = mid - 1.5 - left;
        const double ph = (bottom - casementTop - 2) / 2;
        pane(QRectF(x0, casementTop, cw, ph));
        pane(QRectF(x0, casementTop + ph + 2, cw, ph));
    }
    // Handles on the meeting stiles.
    p.setBrush(QColor(70, 66, 60));
    p.drawRect(QRectF(mid - 2.5, casementTop + 14, 1, 4));
    p.drawRect(QRectF(mid + 1.5, casementTop + 14, 1, 4));
    // A bright glint across the panes.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.2));
    p.drawLine(QPointF(left + 3, casementTop + 8), QPointF(left + 8, casementTop + 2));
    p.drawLine(QPointF(mid + 5, casementTop + 22), QPointF(mid + 10, casementTop + 16));
    p.end();

    Paint::texture(image, 91, 4.0, 0.03, 0.025);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage FacadeArt::trim(Slope slope)
{
    const int w = slope == Slope::Level ? 74 : 58;
    const int h = 60;
    QImage image = Paint::canvas(w, h);
    QPainter p;
    Paint::begin(p, image);

    // Drawn level in the strip's own frame, then turned to the slope.
    const double band = 9; // board height
    const double radius = 4.6; // scallop radius
    const double pitch = 9.2;
    double angle = 0;
    QPointF origin(0, 22);
    if (slope == Slope::Falling) {
        angle = std::atan2(h - 24.0, double(w)) * 180 / M_PI;
        origin = QPointF(0, 2);
    } else if (slope == Slope::Rising) {
        angle = -std::atan2(h - 24.0, double(w)) * 180 / M_PI;
        origin = QPointF(0, h - 22);
    }
    p.translate(origin);
    p.rotate(angle);
    const double length = 140;
    const double start = -30;

    QPainterPath board;
    board.addRect(QRectF(start, 0, length, band));
    QPainterPath scallops;
    for (double x = start; x < start + length; x += pitch)
        scallops.addEllipse(QPointF(x + pitch / 2, band), radius, radius);
    QPainterPath strip = board.united(scallops);
    // Drilled holes in each scallop make it lace-like.
    QPainterPath holes;
    for (double x = start; x < start + length; x += pitch)
        holes.addEllipse(QPointF(x + pitch / 2, band + 1.2), 1.3, 1.3);
    strip = strip.subtracted(holes);

    p.setPen(QPen(QColor(84, 70, 56), 1.0));
    QLinearGradient paint(0, 0, 0, band + radius);
    paint.setColorAt(0, QColor(252, 248, 236));
    paint.setColorAt(0.6, QColor(232, 224, 204));
    paint.setColorAt(1, QColor(190, 178, 156));
    p.setBrush(paint);
    p.drawPath(strip);
    // A moulded bead along the top and a groove along the board.
    p.setPen(QPen(QColor(255, 255, 250), 1.0));
    p.drawLine(QPointF(start, 1.2), QPointF(start + length, 1.2));
    p.setPen(QPen(QColor(150, 136, 114), 0.9));
    p.drawLine(QPointF(start, 3.6), QPointF(start + length, 3.6));
    p.setPen(QPen(QColor(255, 252, 242), 0.6));
    p.drawLine(QPointF(start, 4.5), QPointF(start + length, 4.5));
    // Painted studs between the scallops.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 60, 40));
    for (double x = start; x < start + length; x += pitch)
        p.drawEllipse(QPointF(x, band - 2.4), 0.9, 0.9);
    p.end();

    Paint::hardenAlpha(image);
    return image;
}
