#include "app/application.h"
#include "app/forms.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A write past the file-size limit fails and is reported like any other
    // failed write; the signal that the system sends for it would end the
    // program with the canvas.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(App::title);
    QApplication::setWindowIcon(Forms::applicationIcon());
    Forms::showIntro();
    const int code = app.exec();
    Forms::unloadAll();
    return code;
}
