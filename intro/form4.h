#pragma once

#include <QWidget>

class ShockwaveFlash;

// The intro window "Фасад", with which the program starts: it plays the intro
// movie and, at the movie's command, opens the main window and hides itself,
// staying loaded and hidden until the program ends.
class Form4 : public QWidget
{
    Q_OBJECT
public:
    Form4();

    void Form_Load();
    void ShockwaveFlash1_FSCommand(const QString &command, const QString &args);

    ShockwaveFlash *shockwaveFlash1() const { return m_flash; }

private:
    ShockwaveFlash *m_flash = nullptr;
    bool m_leadingOn = false;
};
