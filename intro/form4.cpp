#include "intro/form4.h"

#include "app/application.h"
#include "app/forms.h"
#include "app/twips.h"
#include "movie/shockwaveflash.h"

#include <QScopedValueRollback>

Form4::Form4()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Фасад"));
    setWindowIcon(Forms::applicationIcon());
    resize(twips::toPixels(6255), twips::toPixels(5490));

    m_flash = new ShockwaveFlash(this, ShockwaveFlash::Settings());
    m_flash->setGeometry(twips::rect(-720, -120, 7695, 5775));
    connect(m_flash, &ShockwaveFlash::FSCommand, this, &Form4::ShockwaveFlash1_FSCommand);
    // A movie that cannot play would leave the user at a closed door: open the
    // main window as if it had sent its command.
    connect(m_flash, &ShockwaveFlash::movieFailed, this, [this] { ShockwaveFlash1_FSCommand({}, {}); });
}

void Form4::Form_Load()
{
    move(twips::toPixels(4000), twips::toPixels(3000));
    m_flash->setMovie(App::joinPath(App::designFolder(), QStringLiteral("house.swf")));
}

void Form4::ShockwaveFlash1_FSCommand(const QString &, const QString &)
{
    // Only a command that finds the main window not yet up leads on. A later
    // one would raise it over whatever the user is working in. The main
    // window's load can wait on a message box while the movie plays on: the
    // commands that come meanwhile must not show the window half loaded.
    if (m_leadingOn)
        return;
    const QScopedValueRollback leadingOn(m_leadingOn, true);
    if (!Forms::isMainShown())
        Forms::showMain();
    hide();
}
