/*
 * Owns the four windows, one slot each, and decides when they are built and destroyed. The first
 * request builds a window, puts an event filter on it and runs its load handler; later requests
 * return the same object until it is destroyed or let go. While an UnloadHold lives, the filter
 * swallows deferred deletions, detaches the window from its slot and keeps it in a list, which the
 * last hold's end or unloadAll() empties.
 */
#include "app/forms.h"

#include "canvas/form1.h"
#include "designfiles/designprocedures.h"
#include "designfiles/form2.h"
#include "intro/form4.h"
#include "warehouse/form3.h"

#include <QTimer>

#include <QApplication>
#include <QPointer>

#include <utility>

namespace Forms {

namespace {

void forgetWindow(QObject *window);

// Keeps the destruction of closed windows back while an UnloadHold lives.
class DeferredUnloads : public QObject
{
public:
    int holds = 0;
    QList<QPointer<QObject>> kept;

    void release()
    {
        const QList<QPointer<QObject>> windows = std::exchange(kept, {});
        for (const QPointer<QObject> &window : windows) {
            // The hold count is 0 by now, so the filter lets this deletion through; if a new hold
            // begins before it is delivered, the window is simply kept again.
            if (window)
                window->deleteLater();
        }
    }
    void destroyKept()
    {
        const QList<QPointer<QObject>> windows = std::exchange(kept, {});
        for (const QPointer<QObject> &window : windows)
            delete window.data();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A yield delivers the deletion that a close posted from a handler
        // deeper down; the handler that started the load is still running.
        if (event->type() != QEvent::DeferredDelete || holds == 0)
            return false;
        // The slot lets go first, so the next get() builds a new window while this one still
        // exists.
        forgetWindow(watched);
        if (!kept.contains(watched))
            kept.append(watched);
        // Swallowing the event uses up the posted deletion, which is why release() has to post
        // another.
        return true;
    }
};

DeferredUnloads &deferredUnloads()
{
    static DeferredUnloads unloads;
    return unloads;
}

template<class Form> class FormSlot
{
public:
    Form *get()
    {
        if (!m_form) {
            // The slot is filled before Form_Load() runs, so a load handler that asks for its own
            // window gets this one instead of starting a second load.
            m_form = new Form;
            m_form->installEventFilter(&deferredUnloads());
            m_form->Form_Load();
        }
        return m_form;
    }
    bool loaded() const { return !m_form.isNull(); }
    Form *instance() const { return m_form; }
    void unload() { delete m_form.data(); }
    void forget(QObject *window)
    {
        // A slot that has meanwhile loaded a newer window keeps it; only a match is cleared.
        if (m_form == window)
            m_form = nullptr;
    }

private:
    QPointer<Form> m_form;
};

// The one slot of each window.
template<class Form> FormSlot<Form> &slot()
{
    static FormSlot<Form> held;
    return held;
}

void forgetWindow(QObject *window)
{
    slot<Form1>().forget(window);
    slot<Form2>().forget(window);
    slot<Form3>().forget(window);
    slot<Form4>().forget(window);
}

} // namespace

Form1 *form1()
{
    return slot<Form1>().get();
}

Form2 *form2()
{
    return slot<Form2>().get();
}

Form3 *form3()
{
    return slot<Form3>().get();
}

Form4 *form4()
{
    return slot<Form4>().get();
}

bool isForm1Loaded()
{
    return slot<Form1>().loaded();
}

bool isForm2Loaded()
{
    return slot<Form2>().loaded();
}

bool isForm3Loaded()
{
    return slot<Form3>().loaded();
}

bool isForm4Loaded()
{
    return slot<Form4>().loaded();
}

void show(QWidget *window)
{
    if (!window->isVisible())
        window->show();
    else if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

bool isMainShown()
{
    return slot<Form1>().loaded() && slot<Form1>().instance()->isVisible();
}

void showMain()
{
    // Asked before form1(), which may load the window and run its handler.
    const bool first = !isMainShown();
    show(form1());
    if (first && slot<Form2>().loaded()) {
        // The Files window was shown during the main window's load; keep it in
        // front of the main window, which the window manager maps later.
        QPointer<Form2> files = slot<Form2>().instance();
        auto raiseFiles = [files] {
            if (files && files->isVisible()) {
                files->raise();
                files->activateWindow();
            }
        };
        raiseFiles();
        // With the window as context, the timer's call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(200, files, raiseFiles);
    }
}

void showFiles()
{
    show(form2());
}

void showMaterials()
{
    show(form3());
}

void showIntro()
{
    show(form4());
}

void endProgram()
{
    // instance() never loads, so no main window is built just to have its load stopped.
    if (slot<Form1>().loaded())
        designprocedures::stopLoad(*slot<Form1>().instance());
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

UnloadHold::UnloadHold()
{
    ++deferredUnloads().holds;
}

UnloadHold::~UnloadHold()
{
    // Holds nest: counts of 1, 2, 1, 0 release the kept windows only at the last step.
    if (--deferredUnloads().holds == 0)
        deferredUnloads().release();
}

void unloadAll()
{
    if (slot<Form1>().loaded())
        designprocedures::stopLoad(*slot<Form1>().instance());
    // Kept windows have already left their slots, so the unload() calls below would miss them.
    deferredUnloads().destroyKept();
    slot<Form4>().unload();
    slot<Form3>().unload();
    slot<Form2>().unload();
    slot<Form1>().unload();
}

QIcon applicationIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        i.addFile(QStringLiteral(":/icon-32.png"), QSize(32, 32));
        i.addFile(QStringLiteral(":/icon-48.png"), QSize(48, 48));
        return i;
    }();
    return icon;
}

} // namespace Forms
