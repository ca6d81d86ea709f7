#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <vector>

class TileStore;

// Receives what happens on the canvas in terms of its items: the front-most
// item under the pointer, never pixels alone.
class CanvasListener
{
public:
    virtual ~CanvasListener() = default;
    virtual void canvasPressed(int key, QPoint pos) = 0;
    virtual void canvasMoved(int key, QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) = 0;
    virtual void canvasReleased(int key, QPoint pos) = 0;
};

// The canvas of the main window: it fills the client area under the child
// widgets and paints, from the tile store, the background and every
// lightweight item in the one stacking order (sidebar, labels, template tile,
// tiles). Hit testing finds the front-most visible item, as the user sees it.
//
// What it draws is kept in a picture of its own size, redrawn only where the
// store changed: the buttons above the canvas make its paint region ragged,
// which slows every single blit, so the picture is drawn with plain
// rectangular clips and put on screen with one blit; a drag outline moving
// over it costs no tile drawing at all. The view listens to the store's
// announcements and redraws where they say; its own items and background
// change only through their setters, which redraw what they touch.
class CanvasView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int noItem = -1000000;

    struct Item
    {
        enum class Kind { Picture, Label };
        Kind kind = Kind::Picture;
        QRect rect; // pixels
        QImage picture;
        QString text;
        QFont font;
        QColor color;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
        bool visible = true;
    };

    CanvasView(TileStore *store, QWidget *parent = nullptr);

    void setListener(CanvasListener *listener) { m_listener = listener; }
    void setBackground(const QColor &color, const QImage &picture);

    // Items other than tiles bear keys -1, -2, ...
    void setItem(int key, const Item &item);
    const Item &item(int key) const { return m_items[size_t(-key - 1)]; }

    // The pixel rectangle of an element of the tile array.
    QRect elementRect(int index) const;

    // Marks part of the canvas to be drawn again from the store.
    void invalidate(const QRect &rect);
    void invalidateAll();

    int itemAt(QPointF pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void elementChanged(int index, const QRectF &shownBefore);
    void stackingChanged(int key);
    void render(QPainter &painter, const QRect &rect) const;
    // The largest fully opaque rectangle of a picture, worked out once per picture.
    QRect opaqueRect(const QImage &picture) const;

    TileStore *m_store = nullptr;
    QImage m_cache;
    QRegion m_dirty;
    mutable QHash<qint64, QRect> m_opaqueRects;
    CanvasListener *m_listener = nullptr;
    QColor m_backColor;
    QImage m_backPicture;
    std::vector<Item> m_items;
};
