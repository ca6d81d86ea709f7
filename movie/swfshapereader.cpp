/*
 * Reads one shape record into layers of styles and ready-made painter paths. read() takes the
 * style arrays, then the bit-packed edge and style-change records, and files each edge under the
 * styles selected at that moment. When new style arrays arrive, and again at the end,
 * finishLayer() joins the collected edges into one path per style. The reader's position is shared
 * by all the functions, so every field has to be read in file order, even those whose value is not
 * used.
 */
#include "movie/swfshapereader.h"

#include "movie/swfcodes.h"

#include <unordered_map>
#include <vector>

namespace {

// One line or quadratic curve. A straight edge has its control point at its end, and appendEdge()
// ignores it. Swapping the ends and keeping the control point gives the same curve run backwards.
struct Edge
{
    QPoint from;
    QPoint control;
    QPoint to;
    bool curved = false;

    Edge reversed() const { return {to, control, from, curved}; }
};

// A layer still being collected. fillEdges[i] belongs to fills[i] and lineEdges[i] to lines[i];
// startLayer() keeps the sizes equal. The file counts styles from 1, so style n is at index n - 1.
struct PendingLayer
{
    QList<SwfFillStyle> fills;
    QList<SwfLineStyle> lines;
    std::vector<std::vector<Edge>> fillEdges;
    std::vector<std::vector<Edge>> lineEdges;
};

qint64 pointKey(const QPoint &p)
{
    // Puts x in the high and y in the low 32 bits, so different points get different keys. The
    // cast through quint32 keeps a negative y from spreading its sign into x: (1, -1) gives
    // 0x00000001FFFFFFFF.
    return (qint64(p.x()) << 32) ^ qint64(quint32(p.y()));
}

// Draws from wherever the path stands, so the caller must have brought it to e.from.
void appendEdge(QPainterPath &path, const Edge &e)
{
    if (e.curved)
        path.quadTo(e.control, e.to);
    else
        path.lineTo(e.to);
}

// Links the edges of one fill style into contours: from each unused edge, follow
// edges that start where the last one ended until the contour closes.
QPainterPath fillPath(const std::vector<Edge> &edges, Qt::FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule);
    if (edges.empty())
        return path;
    std::unordered_multimap<qint64, size_t> byStart;
    byStart.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i)
        byStart.emplace(pointKey(edges[i].from), i);
    std::vector<bool> used(edges.size(), false);

    // Finds an unused edge starting at p, or returns -1. The next edge in file order is tried
    // first, so a contour keeps to its own edges where several meet in one point. Reversed edges
    // run against file order and need the lookup: A-B, B-C become B-A, C-B, and after C-B comes
    // the earlier B-A.
    auto takeFrom = [&](const QPoint &p, size_t preferred) -> qsizetype {
        if (preferred < edges.size() && !used[preferred] && edges[preferred].from == p)
            return qsizetype(preferred);
        auto range = byStart.equal_range(pointKey(p));
        for (auto it = range.first; it != range.second; ++it) {
            // An edge taken by file order, or as the start of a contour, is still in the map, so
            // the used flags decide.
            if (!used[it->second]) {
                const size_t found = it->second;
                byStart.erase(it);
                return qsizetype(found);
            }
        }
        return -1;
    };

    for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i])
            continue;
        const QPoint start = edges[i].from;
        path.moveTo(start);
        size_t current = i;
        while (true) {
            used[current] = true;
            appendEdge(path, edges[current]);
            const QPoint end = edges[current].to;
            // The contour ends as soon as it returns to its start; edges left over begin contours
            // of their own in the outer loop.
            if (end == start)
                break;
            const qsizetype next = takeFrom(end, current + 1);
            if (next < 0)
                break;
            current = size_t(next);
        }
        // Also closes a contour that found no next edge, with a straight line back to its start.
        path.closeSubpath();
    }
    return path;
}

// Keeps the edges in file order and starts a new subpath only where the pen jumped, so connected
// edges get joins instead of caps. Nothing is closed here: an open line must stay open.
QPainterPath linePath(const std::vector<Edge> &edges)
{
    QPainterPath path;
    bool first = true;
    QPoint last;
    for (const Edge &e : edges) {
        if (first || e.from != last)
            path.moveTo(e.from);
        appendEdge(path, e);
        last = e.to;
        first = false;
    }
    return path;
}

// Adds a path for each style, empty if it has no edges, so that paths and styles keep the same
// index; the renderer depends on that.
SwfShapeLayer finishLayer(PendingLayer &pending, Qt::FillRule rule)
{
    SwfShapeLayer layer;
    layer.fills = pending.fills;
    layer.lines = pending.lines;
    for (const auto &edges : pending.fillEdges)
        layer.fillPaths.append(fillPath(edges, rule));
    for (const auto &edges : pending.lineEdges)
        layer.linePaths.append(linePath(edges));
    return layer;
}

void startLayer(PendingLayer &pending, QList<SwfFillStyle> fills, QList<SwfLineStyle> lines)
{
    pending.fills = std::move(fills);
    pending.lines = std::move(lines);
    // The sizes come from pending, as the parameters have just been moved from. assign() also
    // drops the edges of the previous layer.
    pending.fillEdges.assign(size_t(pending.fills.size()), {});
    pending.lineEdges.assign(size_t(pending.lines.size()), {});
}

// Colours carry alpha from version 3 on; earlier ones are three bytes and opaque.
QColor readColor(SwfBitReader &reader, int version)
{
    return version >= 3 ? reader.rgba() : reader.rgb();
}

// From version 2 on, a count byte of 255 means that the real count follows in 16 bits; in version
// 1 it is simply 255. The result is used to reserve memory, so it is cut to what can be there:
// with 20 bytes left and entries of at least 4, no more than 5.
int readCount(SwfBitReader &reader, int version, int minimumEntrySize)
{
    int count = reader.u8();
    if (count == 0xFF && version >= 2)
        count = reader.u16();
    // Never more entries than the bytes left could hold.
    const qsizetype bound = reader.remaining() / minimumEntrySize;
    return int(qMin<qsizetype>(count, bound));
}

} // namespace

SwfFillStyle SwfShapeReader::readFillStyle(SwfBitReader &reader, int version)
{
    SwfFillStyle style;
    const auto type = SwfFillType(reader.u8());
    switch (type) {
    case SwfFillType::Solid:
        style.type = SwfFillStyle::Type::Solid;
        style.color = readColor(reader, version);
        break;
    case SwfFillType::LinearGradient:
    case SwfFillType::RadialGradient:
    case SwfFillType::FocalGradient: {
        style.type = type == SwfFillType::LinearGradient ? SwfFillStyle::Type::LinearGradient
            : type == SwfFillType::RadialGradient        ? SwfFillStyle::Type::RadialGradient
                                                         : SwfFillStyle::Type::FocalGradient;
        style.matrix = reader.matrix();
        // Spread, blending mode and stop count share one byte: 2, 2 and 4 bits, so at most 15
        // stops.
        const int spread = int(reader.ubits(2));
        style.linearRgb = reader.ubits(2) == 1;
        const int count = int(reader.ubits(4));
        style.spread = spread == 1 ? SwfFillStyle::Spread::Reflect
            : spread == 2          ? SwfFillStyle::Spread::Repeat
                                   : SwfFillStyle::Spread::Pad;
        for (int i = 0; i < count; ++i) {
            const qreal ratio = reader.u8() / 255.0;
            const QColor color = readColor(reader, version);
            style.stops.append({ratio, color});
        }
        // The focal point follows the stops and is kept within the gradient's circle, -1 to 1.
        if (type == SwfFillType::FocalGradient)
            style.focalPoint = std::clamp(reader.fixed8(), -1.0f, 1.0f);
        // Leaves at least one stop in every gradient that is read.
        if (style.stops.isEmpty())
            style.stops.append({0.0, QColor(0, 0, 0, 0)});
        break;
    }
    case SwfFillType::RepeatingBitmap:
    case SwfFillType::ClippedBitmap:
    case SwfFillType::RepeatingHardBitmap:
    case SwfFillType::ClippedHardBitmap:
        style.type = SwfFillStyle::Type::Bitmap;
        style.bitmapId = reader.u16();
        style.matrix = reader.matrix();
        style.bitmapRepeat = type == SwfFillType::RepeatingBitmap || type == SwfFillType::RepeatingHardBitmap;
        style.bitmapSmooth = type == SwfFillType::RepeatingBitmap || type == SwfFillType::ClippedBitmap;
        break;
    default:
        // Unknown fill type: a transparent fill; the rest of the record is lost.
        style.color = QColor(0, 0, 0, 0);
        break;
    }
    return style;
}

QList<SwfFillStyle> SwfShapeReader::readFillStyles(SwfBitReader &reader, int version)
{
    QList<SwfFillStyle> styles;
    // The smallest solid fill is a type byte and a three-byte colour.
    const int count = readCount(reader, version, 4);
    styles.reserve(count);
    for (int i = 0; i < count && !reader.overrun(); ++i)
        styles.append(readFillStyle(reader, version));
    return styles;
}

QList<SwfLineStyle> SwfShapeReader::readLineStyles(SwfBitReader &reader, int version)
{
    QList<SwfLineStyle> styles;
    // A line style takes at least 5 bytes: a 16-bit width and a three-byte colour.
    const int count = readCount(reader, version, 5);
    styles.reserve(count);
    for (int i = 0; i < count && !reader.overrun(); ++i) {
        SwfLineStyle style;
        style.width = reader.u16();
        if (version >= 4) {
            // The version 4 flags fill exactly 16 bits. Those without a use here must still be
            // read, or the fields behind them would shift.
            const int startCap = int(reader.ubits(2));
            const int join = int(reader.ubits(2));
            style.hasFill = reader.ubits(1);
            style.noHScale = reader.ubits(1);
            style.noVScale = reader.ubits(1);
            reader.ubits(1); // pixel hinting
            reader.ubits(5);
            reader.ubits(1); // no close
            reader.ubits(2); // end cap: drawn with the start cap
            reader.align();
            style.cap = startCap == 1 ? Qt::FlatCap : startCap == 2 ? Qt::SquareCap : Qt::RoundCap;
            style.join = join == 1 ? Qt::BevelJoin : join == 2 ? Qt::MiterJoin : Qt::RoundJoin;
            // The limit is present in the file for miter joins only.
            if (join == 2)
                style.miterLimit = reader.fixed8();
            if (style.hasFill) {
                style.fill = readFillStyle(reader, version);
                // A line with a fill has no colour of its own in the file. It takes the solid
                // fill's colour or the first stop of a gradient, and black if there are no stops.
                style.color = style.fill.type == SwfFillStyle::Type::Solid
                    ? style.fill.color
                    : (style.fill.stops.isEmpty() ? QColor(Qt::black) : style.fill.stops.first().second);
            } else {
                style.color = reader.rgba();
            }
        } else {
            style.color = readColor(reader, version);
        }
        styles.append(style);
    }
    return styles;
}

// Reads bounds, styles and edges until the end record, the end of the data or maxEdges. What was
// collected up to then is still returned, so a cut-off shape keeps its complete edges.
SwfShape SwfShapeReader::read(SwfBitReader &reader, int version, qint64 maxEdges)
{
    SwfShape shape;
    shape.bounds = reader.rect();
    Qt::FillRule rule = Qt::OddEvenFill;
    if (version >= 4) {
        reader.rect(); // edge bounds
        const quint8 flags = reader.u8();
        if (flags & 0x04)
            rule = Qt::WindingFill;
    }

    PendingLayer pending;
    // Fills come before lines in the file: read them in two statements, in order.
    auto fills = readFillStyles(reader, version);
    auto lines = readLineStyles(reader, version);
    startLayer(pending, std::move(fills), std::move(lines));
    // The widths in bits of the style indices in the records that follow; each new style array
    // brings its own.
    int fillBits = int(reader.ubits(4));
    int lineBits = int(reader.ubits(4));

    int fill0 = 0;
    int fill1 = 0;
    int line = 0;
    QPoint pos;

    // An edge borders up to two fills and is stored for both, in opposite directions: fill1 as
    // drawn, fill0 reversed. So all edges around one fill run the same way and can be linked end
    // to start. Index 0 means no style, and an index beyond the array is ignored. The edge is
    // counted even if no style takes it.
    auto addEdge = [&](const Edge &e) {
        ++shape.edgeCount;
        if (fill0 > 0 && size_t(fill0) <= pending.fillEdges.size())
            pending.fillEdges[size_t(fill0 - 1)].push_back(e.reversed());
        if (fill1 > 0 && size_t(fill1) <= pending.fillEdges.size())
            pending.fillEdges[size_t(fill1 - 1)].push_back(e);
        if (line > 0 && size_t(line) <= pending.lineEdges.size())
            pending.lineEdges[size_t(line - 1)].push_back(e);
    };

    while (!reader.overrun() && shape.edgeCount < maxEdges) {
        if (reader.ubits(1)) {
            const bool straight = reader.ubits(1);
            // The stored width is 2 less than the real one, so 0 to 15 stand for 2 to 17 bits.
            const int bits = int(reader.ubits(4)) + 2;
            Edge e;
            e.from = pos;
            if (straight) {
                int dx = 0;
                int dy = 0;
                // Bit 1: both distances follow. Bits 0 1: vertical, only dy. Bits 0 0: horizontal,
                // only dx.
                if (reader.ubits(1)) {
                    dx = reader.sbits(bits);
                    dy = reader.sbits(bits);
                } else if (reader.ubits(1)) {
                    dy = reader.sbits(bits);
                } else {
                    dx = reader.sbits(bits);
                }
                e.to = pos + QPoint(dx, dy);
                e.control = e.to;
            } else {
                const int cx = reader.sbits(bits);
                const int cy = reader.sbits(bits);
                const int ax = reader.sbits(bits);
                const int ay = reader.sbits(bits);
                // The end is relative to the control point, not to the start: from (0, 0), the
                // pairs (10, 0) and (0, 10) give control (10, 0) and end (10, 10).
                e.control = pos + QPoint(cx, cy);
                e.to = e.control + QPoint(ax, ay);
                e.curved = true;
            }
            // Numbers read past the end of the data are not real; the edge is dropped before it
            // changes pos.
            if (reader.overrun())
                break;
            pos = e.to;
            addEdge(e);
            continue;
        }
        const quint32 flags = reader.ubits(5);
        if (flags == 0)
            break; // end of shape
        const bool newStyles = flags & 0x10;
        if (flags & 0x01) {
            // A move gives a position in the shape's own coordinates, not a distance from pos.
            const int bits = int(reader.ubits(5));
            const int x = reader.sbits(bits);
            const int y = reader.sbits(bits);
            pos = QPoint(x, y);
        }
        if (flags & 0x02)
            fill0 = int(reader.ubits(fillBits));
        if (flags & 0x04)
            fill1 = int(reader.ubits(fillBits));
        if (flags & 0x08)
            line = int(reader.ubits(lineBits));
        if (newStyles) {
            // The edges so far belong to the old arrays, so their layer is finished before
            // startLayer() replaces them. The indices above were still read with the old bit
            // widths; the new widths apply from the next record on.
            shape.layers.append(finishLayer(pending, rule));
            reader.align();
            auto newFills = readFillStyles(reader, version);
            auto newLines = readLineStyles(reader, version);
            startLayer(pending, std::move(newFills), std::move(newLines));
            fillBits = int(reader.ubits(4));
            lineBits = int(reader.ubits(4));
            // Indices given in the same record already refer to the new arrays.
            if (!(flags & 0x02))
                fill0 = 0;
            if (!(flags & 0x04))
                fill1 = 0;
            if (!(flags & 0x08))
                line = 0;
        }
    }
    // The last layer has no style change after it to finish it, so it is added here, however the
    // loop ended.
    shape.layers.append(finishLayer(pending, rule));
    return shape;
}
