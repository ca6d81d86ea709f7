#pragma once

#include <QLabel>

// A material thumbnail: a picture at its own size that reports a click (a
// press and a release over it). It never starts a drag.
class Thumbnail : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
