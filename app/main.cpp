/*
 * Starts the program with the intro window, runs the event loop, then destroys the windows while
 * the QApplication still exists.
 */
#include "app/application.h"
#include "app/forms.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(App::title);
    QApplication::setWindowIcon(Forms::applicationIcon());
    Forms::showIntro();
    const int code = app.exec();
    Forms::unloadAll();
    return code;
}
