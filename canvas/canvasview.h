#pragma once

#include <QColor>
#include <QFont>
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
    Item &item(int key) { return m_items[size_t(-key - 1)]; }
    void updateItem(int key);

    // The pixel rectangle of an element of the tile array.
    QRect elementRect(int index) const;
    void updateElement(int index) { update(elementRect(index)); }

    int itemAt(QPointF pos) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TileStore *m_store = nullptr;
    CanvasListener *m_listener = nullptr;
    QColor m_backColor;
    QImage m_backPicture;
    std::vector<Item> m_items;
};
