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
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CanvasView::setBackground(const QColor &color, const QImage &picture)
{
    m_backColor = color;
    m_backPicture = picture;
    update();
}

void CanvasView::setItem(int key, const Item &item)
{
    const size_t slot = size_t(-key - 1);
    if (slot >= m_items.size())
        m_items.resize(slot + 1);
    m_items[slot] = item;
    update(item.rect);
}

void CanvasView::updateItem(int key)
{
    update(item(key).rect);
}

QRect CanvasView::elementRect(int index) const
{
    const TileStore::Tile &tile = m_store->element(index);
    return twips::rect(tile.left, tile.top, tile.width, tile.height);
}

int CanvasView::itemAt(QPointF pos) const
{
    const float x = twips::fromPixels(pos.x());
    const float y = twips::fromPixels(pos.y());
    const QPoint pixel = pos.toPoint();
    const std::vector<int> &stack = m_store->stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const int key = *it;
        if (key >= 0) {
            const TileStore::Tile &tile = m_store->element(key);
            if (tile.visible && x >= tile.left && x < tile.left + tile.width && y >= tile.top
                && y < tile.top + tile.height)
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
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.fillRect(exposed, m_backColor);
    if (!m_backPicture.isNull()) {
        const QRect pictureRect = exposed.intersected(m_backPicture.rect());
        if (!pictureRect.isEmpty())
            painter.drawImage(pictureRect.topLeft(), m_backPicture, pictureRect);
    }

    for (const int key : m_store->stack()) {
        if (key >= 0) {
            const TileStore::Tile &tile = m_store->element(key);
            if (!tile.visible || tile.picture.isNull())
                continue;
            const QRect r = twips::rect(tile.left, tile.top, tile.width, tile.height);
            if (!r.intersects(exposed))
                continue;
            painter.drawImage(r.topLeft(), tile.picture);
            continue;
        }
        const Item &item = m_items[size_t(-key - 1)];
        if (!item.visible || !item.rect.intersects(exposed))
            continue;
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
        m_listener->canvasMoved(itemAt(event->position()), event->position(), event->buttons(),
                                event->modifiers());
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_listener)
        m_listener->canvasReleased(itemAt(event->position()), event->globalPosition().toPoint());
}
