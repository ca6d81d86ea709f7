/*
 * Paints three background pictures with the help of seeded random numbers. meadow() and
 * warehouse() work from back to front, through sky, clouds, land and grass, with the same helpers;
 * warehouse() paints one half, mirrors it and then adds a title. brickWall() uses no painter and
 * works out its grey pixels one by one. The order of calls on a shared Xorshift matters, because
 * one draw more or fewer changes whatever is drawn from it afterwards.
 */
#include "sceneart.h"

#include "paint.h"
#include "plantart.h"
#include "valuenoise.h"
#include "xorshift.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// A cumulus cloud: a heap of soft puffs, white on top, grey-blue underneath.
void cloud(QPainter &p, const QPointF &at, double width, double height, Xorshift &random)
{
    const int puffs = int(width / 6) + 10;
    p.setPen(Qt::NoPen);
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass has a generator of its own, so a cloud takes exactly two numbers from the
        // caller's sequence. The puff count can change without altering the clouds that follow.
        Xorshift local(random.next());
        for (int i = 0; i < puffs; ++i) {
            // Puffs fill a dome over a flat base: big in the middle, smaller at the ends.
            const double t = local.range(-0.5, 0.5);
            const double dome = std::sqrt(std::max(0.0, 1 - 4 * t * t));
            const double r = height * (0.26 + 0.4 * dome) * local.range(0.8, 1.15);
            // Taking the puff's diameter off the width keeps the cloud to its length: at t = 0.5
            // the centre lies width / 2 - r from the middle, so the puff ends at width / 2.
            const double x = at.x() + t * (width - 2 * r);
            const double y = at.y() - dome * height * local.range(0.1, 0.6);
            QRadialGradient g(QPointF(x - r * 0.2, y - r * 0.35), r * 1.1);
            if (pass == 0) {
                // The shaded underside.
                g.setColorAt(0, QColor(196, 206, 222, 230));
                g.setColorAt(0.7, QColor(170, 184, 208, 170));
                g.setColorAt(1, QColor(170, 184, 208, 0));
                p.setBrush(g);
                // Shaded puffs move down and the white ones of the second pass move up, so
                // grey-blue stays visible below the white.
                p.drawEllipse(QPointF(x, y + r * 0.25), r * 1.05, r * 0.85);
            } else {
                g.setColorAt(0, QColor(255, 255, 255, 250));
                g.setColorAt(0.6, QColor(246, 248, 252, 210));
                g.setColorAt(1, QColor(236, 240, 248, 0));
                p.setBrush(g);
                p.drawEllipse(QPointF(x, y - r * 0.12), r * 0.95, r * 0.78);
            }
        }
    }
}

void sky(QPainter &p, const QRectF &area, const QColor &top, const QColor &horizon)
{
    QLinearGradient g(0, area.top(), 0, area.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, horizon);
    p.fillRect(area, g);
}

// Short blades of grass in many greens, thicker towards the viewer.
void grass(QPainter &p, const QRectF &area, int blades, Xorshift &random, double lengthScale)
{
    for (int i = 0; i < blades; ++i) {
        const double x = random.range(area.left(), area.right());
        // A power below 1 pushes blades towards the near edge: a draw of 0.25 becomes 0.33. The
        // same t makes near blades wider and longer, 11 against 2 before scaling.
        const double t = std::pow(random.uniform(), 0.8);
        const double y = area.top() + t * area.height();
        const double len = (2 + 9 * t) * lengthScale * random.range(0.6, 1.3);
        const int g = 110 + random.below(90);
        const QColor c(std::max(0, g / 2 - 20 + random.below(30)), g, 30 + random.below(30), 200);
        p.setPen(QPen(c, 0.6 + 0.8 * t));
        // Blades grow upwards from y and can rise above `area`, so a caller clips where that would
        // show.
        p.drawLine(QPointF(x, y), QPointF(x + random.range(-0.35, 0.35) * len, y - len));
    }
}

} // namespace

QImage SceneArt::meadow()
{
    const int w = 1024;
    const int h = 768;
    const double horizon = 470;
    QImage image = Paint::canvas(w, h, Qt::white);
    QPainter p;
    Paint::begin(p, image);
    // The sky reaches 40 pixels past the horizon, below the lowest dip of the land's wavy edge, so
    // no white shows between them.
    sky(p, QRectF(0, 0, w, horizon + 40), QColor(30, 84, 170), QColor(178, 210, 238));

    // One sequence serves the clouds, the grass and then the flowers, so a different number of
    // blades also moves the flowers. The trunk and crown have seeds of their own.
    Xorshift random(1001);
    cloud(p, QPointF(250, 150), 300, 80, random);
    cloud(p, QPointF(640, 90), 240, 60, random);
    cloud(p, QPointF(900, 230), 260, 70, random);
    cloud(p, QPointF(470, 330), 200, 40, random);
    cloud(p, QPointF(90, 380), 180, 34, random);

    // Far hills, hazy.
    QPainterPath hills;
    hills.moveTo(0, horizon);
    for (int x = 0; x <= w; x += 16)
        hills.lineTo(x, horizon - 22 - 18 * std::sin(x / 130.0) - 10 * std::sin(x / 47.0 + 1));
    hills.lineTo(w, horizon + 30);
    hills.lineTo(0, horizon + 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(112, 156, 120));
    p.drawPath(hills);

    // The meadow rolls gently towards the viewer.
    QPainterPath field;
    field.moveTo(0, horizon + 6);
    for (int x = 0; x <= w; x += 8)
        field.lineTo(x, horizon + 4 - 10 * std::sin(x / 210.0 + 0.6));
    field.lineTo(w, h);
    field.lineTo(0, h);
    QLinearGradient fg(0, horizon - 10, 0, h);
    fg.setColorAt(0, QColor(132, 190, 70));
    fg.setColorAt(0.35, QColor(96, 170, 52));
    fg.setColorAt(1, QColor(46, 120, 34));
    p.setBrush(fg);
    p.drawPath(field);

    // The tree's shadow falls to the lower right, away from the sun.
    const QPointF foot(760, 612);
    QRadialGradient shadow(foot + QPointF(40, 6), 170);
    shadow.setColorAt(0, QColor(20, 60, 10, 130));
    shadow.setColorAt(1, QColor(20, 60, 10, 0));
    p.setBrush(shadow);
    p.drawEllipse(foot + QPointF(40, 6), 190, 34);

    p.save();
    // Keeps blades at the field's edge off the hills. The clip is lifted again before the tree,
    // which rises above the field.
    p.setClipPath(field);
    grass(p, QRectF(0, horizon - 20, w, h - horizon + 20), 26000, random, 1.0);
    p.restore();

    PlantArt::trunk(p, foot, 220, 46, 1002);
    // Grass grows up around the trunk's foot.
    grass(p, QRectF(foot.x() - 60, foot.y() - 6, 120, 14), 500, random, 1.3);
    // The crown's lower edge is at 612 - 470 + 330 = 472, while a trunk 220 high ends at 392.
    // Painted after the trunk, the crown covers that overlap of 80 pixels.
    PlantArt::foliage(
        p, QRectF(foot.x() - 200, foot.y() - 470, 400, 330), QColor(58, 130, 40), 30, 190, 1003);

    // Flowers in the grass.
    for (int i = 0; i < 260; ++i) {
        const double t = std::pow(random.uniform(), 0.7);
        const QPointF at(random.range(0, w), horizon + 20 + t * (h - horizon - 20));
        const double r = 0.8 + 2.2 * t;
        const int kind = random.below(3);
        const QColor c = kind == 0 ? QColor(255, 255, 245)
            : kind == 1            ? QColor(250, 220, 60)
                                   : QColor(220, 120, 200);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at, r, r);
    }
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage SceneArt::warehouse()
{
    const int w = 640;
    const int h = 526;
    const double horizon = 330;
    // Only the left half is drawn; the right is its mirror image.
    QImage half = Paint::canvas(w / 2, h, Qt::white);
    QPainter p;
    Paint::begin(p, half);
    sky(p, QRectF(0, 0, w / 2, horizon + 20), QColor(10, 34, 128), QColor(86, 140, 214));
    Xorshift random(2001);
    cloud(p, QPointF(90, 120), 210, 60, random);
    // This cloud runs from about 200 to 400, but the half ends at 320. The cut edge meets its own
    // mirror image, and together they make one symmetric cloud.
    cloud(p, QPointF(300, 215), 200, 48, random);
    cloud(p, QPointF(60, 290), 160, 30, random);
    cloud(p, QPointF(300, 60), 140, 36, random);

    QPainterPath field;
    field.moveTo(0, horizon);
    for (int x = 0; x <= w / 2; x += 8)
        field.lineTo(x, horizon + 6 * std::sin(x / 90.0));
    field.lineTo(w / 2, h);
    field.lineTo(0, h);
    QLinearGradient fg(0, horizon - 6, 0, h);
    fg.setColorAt(0, QColor(120, 184, 70));
    fg.setColorAt(1, QColor(60, 138, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    p.drawPath(field);
    // Fine, low-contrast grass so that the thumbnails standing on it stay readable.
    p.setClipPath(field);
    Xorshift blades(2002);
    grass(p, QRectF(0, horizon - 8, w / 2, h - horizon + 8), 5000, blades, 0.6);
    // The painter must end before it can begin on the full image. begin() also resets its
    // settings, so the field's clip does not carry over.
    p.end();

    QImage image = Paint::canvas(w, h, Qt::white);
    Paint::begin(p, image);
    p.drawImage(0, 0, half);
    p.drawImage(w / 2, 0, half.mirrored(true, false));

    // The window's title, in a flowing italic across the top.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setItalic(true);
    font.setBold(true);
    const QString title = QStringLiteral("Склад стройматириалов");
    // As large as fits the width with a margin.
    int pixels = 60;
    // Tries 60 down to 13 and stops at the first size that fits 580 pixels; if none fits, the font
    // stays at 13. Qt needs a QGuiApplication before fonts can be measured.
    for (; pixels > 12; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(title) <= w - 60)
            break;
    }
    p.setFont(font);
    const QRectF band(0, 40, w, 80);
    p.setPen(QColor(0, 10, 60, 160));
    p.drawText(band.translated(3, 3), Qt::AlignCenter, title);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, title);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage SceneArt::brickWall()
{
    const int w = 154;
    const int h = 311;
    const int brickW = 24;
    const int brickH = 10; // including the joint
    QImage image(w, h, QImage::Format_Grayscale8);
    const ValueNoise noise(3001);
    Xorshift random(3002);
    // One tone per brick, looked up by its row and column.
    auto tone = [](int row, int column) {
        // The hash relies on unsigned arithmetic wrapping round. It gives a tone from 54 to 81
        // that is the same for all pixels of one brick.
        uint32_t hsh = uint32_t(row) * 73856093u ^ uint32_t(column) * 19349663u;
        hsh ^= hsh >> 13;
        hsh *= 0x5bd1e995u;
        hsh ^= hsh >> 15;
        return 54 + int(hsh % 28);
    };
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        const int row = y / brickH;
        const int inRowY = y % brickH;
        // Odd rows shift by half a brick. At x = 20, y = 13 the row is 1 and x + shift is 32,
        // which gives column 1, 8 pixels from its left edge.
        const int shift = (row % 2) * (brickW / 2);
        for (int x = 0; x < w; ++x) {
            const int column = (x + shift) / brickW;
            const int inX = (x + shift) % brickW;
            double v;
            if (inRowY >= brickH - 2 || inX >= brickW - 2) {
                // The joint, recessed and in shadow on its upper side.
                v = (inRowY == brickH - 2 || inX == brickW - 2) ? 36 : 50;
                v += 6 * noise.at(x * 0.7, y * 0.7);
            } else {
                v = tone(row, column);
                v += 9 * noise.fractal(x / 5.0, y / 4.0, 3) + random.range(-5, 5);
                // Top and left edges are lit, the other two dark. At the top right and bottom left
                // corners, where both tests hold, the first one wins and the pixel is light.
                if (inRowY == 0 || inX == 0)
                    v += 14;
                else if (inRowY == brickH - 3 || inX == brickW - 3)
                    v -= 12;
            }
            line[x] = uchar(std::clamp(int(std::lround(v)), 0, 255));
        }
    }
    return image;
}
