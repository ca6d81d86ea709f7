#pragma once

#include <QIcon>

class QWidget;
class Form1;
class Form2;
class Form3;
class Form4;

// The one instance of each window. A window is loaded (made, and its load
// handler run) the first time anything shows it or reaches for one of its
// controls; its close box unloads it, and the next use loads it anew.
namespace Forms {

Form1 *form1();
Form2 *form2();
Form3 *form3();
Form4 *form4();
bool isForm1Loaded();
bool isForm2Loaded();
bool isForm3Loaded();
bool isForm4Loaded();

// Shows a window modelessly and without an owner; one already shown comes to
// the front and is activated.
void show(QWidget *window);

// The main window is loaded and on the screen.
bool isMainShown();
void showMain();
void showFiles();
void showMaterials();
void showIntro();

// Closes every window at once and leaves the event loop; nothing is asked or saved.
void endProgram();

// Destroys every loaded window: at the end of main(), and between tests.
void unloadAll();

// Held while a design load yields to the event loop from under some window's
// handler (a click, a double click in the list). A window that the user
// closes meanwhile is let go at once, so that its next use loads it anew, but
// destroyed only once the last hold has ended: the handler that started the
// load must not return into a window that is gone.
class UnloadHold
{
public:
    UnloadHold();
    ~UnloadHold();
    UnloadHold(const UnloadHold &) = delete;
    UnloadHold &operator=(const UnloadHold &) = delete;
};

// The icon that all four windows carry.
QIcon applicationIcon();

} // namespace Forms
