#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// The control being dragged: an element of the tile array, or the trash button.
struct DragSource
{
    enum class Kind { Element, TrashButton };
    Kind kind = Kind::Element;
    int index = 0;
};

// The main window's automatic drag mode: a press on a draggable control starts
// the drag at once, an outline of the control follows the pointer, and the
// release hands the source and the pointer's screen position to the window,
// which finds the receiver. While a drag lasts no mouse move reaches the tiles.
class DragController : public QObject
{
    Q_OBJECT
public:
    using DropHandler = std::function<void(const DragSource &source, QPoint globalPos)>;

    DragController(QWidget *window, DropHandler drop);

    // Presses on this widget start a drag of it; it never acts as a clicked button.
    void watchButton(QWidget *button, const DragSource &source);

    void begin(const DragSource &source, const QRect &sourceRect, QPoint globalPos);
    void move(QPoint globalPos);
    void end(QPoint globalPos);
    void cancel();
    bool active() const { return m_active; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window = nullptr;
    QWidget *m_outline = nullptr;
    QWidget *m_button = nullptr;
    DragSource m_buttonSource;
    DropHandler m_drop;
    DragSource m_source;
    QPoint m_pressOffset; // from the control's top-left corner to the press
    bool m_active = false;
};
