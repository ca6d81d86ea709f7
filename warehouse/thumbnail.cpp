/*
 * Emits clicked when a left press on the label is followed by a left release within its bounds.
 */
#include "warehouse/thumbnail.h"

#include <QMouseEvent>

void Thumbnail::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void Thumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
