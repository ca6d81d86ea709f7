/*
 * Paints the stacked tiles and items into a cached image and reports mouse events with the
 * front-most key under the pointer. Store signals and the setters mark rectangles in m_dirty; the
 * next paintEvent() renders just those into m_cache, then copies the exposed part to the screen.
 * Both painting and hit testing read the store's stack, whose last slot is the front: keys from 0
 * up are tiles, negative keys are entries of m_items. Each negative key in the stack needs its
 * setItem() call before either runs, because they index m_items unchecked.
 */
#include "canvas/canvasview.h"

#include "app/twips.h"
#include "canvas/tilestore.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

CanvasView::CanvasView(TileStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    // paintEvent() fills the whole exposed area from m_cache, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would be reported only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    connect(store, &TileStore::elementChanged, this,
        [this](
            int index, TileStore::Change, const QRectF &shownBefore) { elementChanged(index, shownBefore); });
    connect(store, &TileStore::stackingChanged, this, &CanvasView::stackingChanged);
    connect(store, &TileStore::cleared, this, &CanvasView::invalidateAll);
    connect(store, &TileStore::reset, this, &CanvasView::invalidateAll);
}

// shownBefore is in twips and goes through the same rounding as elementRect(), so the uncovered
// pixels match those that were drawn.
void CanvasView::elementChanged(int index, const QRectF &shownBefore)
{
    // What it uncovered and where it shows now; a hidden tile changes no pixel.
    if (!shownBefore.isEmpty())
        invalidate(twips::rect(shownBefore.x(), shownBefore.y(), shownBefore.width(), shownBefore.height()));
    if (!m_store->shownArea(index).isEmpty())
        invalidate(elementRect(index));
}

void CanvasView::stackingChanged(int key)
{
    if (key >= 0) {
        // The size test covers an item whose key is announced before setItem() has made room for
        // it.
        if (!m_store->shownArea(key).isEmpty())
            invalidate(elementRect(key));
    } else if (size_t(-key - 1) < m_items.size() && m_items[size_t(-key - 1)].visible) {
        invalidate(m_items[size_t(-key - 1)].rect);
    }
}

void CanvasView::setBackground(const QColor &color, const QImage &picture)
{
    m_backColor = color;
    m_backPicture = picture;
    invalidateAll();
}

void CanvasView::setItem(int key, const Item &item)
{
    // Key -1 is slot 0 and key -3 is slot 2. Slots skipped by the resize hold default items, whose
    // empty rectangle is neither drawn nor hit.
    const size_t slot = size_t(-key - 1);
    if (slot >= m_items.size())
        m_items.resize(slot + 1);
    // Where it showed before and where it shows now.
    if (m_items[slot].visible)
        invalidate(m_items[slot].rect);
    m_items[slot] = item;
    if (item.visible)
        invalidate(item.rect);
}

void CanvasView::invalidate(const QRect &rect)
{
    const QRect visible = rect.intersected(this->rect());
    if (visible.isEmpty())
        return;
    // m_dirty says what to render again, update() what to copy to the screen. A repaint that Qt
    // asks for by itself leaves m_dirty alone and costs only the copy.
    m_dirty += visible;
    update(visible);
}

void CanvasView::invalidateAll()
{
    m_dirty = QRegion(rect());
    update();
}

QRect CanvasView::elementRect(int index) const
{
    const TileStore::Tile &tile = m_store->element(index);
    return twips::rect(tile.left, tile.top, tile.width, tile.height);
}

int CanvasView::itemAt(QPointF pos) const
{
    // In double: a far tile's edges must not round onto each other, as they do in float.
    const double x = double(pos.x()) * twips::perPixel;
    const double y = double(pos.y()) * twips::perPixel;
    const QPoint pixel = pos.toPoint();
    const std::vector<int> &stack = m_store->stackSlots();
    // Walking from the last slot makes the first match the front-most one.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const int key = *it;
        if (key == TileStore::noKey)
            continue;
        if (key >= 0) {
            const TileStore::Tile &tile = m_store->element(key);
            // Right and bottom edges are exclusive, so neighbours never share a point: pixel 10 is
            // x = 150, which misses a tile at left 0 with width 150 and hits the one at left 150.
            if (tile.visible && x >= tile.left && x < double(tile.left) + tile.width && y >= tile.top
                && y < double(tile.top) + tile.height)
                return key;
        } else {
            const Item &it2 = m_items[size_t(-key - 1)];
            if (it2.visible && it2.rect.contains(pixel))
                return key;
        }
    }
    return noItem;
}

void CanvasView::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // The cache is measured in device pixels, m_dirty in logical ones: at ratio 1.5, 800 x 600
    // needs 1200 x 900. A new image starts with undefined content, so the whole widget becomes
    // dirty.
    if (m_cache.size() != pixels) {
        m_cache = QImage(pixels, QImage::Format_RGB32);
        m_cache.setDevicePixelRatio(ratio);
        m_dirty = QRegion(rect());
    }
    if (!m_dirty.isEmpty()) {
        QPainter painter(&m_cache);
        // Many small rectangles are drawn as their bounding box: fewer passes over the tiles.
        if (m_dirty.rectCount() > 8) {
            render(painter, m_dirty.boundingRect());
        } else {
            for (const QRect &rect : m_dirty)
                render(painter, rect);
        }
        m_dirty = QRegion();
    }
    QPainter painter(this);
    const QRect exposed = event->rect();
    // The target rectangle is logical, but the source rectangle counts the image's device pixels,
    // hence the ratio.
    painter.drawImage(
        exposed, m_cache, QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio));
}

QRect CanvasView::opaqueRect(const QImage &picture) const
{
    // Copies of an unchanged image share a cacheKey(), so tiles that show the same picture share
    // one search.
    auto it = m_opaqueRects.constFind(picture.cacheKey());
    if (it != m_opaqueRects.constEnd())
        return *it;
    QRect best;
    if (!picture.hasAlphaChannel()) {
        best = picture.rect();
    } else {
        // The largest rectangle of fully opaque pixels, by the histogram of
        // opaque runs above each pixel.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        // heights[x] counts the opaque pixels in column x from row y upwards without a gap; one
        // pixel that is not fully opaque resets it to 0.
        std::vector<int> heights(size_t(argb.width()), 0);
        qint64 bestArea = 0;
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                heights[size_t(x)] = qAlpha(line[x]) == 255 ? heights[size_t(x)] + 1 : 0;
            std::vector<int> rising;
            // The extra step at x = width has height 0, which empties the stack and so measures
            // runs that reach the right edge.
            for (int x = 0; x <= argb.width(); ++x) {
                const int h = x < argb.width() ? heights[size_t(x)] : 0;
                // rising holds columns of increasing height. A lower column ends the taller ones,
                // and each popped height spans from just after the column now on top up to x - 1.
                // For heights 2, 3, 1, at x = 2 the 3 gives area 3 x 1 = 3, then the 2 reaches
                // back to column 0 and gives 2 x 2 = 4, the best.
                while (!rising.empty() && heights[size_t(rising.back())] >= h) {
                    const int top = heights[size_t(rising.back())];
                    rising.pop_back();
                    const int from = rising.empty() ? 0 : rising.back() + 1;
                    const qint64 area = qint64(top) * (x - from);
                    if (area > bestArea) {
                        bestArea = area;
                        best = QRect(from, y - top + 1, x - from, top);
                    }
                }
                rising.push_back(x);
            }
        }
    }
    m_opaqueRects.insert(picture.cacheKey(), best);
    return best;
}

void CanvasView::render(QPainter &painter, const QRect &exposed) const
{
    painter.setClipRect(exposed);
    painter.fillRect(exposed, m_backColor);
    if (!m_backPicture.isNull()) {
        // The background picture sits unscaled at the canvas origin, so one rectangle serves as
        // both target and source.
        const QRect pictureRect = exposed.intersected(m_backPicture.rect());
        if (!pictureRect.isEmpty())
            painter.drawImage(pictureRect.topLeft(), m_backPicture, pictureRect);
    }

    // A large design stacks tens of thousands of tiles many deep. Going from
    // the front to the back, a tile whose every cell is already covered by
    // opaque tiles in front of it cannot show and is not drawn at all.
    constexpr int cell = 8;
    // Rounded up: a width of 20 makes 3 columns, the last only 4 pixels wide.
    const int columns = (exposed.width() + cell - 1) / cell;
    const int rows = (exposed.height() + cell - 1) / cell;
    std::vector<quint8> covered(size_t(columns) * size_t(rows), 0);
    std::vector<int> visible;
    const std::vector<int> &stack = m_store->stackSlots();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const int key = *it;
        if (key == TileStore::noKey)
            continue;
        QRect r;
        QRect solid; // the part of r that hides what lies behind it
        if (key >= 0) {
            const TileStore::Tile &tile = m_store->element(key);
            // A tile without a picture paints nothing, though itemAt() still finds it while it is
            // visible.
            if (!tile.visible || tile.picture.isNull())
                continue;
            r = twips::rect(tile.left, tile.top, tile.width, tile.height);
            solid = opaqueRect(tile.picture).translated(r.topLeft());
        } else {
            const Item &item = m_items[size_t(-key - 1)];
            if (!item.visible)
                continue;
            // solid stays empty here, so labels and other items never hide what lies behind them.
            r = item.rect;
        }
        const QRect part = r.intersected(exposed);
        if (part.isEmpty())
            continue;
        const int x0 = (part.left() - exposed.left()) / cell;
        // QRect::right() is the last pixel inside, so this is the last cell touched, and the loops
        // below include it.
        const int x1 = (part.right() - exposed.left()) / cell;
        const int y0 = (part.top() - exposed.top()) / cell;
        const int y1 = (part.bottom() - exposed.top()) / cell;
        bool hidden = true;
        for (int y = y0; y <= y1 && hidden; ++y) {
            const quint8 *line = covered.data() + size_t(y) * size_t(columns);
            for (int x = x0; x <= x1; ++x) {
                if (!line[x]) {
                    hidden = false;
                    break;
                }
            }
        }
        if (hidden)
            continue;
        visible.push_back(key);
        const QRect cover = solid.intersected(exposed);
        if (cover.isEmpty())
            continue;
        // Cells wholly inside the solid part are covered for everything behind
        // it; the cells at the drawn part's own edges count as wholly inside.
        const int left = cover.left() - exposed.left();
        const int top = cover.top() - exposed.top();
        // The added 1 turns the inclusive edge into an exclusive one, as the fill below expects.
        const int right = cover.right() - exposed.left() + 1;
        const int bottom = cover.bottom() - exposed.top() + 1;
        // Rounded inwards, so a partly covered cell stays open: with left 3 and right 20 in a
        // wider area, cx0 is 1 and cx1 is 2, and only pixels 8 to 15 are marked.
        const int cx0 = (left + cell - 1) / cell;
        const int cy0 = (top + cell - 1) / cell;
        // The last cell may be narrower than 8 pixels. In a width of 20, 20 / 8 = 2 would leave
        // the third column open for good, so reaching the edge counts as all columns.
        const int cx1 = right == exposed.width() ? columns : right / cell;
        const int cy1 = bottom == exposed.height() ? rows : bottom / cell;
        for (int y = cy0; y < cy1; ++y) {
            quint8 *line = covered.data() + size_t(y) * size_t(columns);
            // A narrow part can give cx1 below cx0: left 3 and right 7 give 1 and 0. The maximum
            // then makes the fill empty instead of running backwards.
            std::fill(line + cx0, line + std::max(cx0, cx1), quint8(1));
        }
    }

    // The keys were gathered front to back; painting in reverse lets the nearer ones land on top.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const int key = *it;
        if (key >= 0) {
            const TileStore::Tile &tile = m_store->element(key);
            painter.drawImage(
                twips::rect(tile.left, tile.top, tile.width, tile.height).topLeft(), tile.picture);
            continue;
        }
        const Item &item = m_items[size_t(-key - 1)];
        if (item.kind == Item::Kind::Picture) {
            painter.drawImage(item.rect.topLeft(), item.picture);
        } else {
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.drawText(item.rect, int(item.alignment), item.text);
        }
    }
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    // Presses and releases pass the pointer's place in screen coordinates, while moves pass it
    // relative to the canvas.
    if (event->button() == Qt::LeftButton && m_listener)
        m_listener->canvasPressed(itemAt(event->position()), event->globalPosition().toPoint());
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click is a press of its own: each click on a tile is a drop onto itself.
    mousePressEvent(event);
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_listener)
        m_listener->canvasMoved(
            itemAt(event->position()), event->position(), event->buttons(), event->modifiers());
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_listener)
        m_listener->canvasReleased(itemAt(event->position()), event->globalPosition().toPoint());
}
