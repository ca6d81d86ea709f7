#pragma once

#include <QByteArray>
#include <QColor>
#include <QGradientStops>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <algorithm>

// The plain data that a parsed movie is made of. Coordinates are twips, as the
// file stores them; only the renderer turns them into pixels.

// A colour transform: each channel becomes channel * mul + add, clamped to 0..255.
struct SwfColorTransform
{
    float mul[4] = {1, 1, 1, 1};
    float add[4] = {0, 0, 0, 0};

    bool isIdentity() const
    {
        for (int i = 0; i < 4; ++i) {
            if (mul[i] != 1 || add[i] != 0)
                return false;
        }
        return true;
    }

    // this applied after inner: the transform of a child drawn inside its parent.
    SwfColorTransform after(const SwfColorTransform &inner) const
    {
        SwfColorTransform out;
        for (int i = 0; i < 4; ++i) {
            out.mul[i] = mul[i] * inner.mul[i];
            out.add[i] = inner.add[i] * mul[i] + add[i];
        }
        return out;
    }

    QColor apply(const QColor &c) const
    {
        const float in[4] = {float(c.red()), float(c.green()), float(c.blue()), float(c.alpha())};
        int out[4];
        for (int i = 0; i < 4; ++i)
            out[i] = int(std::clamp(in[i] * mul[i] + add[i], 0.0f, 255.0f));
        return QColor(out[0], out[1], out[2], out[3]);
    }

    bool operator==(const SwfColorTransform &other) const
    {
        return std::equal(mul, mul + 4, other.mul) && std::equal(add, add + 4, other.add);
    }
};

struct SwfFillStyle
{
    enum class Type { Solid, LinearGradient, RadialGradient, FocalGradient, Bitmap };
    enum class Spread { Pad, Reflect, Repeat };

    Type type = Type::Solid;
    QColor color = Qt::black;
    // Gradient square (-16384..16384 twips) or bitmap pixels into shape space.
    QTransform matrix;
    QGradientStops stops;
    Spread spread = Spread::Pad;
    bool linearRgb = false; // colours blended in linear light, not in sRGB
    float focalPoint = 0;
    quint16 bitmapId = 0;
    bool bitmapRepeat = true;
    bool bitmapSmooth = true;
};

struct SwfLineStyle
{
    float width = 20; // twips
    QColor color = Qt::black;
    bool hasFill = false;
    SwfFillStyle fill;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    float miterLimit = 3;
    bool noHScale = false;
    bool noVScale = false;
};

// One group of styles of a shape: the styles in force between two "new styles"
// records, with the outline of each fill and line style gathered into one path.
struct SwfShapeLayer
{
    QList<SwfFillStyle> fills;
    QList<QPainterPath> fillPaths; // one per fill style, same index
    QList<SwfLineStyle> lines;
    QList<QPainterPath> linePaths; // one per line style, same index
};

struct SwfShape
{
    QRectF bounds;
    QList<SwfShapeLayer> layers;
    int edgeCount = 0;
};

struct SwfPlaceObject
{
    quint16 depth = 0;
    bool move = false;
    bool hasCharacter = false;
    quint16 characterId = 0;
    bool hasMatrix = false;
    QTransform matrix;
    bool hasColorTransform = false;
    SwfColorTransform colorTransform;
    bool hasRatio = false;
    quint16 ratio = 0;
    bool hasName = false;
    QString name;
    bool hasClipDepth = false;
    quint16 clipDepth = 0;
    bool hasVisible = false;
    bool visible = true;
};

// What one frame of a timeline does, in file order.
struct SwfFrameTag
{
    enum class Kind { Place, Remove, Actions, InitActions };
    Kind kind = Kind::Place;
    SwfPlaceObject place; // Place; Remove uses place.depth
    QByteArray actions; // Actions, InitActions
};

struct SwfFrame
{
    QList<SwfFrameTag> tags;
    QString label;
};

struct SwfTimeline
{
    QList<SwfFrame> frames;
    QHash<QString, int> labels; // lower-case label -> frame index
};

struct SwfButtonRecord
{
    enum State { Up = 1, Over = 2, Down = 4, HitTest = 8 };
    quint8 states = 0;
    quint16 characterId = 0;
    quint16 depth = 0;
    QTransform matrix;
    SwfColorTransform colorTransform;
};

struct SwfButtonAction
{
    // Transition bits: the low byte of the file's first flag byte in bits 0-7,
    // the second byte (key code, OverDownToIdle) in bits 8-15.
    enum Condition : quint16 {
        IdleToOverUp = 0x01,
        OverUpToIdle = 0x02,
        OverUpToOverDown = 0x04, // press
        OverDownToOverUp = 0x08, // release inside
        OverDownToOutDown = 0x10,
        OutDownToOverDown = 0x20,
        OutDownToIdle = 0x40,
        IdleToOverDown = 0x80,
    };
    quint16 conditions = 0;
    QByteArray actions;
};

// A bitmap as its tag stores it. It is decoded only when it is first drawn,
// so a movie costs the memory of the pictures it shows, not of all it holds.
struct SwfBitmap
{
    enum class Format { Jpeg, JpegWithAlpha, Lossless, LosslessWithAlpha };
    Format format = Format::Jpeg;
    QByteArray data; // the tag's body after the id; JPEG: the movie's tables joined in front
    QByteArray alpha; // JpegWithAlpha: the zlib-compressed alpha plane
    QSize pixels; // read from the image's header; empty: it cannot be decoded

    QSize size() const { return pixels; }
    bool isNull() const { return pixels.isEmpty(); }
};

struct SwfButton
{
    QList<SwfButtonRecord> records;
    QList<SwfButtonAction> actions;
    bool trackAsMenu = false;
};
