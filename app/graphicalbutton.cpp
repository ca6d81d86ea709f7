#include "app/graphicalbutton.h"

#include "app/systemcolors.h"

#include <QPainter>

namespace {

// One line of an edge: its top and left side in one colour, its bottom and
// right side in the other, the bottom-right corner going to the second.
void drawEdgeLine(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

GraphicalButton::GraphicalButton(const QString &caption, const QColor &backColor, QWidget *parent)
    : QPushButton(caption, parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, backColor);
    setPalette(palette);
    // None of these buttons is a window's default button.
    setAutoDefault(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphicalButton::paintEvent(QPaintEvent *)
{
    using namespace SystemColors;
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));

    const bool sunken = isDown() || isChecked();
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (sunken) {
        drawEdgeLine(painter, r, shadow, highlight);
        drawEdgeLine(painter, inner, darkShadow, light);
    } else {
        drawEdgeLine(painter, r, light, darkShadow);
        drawEdgeLine(painter, inner, highlight, shadow);
    }

    QRect captionRect = r.adjusted(2, 2, -2, -2);
    if (sunken)
        captionRect.translate(1, 1);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        // A dotted frame just inside the edge, where it stays whether the button is up or down.
        QPen dots(palette().color(QPalette::ButtonText), 1);
        dots.setDashPattern({1, 1});
        painter.setPen(dots);
        painter.drawRect(r.adjusted(3, 3, -4, -4));
    }
}
