#pragma once

#include "movie/swfplayer.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRectF>

// Draws the current frame of a player with QPainter into any paint device:
// shapes (solid, gradient and bitmap fills, strokes), sprites, buttons in their
// up state, masks and colour transforms. The stage is fitted whole into the
// target ("show all"): aspect kept, centred, the background colour around it.
// Each frame's work is bounded, so a damaged movie draws less instead of slowly.
class SwfRenderer
{
public:
    explicit SwfRenderer(const SwfPlayer &player);

    // The stage (twips) into target (device pixels), whole and centred.
    static QTransform stageTransform(const QRectF &frameRect, const QRectF &target);

    void render(QPainter *painter, const QRectF &target);

    // Convenience for tools and tests: the frame drawn into a new image.
    QImage renderImage(const QSize &size);

    // Paints this colour instead of the movie's background; invalid: the movie's.
    void setBackgroundOverride(const QColor &color) { m_background = color; }

    static constexpr int maxOperations = 20000;
    static constexpr qint64 maxPathElements = 2000000;
    static constexpr int maxNesting = 24;
    // Objects visited per frame, drawn or not: sprites placing themselves would
    // otherwise multiply the work at every level.
    static constexpr int maxVisits = 20000;

private:
    struct Mask
    {
        int clipDepth = 0;
        QPainterPath path; // device coordinates
    };

    void drawList(const std::map<int, SwfDisplayObject> *live, const std::map<int, SwfDisplayState> *still,
        const QTransform &transform, const SwfColorTransform &cx, int nesting);
    void drawCharacter(quint16 id, const SwfClip *instance, const QTransform &transform,
        const SwfColorTransform &cx, int nesting);
    void drawShape(const SwfShape &shape, const QTransform &transform, const SwfColorTransform &cx);
    void drawBitmapFill(const QPainterPath &path, const SwfFillStyle &style, const QTransform &transform,
        const SwfColorTransform &cx);
    void addMaskPath(
        QPainterPath &out, quint16 id, const SwfClip *instance, const QTransform &transform, int nesting);
    QBrush brushFor(const SwfFillStyle &style, const SwfColorTransform &cx) const;
    QImage decoded(quint16 id);
    QImage bitmap(quint16 id, const SwfColorTransform &cx);
    bool spend(qint64 elements);

    const SwfPlayer &m_player;
    QPainter *m_painter = nullptr;
    QTransform m_base;
    QRectF m_device; // target in the painter's coordinates
    int m_operations = 0;
    int m_visits = 0;
    qint64 m_elements = 0;
    QHash<quint16, QImage> m_decoded; // bitmaps as first drawn; the reader caps their total
    QHash<QString, QImage> m_bitmapCache; // colour-transformed copies
    qint64 m_cachedPixels = 0;
    QColor m_background;
};
