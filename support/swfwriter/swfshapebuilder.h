#pragma once

#include "movie/swftypes.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>

// Builds the body of a DefineShape tag: style arrays and edge records, in
// twips. Styles are numbered from 1 within the current style group, as the
// records refer to them; newStyles() starts a group drawn above the previous.
class SwfShapeBuilder
{
public:
    SwfShapeBuilder();

    int addFill(const SwfFillStyle &style);
    int addSolidFill(const QColor &color);
    int addLinearGradient(const QRect &box, qreal angleDegrees, const QGradientStops &stops);
    int addRadialGradient(const QRect &box, const QGradientStops &stops);
    int addBitmapFill(
        quint16 bitmapId, const QTransform &bitmapToShape, bool repeat = false, bool smooth = true);
    int addLineStyle(int widthTwips, const QColor &color);
    void newStyles();

    // Style selection for the edges that follow: the fill on the edge's left
    // (fill0) and right (fill1) as one walks along it; 0 clears.
    void setStyles(int fill0, int fill1, int line);
    void moveTo(const QPoint &p);
    void lineTo(const QPoint &p);
    void curveTo(const QPoint &control, const QPoint &anchor);

    // Closed outlines filled with fill (as fill1, clockwise on screen), with line around if given.
    void addPolygon(const QPolygon &points, int fill, int line = 0);
    void addRect(const QRect &rect, int fill, int line = 0);
    void addEllipse(const QRect &box, int fill, int line = 0);

    // The gradient square (-16384..16384 twips) onto a box: a linear ramp
    // across it at an angle (0: left to right, 90: top to bottom), or at angle 0
    // the ellipse of a radial one.
    static QTransform gradientMatrix(const QRect &box, qreal angleDegrees = 0);

    // The tag body after the character id, for DefineShape version 1 to 4.
    QByteArray body(int version, bool windingRule = false) const;
    QRect bounds() const;

private:
    struct Record
    {
        enum class Kind { Style, Line, Curve, NewStyles };
        Kind kind = Kind::Style;
        bool hasMove = false;
        QPoint move;
        int fill0 = -1; // -1: unchanged
        int fill1 = -1;
        int line = -1;
        QPoint delta;
        QPoint anchorDelta;
    };
    struct Group
    {
        QList<SwfFillStyle> fills;
        QList<SwfLineStyle> lines;
    };

    void include(const QPoint &p);

    QList<Group> m_groups;
    QList<Record> m_records;
    QPoint m_pen;
    QRect m_bounds;
    bool m_empty = true;
    int m_maxLineWidth = 0;
};
