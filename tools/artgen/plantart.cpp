/*
 * Draws four plants on clear canvases, each built up from back to front, since later shapes cover
 * earlier ones. The tree and the shrub share foliage() for their leaf mass, while the flowers are
 * made of hand-placed curves. Each picture ends its painter first and then hardens its edges for
 * GIF. Random details come from seeded generators whose draws are taken in sequence, so adding or
 * removing one shifts all that follow.
 */
#include "plantart.h"

#include "paint.h"
#include "xorshift.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

// Fills an ellipse inside `area` with shaded leaf clusters of about `blob` radius. Clusters are
// placed first, sorted by depth, then painted over a dark base. Half of each side of `area` must
// exceed 0.8 of `blob`, or the ellipse collapses.
void PlantArt::foliage(
    QPainter &p, const QRectF &area, const QColor &green, double blob, int clusters, uint32_t seed)
{
    Xorshift random(seed);
    const QPointF c = area.center();
    // Centres keep away from the border so that the clusters stay mostly inside. For the tree, 45
    // - 8.8 leaves a radius of 36.2; a large cluster at the rim can still stick out a little.
    const double rx = area.width() / 2 - blob * 0.8;
    const double ry = area.height() / 2 - blob * 0.8;
    struct Cluster
    {
        QPointF at;
        double r = 0;
        double depth = 0;
    };
    std::vector<Cluster> all;
    for (int i = 0; i < clusters; ++i) {
        // Uniform over the ellipse.
        const double a = random.range(0, 2 * M_PI);
        // The root evens out the density: a draw of 0.25 gives 0.5, and the inner half of the
        // radius is indeed a quarter of the area.
        const double d = std::sqrt(random.uniform());
        Cluster k;
        k.at = QPointF(c.x() + std::cos(a) * d * rx, c.y() + std::sin(a) * d * ry);
        k.r = blob * random.range(0.7, 1.15);
        k.depth = random.uniform();
        all.push_back(k);
    }
    // Back ones first.
    std::stable_sort(
        all.begin(), all.end(), [](const Cluster &a, const Cluster &b) { return a.depth < b.depth; });
    p.setPen(Qt::NoPen);
    // The crown's shaded inside, so that no sky shows between the clusters.
    QRadialGradient inside(c + QPointF(-rx * 0.3, -ry * 0.3), std::max(rx, ry) * 1.2);
    inside.setColorAt(0, Paint::scaled(green, 0.7));
    inside.setColorAt(1, Paint::scaled(green, 0.4));
    p.setBrush(inside);
    p.drawEllipse(c, rx * 0.92, ry * 0.88);
    for (const Cluster &k : all) {
        // Light comes from the upper left; deep clusters sit in the crown's shade.
        const double lx = (k.at.x() - c.x()) / (rx + 1);
        const double ly = (k.at.y() - c.y()) / (ry + 1);
        // A front cluster (depth 1) at -0.7, -0.7 gets 1 + 0.196 + 0.266 = 1.462, held at 1.25,
        // and so 1.175 times the green. The lower limit of 0.15 still leaves 0.625 of it.
        double light = 0.55 + 0.45 * k.depth - 0.28 * lx - 0.38 * ly;
        light = std::clamp(light, 0.15, 1.25);
        const QColor base = Paint::scaled(green, 0.55 + 0.5 * light);
        QRadialGradient g(k.at + QPointF(-k.r * 0.35, -k.r * 0.4), k.r * 1.25);
        g.setColorAt(0, Paint::mix(base.lighter(130), QColor(230, 240, 140), 0.10));
        g.setColorAt(0.55, base);
        g.setColorAt(1, base.darker(150));
        p.setBrush(g);
        // Clusters are lumpy, not round: a few overlapping lobes.
        QPainterPath lump;
        const int lobes = 5;
        for (int j = 0; j < lobes; ++j) {
            const double a = j * 2 * M_PI / lobes + random.range(0, 0.8);
            const double rr = k.r * random.range(0.5, 0.7);
            lump.addEllipse(k.at + QPointF(std::cos(a) * k.r * 0.42, std::sin(a) * k.r * 0.42), rr, rr);
        }
        // Fills the middle, which the ring of lobes might leave open.
        lump.addEllipse(k.at, k.r * 0.62, k.r * 0.62);
        // With the default odd-even rule, places where two lobes overlap would become holes.
        lump.setFillRule(Qt::WindingFill);
        p.drawPath(lump);

        // Single leaves on the cluster, lighter on its lit side and darker on the other,
        // so that the crown reads as leaves and not as balls.
        const int leaves = std::clamp(int(k.r * k.r * 0.12), 3, 160);
        // The leaf count follows the cluster's area: radius 11 gives int(14.52) = 14 leaves. Leaf
        // size follows `blob` instead, so it is about the same on small and large clusters, and
        // never falls below 0.7.
        const double s = std::max(0.7, blob * 0.13);
        for (int j = 0; j < leaves; ++j) {
            const double a = random.range(0, 2 * M_PI);
            const double d = std::sqrt(random.uniform()) * k.r * 0.85;
            const QPointF at = k.at + QPointF(std::cos(a) * d, std::sin(a) * d);
            // y grows downwards, so both sine and cosine are negative at the upper left. The value
            // can reach about 1.2 there, which mix() limits to 1.
            const double side = -(std::cos(a) + std::sin(a)) * d / k.r; // > 0 towards the light
            const QColor leaf = side > 0 ? Paint::mix(base, base.lighter(150), side)
                                         : Paint::mix(base, base.darker(170), -side);
            p.setBrush(leaf);
            p.save();
            p.translate(at);
            // Half a turn is enough, because an ellipse looks the same after 180 degrees.
            p.rotate(random.range(0, 180));
            p.drawEllipse(QPointF(0, 0), s * random.range(0.9, 1.3), s * random.range(0.5, 0.75));
            p.restore();
        }
    }
}

// `foot` is the middle of the base and the trunk rises from it towards smaller y. `width` is a
// scale and not the exact width: the outline spans 2.5 times it at the ground, 0.9 at about a
// third of the height and 0.44 at the top.
void PlantArt::trunk(QPainter &p, const QPointF &foot, double height, double width, uint32_t seed)
{
    Xorshift random(seed);
    QLinearGradient bark(foot.x() - width, 0, foot.x() + width, 0);
    bark.setColorAt(0, QColor(120, 84, 54));
    bark.setColorAt(0.4, QColor(96, 64, 40));
    bark.setColorAt(1, QColor(52, 34, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(bark);
    QPainterPath stem;
    const double top = foot.y() - height;
    // The foot flares out into the roots.
    stem.moveTo(foot.x() - width * 1.25, foot.y());
    stem.cubicTo(foot.x() - width * 0.6, foot.y() - height * 0.04, foot.x() - width * 0.5,
        foot.y() - height * 0.2, foot.x() - width * 0.45, foot.y() - height * 0.35);
    stem.cubicTo(foot.x() - width * 0.38, top + height * 0.4, foot.x() - width * 0.3, top + height * 0.2,
        foot.x() - width * 0.22, top);
    stem.lineTo(foot.x() + width * 0.22, top);
    stem.cubicTo(foot.x() + width * 0.3, top + height * 0.2, foot.x() + width * 0.38, top + height * 0.4,
        foot.x() + width * 0.45, foot.y() - height * 0.35);
    // From the top down, this side mirrors the left one with the same factors; change both
    // together to keep the trunk symmetrical.
    stem.cubicTo(foot.x() + width * 0.5, foot.y() - height * 0.2, foot.x() + width * 0.6,
        foot.y() - height * 0.04, foot.x() + width * 1.25, foot.y());
    stem.closeSubpath();
    p.drawPath(stem);
    // Boughs.
    QPen bough(QColor(78, 52, 32), width * 0.28, Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 4; ++i) {
        // Boughs alternate left and right. Their ends can rise above the trunk's top, where tree()
        // later paints the crown over them.
        const double side = i % 2 ? 1.0 : -1.0;
        const double y0 = top + height * random.range(0.05, 0.4);
        bough.setWidthF(width * random.range(0.18, 0.3));
        p.setPen(bough);
        QPainterPath b;
        b.moveTo(foot.x(), y0);
        b.quadTo(foot.x() + side * width * 1.2, y0 - height * 0.15,
            foot.x() + side * width * random.range(1.8, 2.6), y0 - height * random.range(0.3, 0.45));
        // The curve is open, and a brush would fill the area between it and its chord.
        p.setBrush(Qt::NoBrush);
        p.drawPath(b);
    }
    // Bark: dark furrows and, on the lit side, pale ridges between them.
    p.save();
    // Furrows start below the foot and may run past the top, so the outline has to cut them off.
    p.setClipPath(stem);
    // The tree's width of 7 gives int(2.8) = 2, which is raised to 3.
    const int furrows = std::max(3, int(width / 2.5));
    for (int i = 0; i < furrows; ++i) {
        // Position across the trunk, with 0 in the middle. The same value steers the whole furrow,
        // so it leans with the outline: 1.6 times as far out at the ground and 0.7 times at its
        // upper end.
        const double u = random.range(-0.45, 0.45);
        const double x = foot.x() + u * width;
        const double y0 = foot.y() + 2;
        const double y1 = foot.y() - height * random.range(0.45, 1.05);
        QPainterPath f;
        f.moveTo(x + u * width * 0.6, y0);
        f.cubicTo(x + random.range(-1, 1) * width * 0.05, y0 - (y0 - y1) * 0.3,
            x + random.range(-1, 1) * width * 0.05, y0 - (y0 - y1) * 0.7, x * 0.7 + foot.x() * 0.3, y1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(36, 22, 12, 170), std::max(0.5, width * random.range(0.04, 0.08))));
        p.drawPath(f);
        // The light comes from the left, so furrows further right than this get no pale ridge.
        if (u < 0.1) {
            p.setPen(QPen(QColor(150, 116, 84, 110), std::max(0.4, width * 0.035)));
            p.drawPath(f.translated(width * 0.06, 0));
        }
    }
    p.restore();
}

QImage PlantArt::tree()
{
    QImage image = Paint::canvas(94, 106);
    QPainter p;
    Paint::begin(p, image);
    // The trunk's top is at y = 104 - 52 = 52, well inside the crown's area, which reaches down to
    // 75. The crown is painted later and hides the cut end.
    trunk(p, QPointF(47, 104), 52, 7, 11);
    // Roots flaring into the grass.
    p.setPen(Qt::NoPen);
    // A green patch over the trunk's base, so that it does not end in a bare edge.
    p.setBrush(QColor(70, 120, 40));
    p.drawEllipse(QRectF(30, 101, 34, 5));
    foliage(p, QRectF(2, 1, 90, 74), QColor(62, 138, 44), 11, 70, 12);
    // Must precede hardenAlpha(), which replaces the image the painter is drawing on.
    p.end();
    Paint::hardenAlpha(image);
    return image;
}

QImage PlantArt::shrub()
{
    QImage image = Paint::canvas(49, 66);
    QPainter p;
    Paint::begin(p, image);
    // A few stems showing under the dome.
    p.setPen(QPen(QColor(86, 60, 36), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The stems fan out from a narrow base: dx = -6 runs from x = 22.7 at the bottom to 18.5 at y
    // = 52, where the dome covers the upper end.
    for (double dx : {-6.0, -1.0, 4.0, 8.0})
        p.drawLine(QPointF(24.5 + dx * 0.3, 65), QPointF(24.5 + dx, 52));
    foliage(p, QRectF(1, 4, 47, 56), QColor(46, 118, 52), 8, 46, 21);
    // White blossoms scattered over the lit side.
    Xorshift random(22);
    for (int i = 0; i < 14; ++i) {
        const QPointF at(random.range(8, 41), random.range(10, 50));
        const double dx = (at.x() - 24.5) / 23;
        const double dy = (at.y() - 32) / 28;
        // Drops blossoms too near the dome's edge, so 14 is an upper limit. A corner position such
        // as (8, 10) gives 0.51 + 0.62 = 1.13 and is skipped.
        if (dx * dx + dy * dy > 0.7)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 246, 250));
        p.drawEllipse(at, 1.3, 1.3);
        p.setBrush(QColor(240, 200, 70));
        p.drawEllipse(at, 0.5, 0.5);
    }
    p.end();
    Paint::hardenAlpha(image);
    return image;
}

namespace {

// A tulip: stem, one blade leaf and the closed cup of three visible petals.
void tulip(QPainter &p, const QPointF &foot, const QPointF &head, const QColor &colour, double leafSide)
{
    // `leafSide` is 1 or -1 and mirrors the leaf and the stem's bend to the right or left.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(64, 128, 48), 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stem;
    stem.moveTo(foot);
    stem.quadTo(QPointF((foot.x() + head.x()) / 2 + leafSide * 0.8, (foot.y() + head.y()) / 2), head);
    p.drawPath(stem);

    QPainterPath leaf;
    leaf.moveTo(foot);
    leaf.quadTo(foot + QPointF(leafSide * 7, -7), foot + QPointF(leafSide * 4.5, -18));
    // Returns to the other side of the foot, which gives the blade a narrow base instead of a
    // point.
    leaf.quadTo(foot + QPointF(leafSide * 0.8, -8), foot + QPointF(-0.8 * leafSide, 0));
    QLinearGradient lg(foot, foot + QPointF(leafSide * 4, -14));
    lg.setColorAt(0, QColor(50, 110, 44));
    lg.setColorAt(1, QColor(110, 170, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(lg);
    p.drawPath(leaf);

    QPainterPath cup;
    p.save();
    // From here the head is the origin, so the scale enlarges the cup around the stem's end
    // without shifting it. The cup then reaches 8.64 above the head and 0.72 below.
    p.translate(head);
    p.scale(1.2, 1.2);
    const double hx = 0;
    const double hy = 0;
    // The zigzag makes the three petal tips; the two curves after it meet under the head and close
    // the cup.
    cup.moveTo(hx - 3.2, hy - 6.5);
    cup.lineTo(hx - 1.6, hy - 4.4);
    cup.lineTo(hx, hy - 7.2);
    cup.lineTo(hx + 1.6, hy - 4.4);
    cup.lineTo(hx + 3.2, hy - 6.5);
    cup.cubicTo(hx + 3.6, hy - 2, hx + 2.4, hy + 0.6, hx, hy + 0.6);
    cup.cubicTo(hx - 2.4, hy + 0.6, hx - 3.6, hy - 2, hx - 3.2, hy - 6.5);
    QLinearGradient g(hx - 3.5, 0, hx + 3.5, 0);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(0.45, colour);
    g.setColorAt(1, colour.darker(150));
    p.setBrush(g);
    p.drawPath(cup);
    // The middle petal's edge.
    p.setPen(QPen(colour.darker(170), 0.6));
    p.drawLine(QPointF(hx - 1.2, hy - 4.2), QPointF(hx - 0.6, hy - 0.2));
    p.restore();
}

} // namespace

QImage PlantArt::tulips()
{
    QImage image = Paint::canvas(19, 35);
    QPainter p;
    Paint::begin(p, image);
    tulip(p, QPointF(6, 35), QPointF(4.5, 15), QColor(236, 196, 30), -1);
    tulip(p, QPointF(13, 35), QPointF(14.5, 12), QColor(226, 40, 44), 1);
    // The middle tulip is the tallest and is drawn last, so it stands in front of the other two.
    tulip(p, QPointF(9.5, 35), QPointF(9.5, 8), QColor(214, 30, 60), -1);
    p.end();
    Paint::hardenAlpha(image);
    return image;
}

QImage PlantArt::rose()
{
    QImage image = Paint::canvas(29, 60);
    QPainter p;
    Paint::begin(p, image);
    // Cane.
    QPainterPath cane;
    cane.moveTo(15, 60);
    cane.cubicTo(12, 46, 17, 32, 14, 16);
    p.setPen(QPen(QColor(60, 110, 44), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cane);
    QPainterPath side;
    // The shoot leaves the cane a little below the middle and ends at (23, 24), where the bud is
    // drawn further down. Moving one end means moving the other.
    side.moveTo(14.5, 38);
    side.quadTo(20, 32, 23, 24);
    p.setPen(QPen(QColor(60, 110, 44), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(side);
    // Thorns.
    p.setPen(QPen(QColor(120, 70, 40), 0.8));
    for (const auto &t :
        {QLineF(14.2, 50, 12, 48.6), QLineF(14.7, 42, 17, 40.8), QLineF(14.6, 28, 12.3, 26.8)})
        p.drawLine(t);

    // Leaves: pointed ovals with a midrib, in threes along the cane.
    auto leaf = [&p](const QPointF &at, double angle, double size) {
        // The leaf is drawn along the x axis with its base at the origin, then turned. Angles are
        // in degrees and run clockwise: -20 points right and slightly up, 200 left and slightly
        // up.
        p.save();
        p.translate(at);
        p.rotate(angle);
        QPainterPath l;
        l.moveTo(0, 0);
        // A quadratic curve reaches only half its control point's height here, so 0.56 gives a
        // half width of 0.28: a leaf 10 long is 5.6 wide.
        l.quadTo(size * 0.45, -size * 0.56, size, 0);
        l.quadTo(size * 0.45, size * 0.56, 0, 0);
        QLinearGradient g(0, -size * 0.4, 0, size * 0.4);
        g.setColorAt(0, QColor(120, 190, 74));
        g.setColorAt(1, QColor(40, 104, 40));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(l);
        p.setPen(QPen(QColor(28, 70, 28), 0.5));
        p.drawLine(QPointF(0.5, 0), QPointF(size * 0.85, 0));
        p.restore();
    };
    leaf(QPointF(14, 54), 200, 9.5);
    leaf(QPointF(14.5, 46), -20, 10);
    leaf(QPointF(13.5, 37), 195, 9.5);
    leaf(QPointF(16, 33), -30, 8.5);
    leaf(QPointF(14.2, 26), 210, 8);
    leaf(QPointF(20, 30), -70, 6.5);

    // The bloom, seen from the side and a little above: broad outer petals
    // curling back with light edges, a darker cup, and the tight heart.
    const QPointF bloom(14, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 100, 40));
    // Sepals come before the petals, which then cover their bases and leave the outer tips
    // showing.
    for (double dx : {-5.0, 0.0, 5.0}) {
        QPainterPath sepal;
        sepal.moveTo(bloom + QPointF(dx * 0.3, 6));
        sepal.quadTo(bloom + QPointF(dx, 8), bloom + QPointF(dx * 1.5, 10));
        sepal.quadTo(bloom + QPointF(dx * 0.6, 9.5), bloom + QPointF(dx * 0.3, 6));
        p.drawPath(sepal);
    }
    auto petal = [&p](const QPointF &c, double rx, double ry, const QColor &colour) {
        // The dark centre lies below the petal's middle, so the upper rim comes out lightest and
        // overlapping petals stay distinct.
        QRadialGradient g(c + QPointF(0, ry * 0.6), std::max(rx, ry) * 1.3);
        g.setColorAt(0, colour.darker(150));
        g.setColorAt(0.7, colour);
        g.setColorAt(1, colour.lighter(135));
        p.setPen(QPen(colour.darker(190), 0.5));
        p.setBrush(g);
        p.drawEllipse(c, rx, ry);
    };
    const QColor red(206, 24, 44);
    // Order matters: the outer pair lies at the back, then the broad lower petal, the upper pair,
    // and the middle one in front.
    petal(bloom + QPointF(-6.5, 2.5), 5.5, 5.0, red);
    petal(bloom + QPointF(6.5, 2.5), 5.5, 5.0, red);
    petal(bloom + QPointF(0, 4.5), 7.0, 4.6, red.lighter(108));
    petal(bloom + QPointF(-3.5, -1.5), 5.2, 5.4, red.darker(108));
    petal(bloom + QPointF(3.5, -1.5), 5.2, 5.4, red.darker(104));
    petal(bloom + QPointF(0, 1.0), 5.4, 4.4, red);
    // The heart: a dark cup with the spiral of the innermost petals.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 6, 24));
    p.drawEllipse(bloom + QPointF(0, -2.5), 3.6, 2.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(236, 80, 96), 0.8));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock, hence the factor
    // 16.
    p.drawArc(QRectF(bloom.x() - 3.2, bloom.y() - 5.0, 6.4, 5.0), 200 * 16, 200 * 16);
    p.setPen(QPen(QColor(250, 120, 130), 0.7));
    p.drawArc(QRectF(bloom.x() - 1.6, bloom.y() - 4.2, 3.2, 2.8), 20 * 16, 220 * 16);
    // Bright rims where the outer petals curl back.
    p.setPen(QPen(QColor(255, 140, 150), 0.8));
    // From 200 to 340 degrees, which is the lower part of the ellipse.
    p.drawArc(QRectF(bloom.x() - 7, bloom.y() + 0.2, 14, 9), 200 * 16, 140 * 16);

    // A bud on the side shoot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 120, 48));
    // The green base goes first and the bud over it, so only its lower part remains visible.
    p.drawEllipse(QPointF(23, 24), 1.8, 2.0);
    QRadialGradient bud(QPointF(22.5, 20.5), 2.5);
    bud.setColorAt(0, QColor(236, 60, 80));
    bud.setColorAt(1, QColor(150, 10, 30));
    p.setBrush(bud);
    p.drawEllipse(QPointF(23, 21.5), 2.0, 2.8);
    p.end();
    Paint::hardenAlpha(image);
    return image;
}
