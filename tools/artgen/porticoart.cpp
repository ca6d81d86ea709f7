/*
 * Paints a grey stone front as one tall picture, from shaded pieces that overlap in the order they
 * are painted. stone() turns a light value into a grey, block() draws the flat courses with it,
 * and shaft(), capital() and base() build a column from parts shaded from side to side. sidebar()
 * lays these out in fixed pixel coordinates and hands the finished image to two Paint steps once
 * the painter has ended. The helpers share that painter and leave their last pen and brush set, so
 * code that follows a helper must set its own.
 */
#include "porticoart.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Most widths below follow W, but heights are plain numbers that add up to H: the bottom step ends
// at 2908 + 87 = 2995, leaving 4 pixels for its outline. A new H means working them out again.
const int W = 1197;
const int H = 2999;
const QColor outline(70, 72, 76);
const double line = 9;

// Stone lit from the upper left: a face is lighter the more it turns to the left or up.
QColor stone(double light)
{
    // Light 0 gives 150 and light 1 gives 225. The clamp ends the scale at 60 and 240, so light
    // beyond about 1.2 either way changes nothing.
    const int v = std::clamp(int(std::lround(150 + 75 * light)), 60, 240);
    return QColor(v, v, std::min(255, v + 4));
}

// Draws one flat course, lighter at its top than at its foot. The 0.12 either way is 9 grey
// levels, so light 0.35 runs from 185 down to 167. Half of the outline's width falls outside `r`.
void block(QPainter &p, const QRectF &r, double light)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, stone(light + 0.12));
    g.setColorAt(1, stone(light - 0.12));
    p.setBrush(g);
    p.setPen(QPen(outline, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(r);
}

// A fluted shaft from `top` to `bottom`, tapering slightly (entasis) towards the top.
void shaft(QPainter &p, double cx, double top, double bottom, double bottomWidth, double topWidth)
{
    QPainterPath outlinePath;
    const int steps = 24;
    // Half the shaft's width at height t. With widths of 250 and 210 it is 125 at the foot, about
    // 124.3 a third of the way up and 105 at the top. The min() ends the swell at t = 2/3.
    auto halfWidth = [&](double t) {
        // t = 0 at the bottom; the swell lies at a third of the height.
        return 0.5 * (bottomWidth + (topWidth - bottomWidth) * t)
            + 6 * std::sin(M_PI * std::min(1.0, t * 1.5));
    };
    // The left side is traced upwards and the right side back down, so the path goes round once
    // without crossing itself.
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double y = bottom - (bottom - top) * t;
        const QPointF pt(cx - halfWidth(t), y);
        if (i == 0)
            outlinePath.moveTo(pt);
        else
            outlinePath.lineTo(pt);
    }
    for (int i = steps; i >= 0; --i) {
        const double t = double(i) / steps;
        const double y = bottom - (bottom - top) * t;
        outlinePath.lineTo(cx + halfWidth(t), y);
    }
    outlinePath.closeSubpath();

    // The round shaft, lit from the front left: brightness follows the angle of
    // the surface to the light.
    auto lit = [](double angle) { return -0.8 + 1.6 * std::pow(std::max(0.0, std::cos(angle + 0.55)), 0.8); };
    QLinearGradient round(cx - bottomWidth / 2, 0, cx + bottomWidth / 2, 0);
    // Stops are spaced by angle but placed by its sine, as a round surface looks from the front:
    // 45 degrees to the left falls at 0.15 of the width, not 0.25. In lit(), max() keeps a
    // negative cosine out of pow(), which would give NaN for a fractional power.
    for (int i = 0; i <= 12; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 12;
        round.setColorAt((std::sin(a) + 1) / 2, stone(lit(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(round);
    p.drawPath(outlinePath);

    // Flutes: concave channels, each shaded dark on its lit side and light on the other.
    p.save();
    // The outermost channels begin almost on the shaft's edge, so without the clip their pen
    // strokes would spill over it.
    p.setClipPath(outlinePath);
    const int flutes = 9;
    for (int i = 0; i < flutes; ++i) {
        // Angle across the visible half of the cylinder.
        const double a0 = -M_PI / 2 + (i + 0.18) * M_PI / flutes;
        // A channel takes 0.64 of its 20 degrees, which is 12.8, and leaves 7.2 as the ridge
        // before the next one.
        const double a1 = -M_PI / 2 + (i + 0.82) * M_PI / flutes;
        QPainterPath flute;
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double y = bottom - 40 - (bottom - top - 80) * t;
            const double hw = halfWidth(t);
            const QPointF pt(cx + std::sin(a0) * hw, y);
            if (k == 0)
                flute.moveTo(pt);
            else
                flute.lineTo(pt);
        }
        for (int k = steps; k >= 0; --k) {
            const double t = double(k) / steps;
            const double y = bottom - 40 - (bottom - top - 80) * t;
            flute.lineTo(cx + std::sin(a1) * halfWidth(t), y);
        }
        flute.closeSubpath();
        const double mid = (a0 + a1) / 2;
        const double x0 = cx + std::sin(a0) * bottomWidth / 2;
        const double x1 = cx + std::sin(a1) * bottomWidth / 2;
        // A concave channel: its wall towards the light lies in shade, the far wall catches it.
        QLinearGradient g(x0, 0, x1, 0);
        g.setColorAt(0, stone(lit(a0) - 0.45));
        g.setColorAt(0.45, stone(lit(mid) - 0.12));
        g.setColorAt(1, stone(lit(a1) + 0.18));
        p.setBrush(g);
        p.setPen(QPen(QColor(96, 98, 102), 4));
        p.drawPath(flute);
    }
    // The clip has to go before the outline is drawn, or it would cut off the outer half of the
    // stroke.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, line));
    p.drawPath(outlinePath);
}

// A Doric-like capital: necking rings, the swelling echinus and the square abacus.
void capital(QPainter &p, double cx, double top, double width)
{
    // The parts stack down from `top`: 60 for the abacus, 70 for the echinus, then two rings that
    // end at 174. The caller allows 176 before the shaft, so both places must change together.
    block(p, QRectF(cx - width / 2 - 30, top, width + 60, 60), 0.35);
    QPainterPath echinus;
    const double y0 = top + 60;
    const double y1 = top + 130;
    echinus.moveTo(cx - width / 2 - 20, y0);
    echinus.lineTo(cx + width / 2 + 20, y0);
    echinus.cubicTo(cx + width / 2 + 10, y0 + 40, cx + width / 2 - 10, y1 - 10, cx + width / 2 - 22, y1);
    echinus.lineTo(cx - width / 2 + 22, y1);
    echinus.cubicTo(cx - width / 2 + 10, y1 - 10, cx - width / 2 - 10, y0 + 40, cx - width / 2 - 20, y0);
    QLinearGradient g(cx - width / 2, 0, cx + width / 2, 0);
    g.setColorAt(0, stone(0.2));
    g.setColorAt(0.3, stone(0.8));
    g.setColorAt(1, stone(-0.6));
    p.setBrush(g);
    p.setPen(QPen(outline, line));
    p.drawPath(echinus);
    for (int i = 0; i < 2; ++i) {
        const double y = y1 + 4 + i * 22;
        QLinearGradient rg(cx - width / 2, 0, cx + width / 2, 0);
        rg.setColorAt(0, stone(0.1));
        rg.setColorAt(0.3, stone(0.65));
        rg.setColorAt(1, stone(-0.7));
        p.setBrush(rg);
        p.drawRoundedRect(QRectF(cx - width / 2 + 16, y, width - 32, 18), 8, 8);
    }
}

// Attic base: two tori around a scotia, on a square plinth.
void base(QPainter &p, double cx, double top, double width)
{
    auto torus = [&](double y, double h, double w) {
        QLinearGradient g(cx - w / 2, 0, cx + w / 2, 0);
        g.setColorAt(0, stone(0.15));
        g.setColorAt(0.3, stone(0.8));
        g.setColorAt(1, stone(-0.6));
        p.setBrush(g);
        p.setPen(QPen(outline, line));
        p.drawRoundedRect(QRectF(cx - w / 2, y, w, h), h / 2, h / 2);
    };
    // The heights 40, 26, 52 and 70 add up to 188, which takes a base at 2560 down to 2748, where
    // the steps begin. The scotia uses the pen left by the first torus, and the second torus
    // covers its lower edge.
    torus(top, 40, width + 20);
    QLinearGradient s(cx - width / 2, 0, cx + width / 2, 0);
    s.setColorAt(0, stone(-0.2));
    s.setColorAt(0.5, stone(-0.45));
    s.setColorAt(1, stone(-0.8));
    p.setBrush(s);
    p.drawRect(QRectF(cx - width / 2 + 10, top + 40, width - 20, 26));
    torus(top + 66, 52, width + 50);
    block(p, QRectF(cx - width / 2 - 40, top + 118, width + 80, 70), 0.3);
}

} // namespace

QImage PorticoArt::sidebar()
{
    QImage image = Paint::canvas(W, H);
    QPainter p;
    Paint::begin(p, image);

    const double columnLeft = 300;
    const double columnRight = W - 300;
    const double shaftBottomWidth = 250;
    const double shaftTopWidth = 210;

    // Pediment: raking cornice around a recessed tympanum.
    const double apexY = 40;
    const double baseY = 560;
    QPolygonF outer({QPointF(12, baseY), QPointF(W / 2.0, apexY), QPointF(W - 12, baseY)});
    QLinearGradient rake(0, apexY, 0, baseY);
    rake.setColorAt(0, stone(0.6));
    rake.setColorAt(1, stone(0.2));
    p.setBrush(rake);
    p.setPen(QPen(outline, line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(outer);
    // Moving a sloping edge in by `inset` at right angles lowers its peak by inset * sqrt(1 +
    // slope * slope). With a slope of about 0.887, 95 becomes 127, so the tympanum's peak lies
    // near 167.
    const double slope = (baseY - apexY) / (W / 2.0 - 12);
    const double inset = 95;
    QPolygonF tympanum(
        {QPointF(12 + inset * 1.9, baseY), QPointF(W / 2.0, apexY + inset * std::sqrt(1 + slope * slope)),
            QPointF(W - 12 - inset * 1.9, baseY)});
    QLinearGradient tg(0, apexY, 0, baseY);
    tg.setColorAt(0, stone(-0.05));
    tg.setColorAt(1, stone(-0.3));
    p.setBrush(tg);
    p.drawPolygon(tympanum);
    // The cornice's mouldings run parallel to its edges.
    p.setPen(QPen(stone(0.9), 10));
    p.drawLine(QPointF(40, baseY - 20), QPointF(W / 2.0, apexY + 28));
    p.setPen(QPen(stone(-0.45), 10));
    p.drawLine(QPointF(W / 2.0, apexY + 28), QPointF(W - 40, baseY - 20));
    p.setPen(QPen(QColor(110, 112, 116), 6));
    p.drawLine(QPointF(12 + inset * 1.2, baseY - 12), QPointF(W / 2.0, apexY + inset * 0.72));
    p.drawLine(QPointF(W / 2.0, apexY + inset * 0.72), QPointF(W - 12 - inset * 1.2, baseY - 12));
    // A round shield in the tympanum.
    const QPointF shield(W / 2.0, 400);
    QRadialGradient sg(shield + QPointF(-30, -30), 110);
    sg.setColorAt(0, stone(0.9));
    sg.setColorAt(1, stone(-0.4));
    p.setBrush(sg);
    p.setPen(QPen(outline, line));
    p.drawEllipse(shield, 80, 80);
    // This also serves the garlands further down: with a brush set, drawPath() would fill their
    // open curves.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(100, 102, 106), 8));
    p.drawEllipse(shield, 52, 52);
    // Garlands either side of the shield.
    p.setPen(QPen(stone(0.5), 22, Qt::SolidLine, Qt::RoundCap));
    for (double side : {-1.0, 1.0}) {
        QPainterPath garland;
        garland.moveTo(shield + QPointF(side * 85, -20));
        garland.quadTo(shield + QPointF(side * 170, 70), shield + QPointF(side * 270, 0));
        p.drawPath(garland);
    }
    // The same curves again, 11 pixels lower. That is half the garland's width of 22, so the dark
    // line follows its lower edge.
    p.setPen(QPen(outline, 5, Qt::SolidLine, Qt::RoundCap));
    for (double side : {-1.0, 1.0}) {
        QPainterPath garland;
        garland.moveTo(shield + QPointF(side * 85, -9));
        garland.quadTo(shield + QPointF(side * 170, 81), shield + QPointF(side * 270, 11));
        p.drawPath(garland);
    }

    // Entablature: cornice, dentils, frieze with triglyphs, architrave in two fasciae.
    block(p, QRectF(4, 560, W - 8, 90), 0.55);
    p.setPen(QPen(stone(0.95), 10));
    p.drawLine(QPointF(14, 575), QPointF(W - 14, 575));
    block(p, QRectF(30, 650, W - 60, 36), -0.1);
    p.setPen(QPen(outline, 6));
    p.setBrush(stone(0.25));
    // The test keeps the last dentil whole and clear of the end: it runs from 1092 to 1126.
    for (double x = 48; x + 34 < W - 40; x += 58)
        p.drawRect(QRectF(x, 652, 34, 32));
    block(p, QRectF(40, 686, W - 80, 150), 0.2);
    for (double x : {70.0, columnLeft - 55, W / 2.0 - 55, columnRight - 55, W - 180.0}) {
        block(p, QRectF(x, 700, 110, 124), 0.4);
        p.setPen(QPen(QColor(88, 90, 94), 12));
        p.drawLine(QPointF(x + 37, 712), QPointF(x + 37, 812));
        p.drawLine(QPointF(x + 73, 712), QPointF(x + 73, 812));
        // Guttae under each triglyph.
        p.setPen(Qt::NoPen);
        p.setBrush(stone(0.1));
        for (int g = 0; g < 4; ++g)
            p.drawEllipse(QPointF(x + 17 + g * 25, 852), 9, 7);
    }
    block(p, QRectF(40, 836, W - 80, 26), 0.7);
    block(p, QRectF(52, 862, W - 104, 60), 0.3);
    block(p, QRectF(64, 922, W - 128, 64), 0.05);

    // Columns.
    const double capitalTop = 986;
    const double shaftTop = capitalTop + 176;
    const double baseTop = 2560;
    for (double cx : {columnLeft, columnRight}) {
        // The shaft is drawn first and runs 4 pixels under its neighbours at both ends, so the
        // capital and base hide its end lines and no gap shows.
        shaft(p, cx, shaftTop - 4, baseTop + 4, shaftBottomWidth, shaftTopWidth);
        capital(p, cx, capitalTop, shaftTopWidth + 60);
        base(p, cx, baseTop, shaftBottomWidth);
    }

    // Stylobate: three steps, each wider than the one above.
    block(p, QRectF(40, 2748, W - 80, 80), 0.55);
    block(p, QRectF(20, 2828, W - 40, 80), 0.4);
    block(p, QRectF(4, 2908, W - 8, 87), 0.25);
    p.setPen(QPen(stone(1.0), 10));
    for (double y : {2760.0, 2840.0, 2920.0})
        p.drawLine(QPointF(50, y), QPointF(W - 50, y));
    p.end();

    Paint::texture(image, 301, 60.0, 0.06, 0.0);
    Paint::hardenAlpha(image);
    return image;
}
