/*
 * Collects fill and line styles and edge records, then packs them into the body of a shape tag.
 * Styles go into the newest group, while moves, edges and style selections go into one flat record
 * list in the order of the calls. body() replays that list and steps to the next group at each
 * NewStyles record, so a style has to be added to its group before body() runs, and its number
 * holds just within that group. The drawing calls share a pen position, from which edges are
 * stored as deltas, and a bounding box that grows with each point.
 */
#include "support/swfwriter/swfshapebuilder.h"

#include "support/swfwriter/swfbitwriter.h"

#include "movie/swfcodes.h"

#include <QtMath>

#include <cmath>

SwfShapeBuilder::SwfShapeBuilder()
{
    // The first group exists from the start, so that last() in the add methods and m_groups[0] in
    // body() have something to refer to even if newStyles() is not called.
    m_groups.append(Group());
}

int SwfShapeBuilder::addFill(const SwfFillStyle &style)
{
    m_groups.last().fills.append(style);
    // The size after the append is the number counted from 1: the first fill of a group returns 1,
    // which leaves 0 free to mean no fill.
    return int(m_groups.last().fills.size());
}

int SwfShapeBuilder::addSolidFill(const QColor &color)
{
    SwfFillStyle style;
    style.color = color;
    return addFill(style);
}

QTransform SwfShapeBuilder::gradientMatrix(const QRect &box, qreal angleDegrees)
{
    // A linear ramp runs across the whole box in its direction; a radial one
    // (angle 0) fills the box's ellipse.
    const qreal angle = qDegreesToRadians(angleDegrees);
    // The gradient square is 32768 twips wide, so a box 16384 twips wide gives a scale of 0.5.
    qreal sx = box.width() / 32768.0;
    qreal sy = box.height() / 32768.0;
    if (angleDegrees != 0) {
        // The extent of the box measured along the direction of the ramp. For a box of 200 by 100
        // it is 200 at 180 degrees and 100 at 90 degrees, so the first and last stops fall on the
        // box's edges or corners.
        const qreal length
            = std::fabs(box.width() * std::cos(angle)) + std::fabs(box.height() * std::sin(angle));
        sx = sy = length / 32768.0;
    }
    QTransform t;
    // QTransform applies the last call first: the square is scaled, then turned about its own
    // centre, then moved to the centre of the box. In another order the turn would skew the ramp
    // or swing it away from the box.
    t.translate(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
    t.rotate(angleDegrees);
    t.scale(sx, sy);
    return t;
}

int SwfShapeBuilder::addLinearGradient(const QRect &box, qreal angleDegrees, const QGradientStops &stops)
{
    SwfFillStyle style;
    style.type = SwfFillStyle::Type::LinearGradient;
    style.matrix = gradientMatrix(box, angleDegrees);
    style.stops = stops;
    return addFill(style);
}

int SwfShapeBuilder::addRadialGradient(const QRect &box, const QGradientStops &stops)
{
    SwfFillStyle style;
    style.type = SwfFillStyle::Type::RadialGradient;
    style.matrix = gradientMatrix(box);
    style.stops = stops;
    return addFill(style);
}

int SwfShapeBuilder::addBitmapFill(
    quint16 bitmapId, const QTransform &bitmapToShape, bool repeat, bool smooth)
{
    SwfFillStyle style;
    style.type = SwfFillStyle::Type::Bitmap;
    style.bitmapId = bitmapId;
    style.matrix = bitmapToShape;
    style.bitmapRepeat = repeat;
    style.bitmapSmooth = smooth;
    return addFill(style);
}

int SwfShapeBuilder::addLineStyle(int widthTwips, const QColor &color)
{
    SwfLineStyle style;
    style.width = float(widthTwips);
    style.color = color;
    m_groups.last().lines.append(style);
    // The widest line over all groups is kept, since bounds() pads the whole shape by it and
    // doesn't look at which edges use it.
    m_maxLineWidth = qMax(m_maxLineWidth, widthTwips);
    return int(m_groups.last().lines.size());
}

void SwfShapeBuilder::newStyles()
{
    // Group and record are added as a pair: body() finds the group by counting the NewStyles
    // records it has passed.
    m_groups.append(Group());
    Record r;
    r.kind = Record::Kind::NewStyles;
    m_records.append(r);
}

void SwfShapeBuilder::include(const QPoint &p)
{
    if (m_empty) {
        // QRect::united() ignores a null rectangle, so a point is entered as one unit square.
        // QRect::right() then lands on the point itself: (0, 0) and (100, 50) give right() 100 and
        // bottom() 50.
        m_bounds = QRect(p, QSize(1, 1));
        m_empty = false;
    } else {
        m_bounds = m_bounds.united(QRect(p, QSize(1, 1)));
    }
}

void SwfShapeBuilder::setStyles(int fill0, int fill1, int line)
{
    // A value of 0 is written and clears the style, while a negative one makes body() leave the
    // field out, so that the earlier choice stays in force.
    Record r;
    r.fill0 = fill0;
    r.fill1 = fill1;
    r.line = line;
    m_records.append(r);
}

void SwfShapeBuilder::moveTo(const QPoint &p)
{
    // The fill and line fields stay at -1, so a move keeps the styles chosen before it. The
    // position is stored as it is, not as a delta from the pen.
    Record r;
    r.hasMove = true;
    r.move = p;
    m_records.append(r);
    m_pen = p;
    include(p);
}

void SwfShapeBuilder::lineTo(const QPoint &p)
{
    // A longer line becomes several records: a delta of (100000, 0) is written as 65535 and then
    // 34465. A line to the pen's own position adds no record.
    QPoint delta = p - m_pen;
    // One record holds deltas of at most 17 signed bits.
    while (delta != QPoint()) {
        QPoint step(qBound(-65535, delta.x(), 65535), qBound(-65535, delta.y(), 65535));
        Record r;
        r.kind = Record::Kind::Line;
        r.delta = step;
        m_records.append(r);
        delta -= step;
    }
    m_pen = p;
    include(p);
}

void SwfShapeBuilder::curveTo(const QPoint &control, const QPoint &anchor)
{
    Record r;
    r.kind = Record::Kind::Curve;
    // The anchor is stored relative to the control point, not to the pen. Deltas aren't split here
    // as in lineTo(), so the caller must keep each within 65535 either way to fit the width field
    // in body().
    r.delta = control - m_pen;
    r.anchorDelta = anchor - control;
    m_records.append(r);
    m_pen = anchor;
    // A quadratic curve lies within the triangle of its start, control and anchor points, so
    // including the control point is enough to enclose it, though the box may come out larger than
    // the curve.
    include(control);
    include(anchor);
}

void SwfShapeBuilder::addPolygon(const QPolygon &points, int fill, int line)
{
    if (points.size() < 2)
        return;
    setStyles(0, fill, line);
    moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        lineTo(points[i]);
    // Closes the outline. If the last point already equals the first, the delta is zero and
    // lineTo() adds nothing.
    lineTo(points.first());
}

void SwfShapeBuilder::addRect(const QRect &rect, int fill, int line)
{
    const int l = rect.left();
    const int t = rect.top();
    // QRect::right() and bottom() are one less than the geometric edge: for left 0 and width 200,
    // right() is 199 but the outline has to reach 200.
    const int r = rect.left() + rect.width();
    const int b = rect.top() + rect.height();
    addPolygon(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)}), fill, line);
}

void SwfShapeBuilder::addEllipse(const QRect &box, int fill, int line)
{
    // Eight quadratic arcs: close enough to an ellipse at any size a banner needs.
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    // The tangents at the ends of a 45 degree arc meet at its middle angle, at 1 / cos(22.5
    // degrees), about 1.082 times the radius. These control points fall on the sides of the box,
    // so apart from rounding they don't widen the bounds.
    const double controlScale = 1.0 / std::cos(M_PI / 8.0);
    auto at = [&](double angle, double scale) {
        return QPoint(int(std::lround(cx + rx * scale * std::cos(angle))),
            int(std::lround(cy + ry * scale * std::sin(angle))));
    };
    setStyles(0, fill, line);
    // With y pointing down, growing angles run clockwise on screen, which puts the inside on the
    // right, where fill1 applies.
    moveTo(at(0, 1));
    for (int i = 0; i < 8; ++i) {
        const double a0 = i * M_PI / 4.0;
        curveTo(at(a0 + M_PI / 8.0, controlScale), at(a0 + M_PI / 4.0, 1));
    }
}

QRect SwfShapeBuilder::bounds() const
{
    // A stroke reaches half its width to each side of the edge. The half is rounded up: a width of
    // 5 pads by 3.
    const int pad = (m_maxLineWidth + 1) / 2;
    return m_empty ? QRect() : m_bounds.adjusted(-pad, -pad, pad, pad);
}

namespace {

void writeColor(SwfBitWriter &w, const QColor &c, int version)
{
    // Colours carry alpha from version 3 on; for earlier versions it is dropped.
    if (version >= 3)
        w.rgba(c);
    else
        w.rgb(c);
}

void writeFill(SwfBitWriter &w, const SwfFillStyle &style, int version)
{
    switch (style.type) {
    case SwfFillStyle::Type::Solid:
        w.u8(quint8(SwfFillType::Solid));
        writeColor(w, style.color, version);
        break;
    case SwfFillStyle::Type::LinearGradient:
    case SwfFillStyle::Type::RadialGradient:
    case SwfFillStyle::Type::FocalGradient: {
        // Focal gradients need version 4. Below that the fill is written as a plain radial one,
        // and the focal point further down must be left out with it.
        const bool focal = style.type == SwfFillStyle::Type::FocalGradient && version >= 4;
        const SwfFillType type = style.type == SwfFillStyle::Type::LinearGradient
            ? SwfFillType::LinearGradient
            : focal ? SwfFillType::FocalGradient
                    : SwfFillType::RadialGradient;
        w.u8(quint8(type));
        w.matrix(style.matrix);
        const int spread = style.spread == SwfFillStyle::Spread::Reflect ? 1
            : style.spread == SwfFillStyle::Spread::Repeat               ? 2
                                                                         : 0;
        // Stops beyond the limit are cut off at the end of the list, so the final colours are the
        // ones lost.
        const int maxStops = version >= 4 ? 15 : 8;
        const int count = int(qMin<qsizetype>(style.stops.size(), maxStops));
        // The three fields fill one byte together: Reflect, linearRgb off and 3 stops give 01 00
        // 0011, or 0x43.
        w.ubits(quint32(spread), 2);
        w.ubits(style.linearRgb ? 1 : 0, 2);
        w.ubits(quint32(count), 4);
        for (int i = 0; i < count; ++i) {
            // Positions from 0 to 1 become 0 to 255, clamped: 0.5 gives 127.5, which rounds to
            // 128.
            w.u8(quint8(qBound(0, int(std::lround(style.stops[i].first * 255.0)), 255)));
            writeColor(w, style.stops[i].second, version);
        }
        // Signed fixed point with 8 fraction bits: -0.5 is written as -128.
        if (focal)
            w.s16(qint16(std::lround(style.focalPoint * 256.0f)));
        break;
    }
    case SwfFillStyle::Type::Bitmap:
        w.u8(quint8(style.bitmapRepeat
                ? (style.bitmapSmooth ? SwfFillType::RepeatingBitmap : SwfFillType::RepeatingHardBitmap)
                : (style.bitmapSmooth ? SwfFillType::ClippedBitmap : SwfFillType::ClippedHardBitmap)));
        w.u16(style.bitmapId);
        w.matrix(style.matrix);
        break;
    }
}

void writeCount(SwfBitWriter &w, qsizetype count, int version)
{
    // 0xFF marks a 16-bit count to follow, so 255 itself already needs the long form: 254 is the
    // byte FE, 255 is FF FF 00. Version 1 has just the single byte.
    if (count >= 0xFF && version >= 2) {
        w.u8(0xFF);
        w.u16(quint16(count));
    } else {
        w.u8(quint8(count));
    }
}

void writeStyles(
    SwfBitWriter &w, const QList<SwfFillStyle> &fills, const QList<SwfLineStyle> &lines, int version)
{
    writeCount(w, fills.size(), version);
    for (const SwfFillStyle &f : fills)
        writeFill(w, f, version);
    writeCount(w, lines.size(), version);
    for (const SwfLineStyle &l : lines) {
        w.u16(quint16(l.width));
        if (version >= 4) {
            // These fields add up to 16 bits, so the colour starts on a byte boundary. With round
            // joins no miter limit follows, and without a fill the colour comes next.
            w.ubits(0, 2); // round caps
            w.ubits(0, 2); // round joins
            w.ubits(0, 1); // no fill
            w.ubits(0, 1);
            w.ubits(0, 1);
            w.ubits(0, 1);
            w.ubits(0, 5);
            w.ubits(0, 1);
            w.ubits(0, 2);
            w.rgba(l.color);
        } else {
            writeColor(w, l.color, version);
        }
    }
}

} // namespace

QByteArray SwfShapeBuilder::body(int version, bool windingRule) const
{
    SwfBitWriter w;
    const QRect b = bounds();
    w.rect(b);
    // windingRule has a place in version 4 alone and is ignored below it.
    if (version >= 4) {
        w.rect(b);
        w.u8(windingRule ? 0x04 : 0x00);
    }
    qsizetype group = 0;
    // Index fields must hold the highest style number, with 0 for none: 3 fills need 2 bits, 4
    // fills need 3.
    auto bitsFor = [&](qsizetype g) {
        return std::pair(SwfBitWriter::unsignedBits(quint32(m_groups[g].fills.size())),
            SwfBitWriter::unsignedBits(quint32(m_groups[g].lines.size())));
    };
    writeStyles(w, m_groups[0].fills, m_groups[0].lines, version);
    auto [fillBits, lineBits] = bitsFor(0);
    w.ubits(quint32(fillBits), 4);
    w.ubits(quint32(lineBits), 4);

    for (const Record &r : m_records) {
        switch (r.kind) {
        case Record::Kind::Style: {
            w.ubits(0, 1);
            w.ubits(0, 1); // new styles
            // The flags run line, fill1, fill0, move, but the values below follow in the reverse
            // order. At least one flag has to be set, because six zero bits mean the end of the
            // shape.
            w.ubits(r.line >= 0, 1);
            w.ubits(r.fill1 >= 0, 1);
            w.ubits(r.fill0 >= 0, 1);
            w.ubits(r.hasMove, 1);
            if (r.hasMove) {
                // Both coordinates share one width, the larger of the two: for (100, -20) that is
                // 8 bits, although -20 alone would fit in 6.
                const int bits = qMax(
                    1, qMax(SwfBitWriter::signedBits(r.move.x()), SwfBitWriter::signedBits(r.move.y())));
                w.ubits(quint32(bits), 5);
                w.sbits(r.move.x(), bits);
                w.sbits(r.move.y(), bits);
            }
            if (r.fill0 >= 0)
                w.ubits(quint32(r.fill0), fillBits);
            if (r.fill1 >= 0)
                w.ubits(quint32(r.fill1), fillBits);
            if (r.line >= 0)
                w.ubits(quint32(r.line), lineBits);
            break;
        }
        case Record::Kind::NewStyles: {
            ++group;
            w.ubits(0, 1);
            w.ubits(1, 1); // new styles
            // No style is selected here; a later setStyles() picks from the new group, and its
            // indices use the widths set below.
            w.ubits(0, 4);
            writeStyles(w, m_groups[group].fills, m_groups[group].lines, version);
            std::tie(fillBits, lineBits) = bitsFor(group);
            w.ubits(quint32(fillBits), 4);
            w.ubits(quint32(lineBits), 4);
            break;
        }
        case Record::Kind::Line: {
            const int dx = r.delta.x();
            const int dy = r.delta.y();
            const int bits = qMax(2, qMax(SwfBitWriter::signedBits(dx), SwfBitWriter::signedBits(dy)));
            w.ubits(1, 1);
            w.ubits(1, 1);
            // Four bits hold the width less 2, which allows widths of 2 to 17 bits.
            w.ubits(quint32(bits - 2), 4);
            // Horizontal and vertical lines store one delta and a direction bit. A delta of (0,
            // 300) needs 10 bits and takes 18 in all, against 27 in the general form.
            if (dx != 0 && dy != 0) {
                w.ubits(1, 1);
                w.sbits(dx, bits);
                w.sbits(dy, bits);
            } else {
                w.ubits(0, 1);
                w.ubits(dx == 0, 1);
                w.sbits(dx == 0 ? dy : dx, bits);
            }
            break;
        }
        case Record::Kind::Curve: {
            const int values[] = {r.delta.x(), r.delta.y(), r.anchorDelta.x(), r.anchorDelta.y()};
            int bits = 2;
            for (int v : values)
                bits = qMax(bits, SwfBitWriter::signedBits(v));
            w.ubits(1, 1);
            w.ubits(0, 1);
            w.ubits(quint32(bits - 2), 4);
            for (int v : values)
                w.sbits(v, bits);
            break;
        }
        }
    }
    w.ubits(0, 6); // end of shape
    return w.data();
}
