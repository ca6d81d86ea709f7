// makemovies OUTDIR
//
// Writes house.swf (the intro: a house is built, then the movie asks for the
// main window) and Material.swf (the warehouse banner: sky, drifting clouds and
// building materials) into OUTDIR. The movies are drawn by code, so they come
// out the same byte for byte every time.

#include "support/swfwriter/swfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace {

// SWF measures in twips, twenty to a pixel; the drawing code below thinks in pixels and converts
// here. Half pixels stay exact, and negative values round like positive ones: 12.5 becomes 250 and
// -85 becomes -1700.
int tw(double px)
{
    return int(std::lround(px * 20.0));
}

QPoint pt(double x, double y)
{
    return QPoint(tw(x), tw(y));
}

QRect box(double x, double y, double w, double h)
{
    return QRect(tw(x), tw(y), tw(w), tw(h));
}

// Scales about the character's own origin, then moves it. The scale needs no conversion because
// shapes are already in twips. Where a shape lies around its origin decides which part stays still
// as it grows.
QTransform at(double x, double y, double sx = 1, double sy = 1)
{
    return QTransform(sx, 0, 0, sy, tw(x), tw(y));
}

SwfColorTransform alpha(double a)
{
    SwfColorTransform cx;
    cx.mul[3] = float(a);
    return cx;
}

// Starts fast and slows down: 0.5 gives 0.75. Input outside 0 to 1 is clamped, so the result
// cannot overshoot.
double easeOut(double t)
{
    t = qBound(0.0, t, 1.0);
    return 1 - (1 - t) * (1 - t);
}

// Several overlapping puffs in one fill read as one cloud (drawn with the
// winding rule, so the overlaps stay filled).
void addCloud(SwfShapeBuilder &s, int fill, double x, double y, double scale)
{
    // Offset and radius of each puff at scale 1. The cloud reaches from 18 left of x to 70 right
    // of it, and from 20 above y to 34 below, which matters when placing two side by side.
    const double puffs[][3] = {{0, 10, 18}, {16, 2, 22}, {38, 6, 19}, {55, 12, 15}, {22, 14, 20}};
    for (const auto &p : puffs) {
        const double r = p[2] * scale;
        s.addEllipse(box(x + p[0] * scale - r, y + p[1] * scale - r, 2 * r, 2 * r), fill);
    }
}

// The command that opens the main window. The movie stops with it, so however
// it was sent (by a click or at the end) it is sent once.
QByteArray fsCommandOpen()
{
    SwfActionWriter a;
    a.fsCommand(QStringLiteral("open")).stop();
    return a.bytes();
}

constexpr int houseWidth = 417;
constexpr int houseHeight = 366;

// The characters of the intro, each defined once.
struct HouseParts
{
    quint16 sky = 0;
    quint16 ground = 0;
    quint16 sun = 0;
    quint16 wall = 0;
    quint16 roof = 0;
    quint16 chimney = 0;
    quint16 window = 0;
    quint16 door = 0;
    quint16 puff = 0;
    quint16 button = 0;
};

// SWF needs a character's definition before anything places it, so this runs before
// houseTimeline(). Sky, sun and ground are drawn at their final places on the stage. Wall, roof,
// chimney and door have y = 0 at their lower edge, so a matrix can set them down on a given
// height.
HouseParts defineHouseParts(SwfWriter &movie)
{
    constexpr int width = houseWidth;
    constexpr int height = houseHeight;
    HouseParts parts;
    SwfShapeBuilder sky;
    sky.addRect(box(0, 0, width, 300),
        sky.addLinearGradient(
            box(0, 0, width, 300), 90, {{0.0, QColor(0x6F, 0xB8, 0xEC)}, {1.0, QColor(0xE4, 0xF4, 0xFF)}}));
    parts.sky = movie.defineShape(sky);

    SwfShapeBuilder ground;
    // Starts 10 pixels above the sky's lower edge, so that the background colour cannot show
    // between them.
    ground.addRect(box(0, 290, width, height - 290),
        ground.addLinearGradient(box(0, 290, width, height - 290), 90,
            {{0.0, QColor(0x74, 0xC1, 0x4B)}, {1.0, QColor(0x3C, 0x86, 0x2A)}}));
    parts.ground = movie.defineShape(ground);

    SwfShapeBuilder sun;
    sun.addEllipse(box(322, 32, 56, 56),
        sun.addRadialGradient(box(322, 32, 56, 56),
            {{0.0, QColor(0xFF, 0xF6, 0xA8)}, {0.7, QColor(0xFF, 0xD8, 0x3A)},
                {1.0, QColor(0xFF, 0xC4, 0x20, 0)}}));
    parts.sun = movie.defineShape(sun);

    // The wall is drawn upward from its bottom-left corner, so a vertical scale
    // from 0 to 1 raises it course by course.
    SwfShapeBuilder wall;
    const int brick = wall.addSolidFill(QColor(0xC6, 0x5B, 0x3F));
    const int mortar = wall.addLineStyle(tw(1), QColor(0xEB, 0xC1, 0xA9));
    const int edge = wall.addLineStyle(tw(2), QColor(0x7A, 0x30, 0x1E));
    wall.addRect(box(0, -130, 200, 130), brick, edge);
    // Ten courses of 13 make up the height of 130, so rows 1 to 9 give the lines between them.
    // They stop 1 pixel inside the wall to spare its edge line.
    for (int row = 1; row < 10; ++row) {
        const double y = -row * 13.0;
        wall.setStyles(0, 0, mortar);
        wall.moveTo(pt(1, y));
        wall.lineTo(pt(199, y));
    }
    for (int row = 0; row < 10; ++row) {
        // Odd courses shift their upright joints by half a brick: even ones start at 25, odd ones
        // at 37.5. A joint is 11 pixels long and stays 1 pixel clear of the lines above and below.
        const double offset = row % 2 ? 12.5 : 0;
        for (double x = 25 + offset; x < 199; x += 25) {
            wall.setStyles(0, 0, mortar);
            wall.moveTo(pt(x, -row * 13.0 - 1));
            wall.lineTo(pt(x, -row * 13.0 - 12));
        }
    }
    parts.wall = movie.defineShape(wall);

    SwfShapeBuilder roof;
    const int tiles = roof.addLinearGradient(
        box(0, -85, 236, 85), 90, {{0.0, QColor(0xA8, 0x36, 0x26)}, {1.0, QColor(0x6E, 0x1E, 0x14)}});
    const int roofEdge = roof.addLineStyle(tw(2), QColor(0x4A, 0x12, 0x0C));
    roof.addPolygon(QPolygon({pt(0, 0), pt(118, -85), pt(236, 0)}), tiles, roofEdge);
    const int tileLine = roof.addLineStyle(tw(1), QColor(0xC9, 0x5A, 0x44));
    for (int i = 1; i < 5; ++i) {
        const double y = -i * 17.0;
        // Half the triangle's width at this height: 17 above the eaves it is 118 * 68 / 85 = 94.4.
        // With 3 taken off both ends, the line runs from 26.6 to 209.4.
        const double half = 118.0 * (85 + y) / 85.0;
        roof.setStyles(0, 0, tileLine);
        roof.moveTo(pt(118 - half + 3, y));
        roof.lineTo(pt(118 + half - 3, y));
    }
    parts.roof = movie.defineShape(roof);

    SwfShapeBuilder chimney;
    chimney.addRect(box(0, -40, 22, 40), chimney.addSolidFill(QColor(0x8C, 0x3B, 0x2A)),
        chimney.addLineStyle(tw(2), QColor(0x4A, 0x12, 0x0C)));
    parts.chimney = movie.defineShape(chimney);

    SwfShapeBuilder window;
    const int frame = window.addSolidFill(QColor(0xFA, 0xFA, 0xF4));
    window.addRect(box(0, 0, 46, 42), frame, window.addLineStyle(tw(1), QColor(0x80, 0x80, 0x78)));
    // Starts a new set of SWF styles. Numbers such as `frame` belong to the old set, so the glass
    // gets its style after this call.
    window.newStyles();
    const int glass = window.addLinearGradient(
        box(4, 4, 38, 34), 60, {{0.0, QColor(0xBF, 0xE6, 0xFF)}, {1.0, QColor(0x4C, 0x8F, 0xC8)}});
    window.addRect(box(4, 4, 17, 15), glass);
    window.addRect(box(25, 4, 17, 15), glass);
    window.addRect(box(4, 23, 17, 15), glass);
    window.addRect(box(25, 23, 17, 15), glass);
    parts.window = movie.defineShape(window);

    SwfShapeBuilder door;
    door.addRect(box(0, -66, 48, 66),
        door.addLinearGradient(
            box(0, -66, 48, 66), 0, {{0.0, QColor(0x8A, 0x55, 0x30)}, {1.0, QColor(0x5E, 0x36, 0x1C)}}),
        door.addLineStyle(tw(2), QColor(0x3A, 0x20, 0x10)));
    const int panel = door.addLineStyle(tw(1), QColor(0xA8, 0x74, 0x4C));
    door.addRect(box(7, -59, 34, 22), 0, panel);
    door.addRect(box(7, -31, 34, 24), 0, panel);
    door.addEllipse(box(38, -36, 6, 6), door.addSolidFill(QColor(0xE8, 0xC3, 0x4A)));
    parts.door = movie.defineShape(door);

    SwfShapeBuilder puff;
    // Centred on the origin, so that it swells evenly when the timeline scales it. The fade there
    // multiplies the fill's own opacity.
    puff.addEllipse(box(-9, -9, 18, 18), puff.addSolidFill(QColor(0xF2, 0xF2, 0xF2, 0xD0)));
    parts.puff = movie.defineShape(puff);

    // The whole stage answers a click: only the hit state has a shape, so the
    // button itself is never seen.
    SwfShapeBuilder hit;
    hit.addRect(box(0, 0, width, height), hit.addSolidFill(Qt::black));
    const quint16 hitId = movie.defineShape(hit);
    SwfButtonRecord hitRecord;
    hitRecord.states = SwfButtonRecord::HitTest;
    hitRecord.characterId = hitId;
    hitRecord.depth = 1;
    SwfButtonAction release;
    // The click counts when the mouse button is let go over the hit area, not when it is pressed.
    release.conditions = SwfButtonAction::OverDownToOverUp;
    release.actions = fsCommandOpen();
    parts.button = movie.defineButton2({hitRecord}, {release});
    return parts;
}

// Builds the house in the timeline's frames and asks for the main window at the end.
void houseTimeline(SwfTimelineWriter &t, const HouseParts &parts, int frames)
{
    // Higher depths lie in front. The roof hides the chimney's foot, and the wall stands in front
    // of the roof's lower edge. The button is above them all, so no part of the house comes
    // between it and the mouse.
    enum Depth {
        SkyDepth = 1,
        SunDepth,
        GroundDepth,
        ChimneyDepth,
        RoofDepth,
        WallDepth,
        WindowLeft,
        WindowRight,
        DoorDepth,
        Puff1,
        Puff2,
        Puff3,
        ButtonDepth = 100
    };
    // SWF keeps a placed object on the stage from frame to frame, so a part is placed once, in its
    // first frame, and afterwards moved by its depth. f counts from 0, while the frame numbers in
    // the comments count from 1.
    for (int f = 0; f < frames; ++f) {
        if (f == 0) {
            t.placeObject(SkyDepth, parts.sky);
            t.placeObject(SunDepth, parts.sun);
            t.placeObject(GroundDepth, parts.ground);
            t.placeObject(ButtonDepth, parts.button);
        }
        // Walls: frames 1 to 14.
        const double wallT = easeOut((f + 1) / 14.0);
        if (f == 0)
            t.placeObject(WallDepth, parts.wall, at(108, 300, 1, wallT));
        else if (f < 14)
            t.moveObject(WallDepth, at(108, 300, 1, wallT));
        // Roof and chimney drop in: frames 15 to 24.
        if (f >= 14 && f < 24) {
            // The height still to fall: 153.9 at f = 14 and 0 at f = 23. Roof and chimney share it
            // and so come down as one piece.
            const double drop = (1 - easeOut((f - 13) / 10.0)) * 190;
            if (f == 14) {
                t.placeObject(ChimneyDepth, parts.chimney, at(252, 150 - drop));
                t.placeObject(RoofDepth, parts.roof, at(90, 172 - drop));
            } else {
                t.moveObject(ChimneyDepth, at(252, 150 - drop));
                t.moveObject(RoofDepth, at(90, 172 - drop));
            }
        }
        // Windows fade in: frames 25 to 32.
        if (f >= 24 && f < 32) {
            // Runs from 1/8 at f = 24 to 1 at f = 31, after which the windows need no more moves
            // and stay opaque.
            const SwfColorTransform fade = alpha((f - 23) / 8.0);
            if (f == 24) {
                SwfPlaceObject left;
                left.depth = WindowLeft;
                left.hasCharacter = true;
                left.characterId = parts.window;
                left.hasMatrix = true;
                left.matrix = at(128, 196);
                left.hasColorTransform = true;
                left.colorTransform = fade;
                t.place(left);
                // The record is reused: character and fade stay as they are, and depth and place
                // change for the right window.
                left.depth = WindowRight;
                left.matrix = at(244, 196);
                t.place(left);
            } else {
                t.moveObject(WindowLeft, at(128, 196), fade);
                t.moveObject(WindowRight, at(244, 196), fade);
            }
        }
        // The door grows from the doorstep: frames 33 to 40.
        if (f >= 32 && f < 40) {
            // Grows from 0.23 to 1, upwards from the foot at 300. An x of 184 centres the door's
            // 48 pixels on the wall's middle at 208.
            const double doorT = easeOut((f - 31) / 8.0);
            if (f == 32)
                t.placeObject(DoorDepth, parts.door, at(184, 300, 1, doorT));
            else
                t.moveObject(DoorDepth, at(184, 300, 1, doorT));
        }
        // Smoke rises from the chimney: frames 41 to 48.
        if (f >= 40) {
            const int depths[] = {Puff1, Puff2, Puff3};
            for (int i = 0; i < 3; ++i) {
                // The puffs set off two frames apart, at f = 40, 42 and 44. A negative age means
                // the puff is not on the stage yet, so there is nothing to move.
                const int age = f - 40 - i * 2;
                if (age < 0)
                    continue;
                const double grow = 0.6 + age * 0.12;
                // Starts over the chimney's middle, 252 + 11 = 263, and 10 pixels above its top.
                // At age 7, the oldest in 48 frames, a puff is at (284, 51), 1.44 times its size
                // and at 0.3 opacity.
                const QTransform where = at(263 + age * 3.0, 100 - age * 7.0, grow, grow);
                const SwfColorTransform fade = alpha(qMax(0.2, 1 - age * 0.1));
                if (age == 0) {
                    SwfPlaceObject p;
                    p.depth = quint16(depths[i]);
                    p.hasCharacter = true;
                    p.characterId = parts.puff;
                    p.hasMatrix = true;
                    p.matrix = where;
                    p.hasColorTransform = true;
                    p.colorTransform = fade;
                    t.place(p);
                } else {
                    t.moveObject(depths[i], where, fade);
                }
            }
        }
        // The action must be added before showFrame(), which closes the frame, to belong to the
        // last one.
        if (f == frames - 1)
            t.doAction(fsCommandOpen());
        t.showFrame();
    }
}

QByteArray house()
{
    // Tied to the fixed steps in houseTimeline(), which run up to frame 48: with fewer frames the
    // smoke, or more, would be cut off.
    constexpr int frames = 48; // four seconds at 12 frames a second
    SwfWriter movie(QSize(houseWidth, houseHeight), 12);
    movie.setBackgroundColor(QColor(0xDF, 0xF3, 0xFF));
    const HouseParts parts = defineHouseParts(movie);
    houseTimeline(movie.timeline(), parts, frames);
    return movie.toSwf(true);
}

QByteArray material()
{
    constexpr int width = 681;
    constexpr int height = 161;
    constexpr int frames = 72; // six seconds at 12 frames a second, then again
    constexpr int period = 227; // the cloud row repeats every third of the banner
    SwfWriter movie(QSize(width, height), 12);
    movie.setBackgroundColor(QColor(0xBF, 0xE3, 0xFF));

    SwfShapeBuilder sky;
    // The gradient ends at 125, just above the ground's top at 128, so its full range of colour
    // can be seen.
    sky.addRect(box(0, 0, width, height),
        sky.addLinearGradient(
            box(0, 0, width, 125), 90, {{0.0, QColor(0x3F, 0x86, 0xD6)}, {1.0, QColor(0xC6, 0xE7, 0xFF)}}));
    const quint16 skyId = movie.defineShape(sky);

    SwfShapeBuilder sun;
    sun.addEllipse(box(598, 8, 54, 54),
        sun.addRadialGradient(box(598, 8, 54, 54),
            {{0.0, QColor(0xFF, 0xF8, 0xB8)}, {0.65, QColor(0xFF, 0xDC, 0x48)},
                {1.0, QColor(0xFF, 0xC8, 0x30, 0)}}));
    const quint16 sunId = movie.defineShape(sun);

    SwfShapeBuilder clouds;
    const int white = clouds.addSolidFill(QColor(0xFF, 0xFF, 0xFF, 0xE8));
    addCloud(clouds, white, 20, 22, 1.0);
    addCloud(clouds, white, 130, 52, 0.7);
    // Puffs overlap: the winding rule fills them as one cloud.
    const quint16 cloudsId = movie.defineShape(clouds, 4, true);

    SwfShapeBuilder haze;
    const int faint = haze.addSolidFill(QColor(0xFF, 0xFF, 0xFF, 0x90));
    addCloud(haze, faint, 20, 14, 0.35);
    const quint16 hazeId = movie.defineShape(haze, 4, true);

    SwfShapeBuilder ground;
    ground.addRect(box(0, 128, width, height - 128),
        ground.addLinearGradient(box(0, 128, width, height - 128), 90,
            {{0.0, QColor(0x8B, 0xC3, 0x4A)}, {1.0, QColor(0x55, 0x8B, 0x2F)}}));
    const quint16 groundId = movie.defineShape(ground);

    // The materials on the ground, one shape: a brick stack, planks, a window,
    // a door, roof tiles and cement bags.
    SwfShapeBuilder goods;
    const int brickFill = goods.addSolidFill(QColor(0xC2, 0x55, 0x38));
    const int brickLine = goods.addLineStyle(tw(1), QColor(0xEF, 0xCF, 0xBC));
    // Courses of 5 and 4 bricks in turn, the shorter ones set in by half a brick. The stack stands
    // at 132, 4 pixels below the ground's upper edge, so that it rests on the grass and not on its
    // rim.
    for (int row = 0; row < 5; ++row) {
        const double offset = row % 2 ? 11 : 0;
        for (int i = 0; i < (row % 2 ? 4 : 5); ++i)
            goods.addRect(box(24 + offset + i * 22, 132 - (row + 1) * 10, 22, 10), brickFill, brickLine);
    }
    const int wood = goods.addLinearGradient(
        box(150, 100, 130, 36), 90, {{0.0, QColor(0xE2, 0xB5, 0x7A)}, {1.0, QColor(0xB0, 0x7C, 0x45)}});
    const int woodLine = goods.addLineStyle(tw(1), QColor(0x7A, 0x50, 0x28));
    for (int i = 0; i < 4; ++i)
        goods.addRect(box(150 + (i % 2) * 6, 124 - i * 8, 124, 8), wood, woodLine);
    const int frameWhite = goods.addSolidFill(QColor(0xF7, 0xF7, 0xF2));
    const int frameLine = goods.addLineStyle(tw(1), QColor(0x88, 0x88, 0x80));
    goods.addPolygon(QPolygon({pt(300, 132), pt(312, 62), pt(362, 66), pt(352, 132)}), frameWhite, frameLine);
    const int glass = goods.addLinearGradient(
        box(306, 68, 50, 60), 70, {{0.0, QColor(0xC4, 0xE8, 0xFF)}, {1.0, QColor(0x4E, 0x92, 0xCC)}});
    goods.addPolygon(QPolygon({pt(307, 127), pt(315, 69), pt(334, 70), pt(327, 127)}), glass);
    goods.addPolygon(QPolygon({pt(331, 127), pt(338, 71), pt(357, 72), pt(347, 127)}), glass);
    const int doorWood = goods.addLinearGradient(
        box(384, 52, 52, 80), 0, {{0.0, QColor(0x8E, 0x58, 0x32)}, {1.0, QColor(0x5C, 0x35, 0x1B)}});
    const int doorLine = goods.addLineStyle(tw(2), QColor(0x3A, 0x20, 0x10));
    goods.addRect(box(384, 52, 52, 80), doorWood, doorLine);
    goods.addRect(box(392, 60, 36, 26), 0, goods.addLineStyle(tw(1), QColor(0xAE, 0x7A, 0x52)));
    goods.addEllipse(box(426, 92, 6, 6), goods.addSolidFill(QColor(0xE8, 0xC3, 0x4A)));
    const int tileFill = goods.addSolidFill(QColor(0xB8, 0x3A, 0x24));
    const int tileLine = goods.addLineStyle(tw(1), QColor(0x6E, 0x1E, 0x14));
    for (int row = 0; row < 3; ++row) {
        // Rows of 5, 4 and 3 tiles, each starting half a tile further right than the one below.
        for (int i = 0; i < 5 - row; ++i) {
            const double x = 462 + row * 9 + i * 18;
            const double y = 132 - row * 12;
            // The tile is traced clockwise on the screen, so its inside lies to the right of the
            // path; the second fill is the one for that side.
            goods.setStyles(0, tileFill, tileLine);
            goods.moveTo(pt(x, y));
            goods.lineTo(pt(x, y - 12));
            goods.lineTo(pt(x + 18, y - 12));
            goods.lineTo(pt(x + 18, y));
            // The control point 8 pixels above the corners lifts the middle of the curve by 4,
            // which arches the tile's lower edge.
            goods.curveTo(pt(x + 9, y - 8), pt(x, y));
        }
    }
    const int bag = goods.addSolidFill(QColor(0xD9, 0xD2, 0xBE));
    const int bagLine = goods.addLineStyle(tw(1), QColor(0x8C, 0x84, 0x70));
    goods.addPolygon(
        QPolygon({pt(572, 132), pt(570, 112), pt(576, 106), pt(618, 106), pt(624, 112), pt(622, 132)}), bag,
        bagLine);
    goods.addPolygon(
        QPolygon({pt(582, 106), pt(580, 88), pt(586, 82), pt(624, 82), pt(630, 88), pt(628, 106)}), bag,
        bagLine);
    goods.addRect(box(586, 116, 22, 8), goods.addSolidFill(QColor(0x3A, 0x6E, 0xB0)));
    const quint16 goodsId = movie.defineShape(goods);

    // Copies take consecutive depths, haze 10 to 17 and clouds 20 to 23. More than ten haze copies
    // would run into the clouds' depths.
    enum Depth {
        SkyDepth = 1,
        SunDepth = 2,
        HazeDepth = 10,
        CloudDepth = 20,
        GroundDepth = 40,
        GoodsDepth = 41
    };
    SwfTimelineWriter &t = movie.timeline();
    // Each row moves one period per loop, so the last frame meets the first.
    auto cloudX = [](int copy, int f, int rowPeriod, int span) {
        // A copy's own slot less the distance drifted so far. Clouds move 227 / 72, about 3.15
        // pixels a frame. At f = 72 copy 1 would stand where copy 0 began, so the return to f = 0
        // does not show.
        return double(copy * rowPeriod) - double(f) * span / frames;
    };
    for (int f = 0; f < frames; ++f) {
        if (f == 0) {
            t.placeObject(SkyDepth, skyId);
            t.placeObject(SunDepth, sunId);
            t.placeObject(GroundDepth, groundId);
            t.placeObject(GoodsDepth, goodsId);
        }
        // Four copies are needed for three periods of width: the fourth starts beyond the right
        // edge and fills the gap as the row drifts left.
        for (int copy = 0; copy < 4; ++copy) {
            const QTransform cloud = at(cloudX(copy, f, period, period), 0);
            if (f == 0)
                t.placeObject(CloudDepth + copy, cloudsId, cloud);
            else
                t.moveObject(CloudDepth + copy, cloud);
        }
        // The haze drifts at half the speed.
        for (int copy = 0; copy < 8; ++copy) {
            // Integer division makes this period 113. Spacing and drift per loop must be equal, or
            // the row would jump when the movie starts again. Eight copies span 904 pixels, and
            // still reach 791 after a full drift, past the banner's 681.
            const QTransform where = at(cloudX(copy, f, period / 2, period / 2), 0);
            if (f == 0)
                t.placeObject(HazeDepth + copy, hazeId, where);
            else
                t.moveObject(HazeDepth + copy, where);
        }
        t.showFrame();
    }
    return movie.toSwf(true);
}

// Replaces an existing file. A write that stores fewer bytes than it was given counts as a
// failure, just like a file that cannot be opened.
bool write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "makemovies: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program's own name, so a size of 2 means exactly one directory was
    // given.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: makemovies OUTDIR\n");
        return 1;
    }
    const QDir out(args[1]);
    // mkpath() also makes missing parent directories.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "makemovies: cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    // A movie is complete in memory before its file is opened. If the first file fails, && stops
    // there, and Material.swf is neither built nor written.
    const bool ok = write(out.filePath(QStringLiteral("house.swf")), house())
        && write(out.filePath(QStringLiteral("Material.swf")), material());
    return ok ? 0 : 1;
}
