#pragma once

#include <QImage>
#include <QWidget>

class ShockwaveFlash;
class Thumbnail;
struct Material;

// The materials window "Склад стройматириалов": a banner movie across the top
// and the nineteen material thumbnails. A click on a thumbnail makes its
// material the main window's current material; the window keeps no state.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    Form3();

    void Form_Load();

    ShockwaveFlash *shockwaveFlash1() const { return m_flash; }
    Thumbnail *thumbnail(const char *control) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void chooseMaterial(const Material &material);

    QImage m_background;
    ShockwaveFlash *m_flash = nullptr;
    std::vector<Thumbnail *> m_thumbnails;
};
