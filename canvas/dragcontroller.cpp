/*
 * Runs one drag at a time: begin() puts a dashed outline over the source, move() makes it follow
 * the pointer, and end() hides it and calls the drop handler. The owner calls these for what it
 * draws itself, while a watched button reaches them through the event filter. Positions come in as
 * screen coordinates and are mapped to the window, whose child the outline is.
 */
#include "canvas/dragcontroller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

// A ring of dashes the size of the dragged control, above every child of the
// window. Its mask leaves the inside alone, so a move repaints only the ring.
class DragOutline : public QWidget
{
public:
    explicit DragOutline(QWidget *parent)
        : QWidget(parent)
    {
        // The outline lies under the pointer during a drag and must not take the mouse events
        // meant for the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    void setRingSize(QSize size)
    {
        resize(size);
        const QRegion outer(rect());
        // Must be set again with each size, since the mask is cut from the current rectangle. A
        // ring of 5 by 5 leaves a hole of one pixel.
        setMask(outer.subtracted(QRegion(rect().adjusted(thickness, thickness, -thickness, -thickness))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        QPen pen(Qt::white, 1, Qt::DotLine);
        painter.setPen(pen);
        // A one-pixel pen draws the right and bottom lines just beyond the rectangle, so it is
        // shrunk by one to stay inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    static constexpr int thickness = 2;
};

} // namespace

DragController::DragController(QWidget *window, DropHandler drop)
    : QObject(window)
    , m_window(window)
    , m_outline(new DragOutline(window))
    , m_drop(std::move(drop))
{ }

void DragController::watchButton(QWidget *button, const DragSource &source)
{
    m_button = button;
    m_buttonSource = source;
    button->installEventFilter(this);
}

void DragController::begin(const DragSource &source, const QRect &sourceRect, QPoint globalPos)
{
    m_source = source;
    m_active = true;
    const QPoint local = m_window->mapFromGlobal(globalPos);
    // Keeps the outline under the same point of the control: with the corner at 64 and the press
    // at 70, the offset 6 is taken off every later position.
    m_pressOffset = local - sourceRect.topLeft();
    auto *outline = static_cast<DragOutline *>(m_outline);
    outline->setRingSize(sourceRect.size().expandedTo(QSize(5, 5)));
    outline->move(sourceRect.topLeft());
    outline->raise();
    outline->show();
}

void DragController::move(QPoint globalPos)
{
    if (m_active)
        m_outline->move(m_window->mapFromGlobal(globalPos) - m_pressOffset);
}

void DragController::end(QPoint globalPos)
{
    if (!m_active)
        return;
    // Comes before the handler, which may look for the widget under the pointer or open a modal
    // box; by then the outline is hidden and the drag no longer active.
    cancel();
    m_drop(m_source, globalPos);
}

void DragController::cancel()
{
    m_active = false;
    m_outline->hide();
}

bool DragController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_button)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            begin(m_buttonSource, m_button->geometry(), mouse->globalPosition().toPoint());
        // Returning true keeps the event from the button, so it neither looks pressed nor emits
        // clicked().
        return true;
    }
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            end(mouse->globalPosition().toPoint());
        return true;
    }
    default:
        return false;
    }
}
