#pragma once

#include <QPushButton>

// A command button of graphical style: one flat face in the button's back
// colour inside the classic raised edge, the caption centred; held down, the
// edge is sunken and the caption moves a pixel down and to the right. The
// button paints itself because the style draws push buttons as gradients that
// only hint at the palette's colour. The back colour is the palette's Button
// role, so it can be read back like any other control's colour.
class GraphicalButton : public QPushButton
{
    Q_OBJECT
public:
    GraphicalButton(const QString &caption, const QColor &backColor, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
