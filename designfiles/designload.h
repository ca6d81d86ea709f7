#pragma once

#include <QFile>
#include <QHash>
#include <QImage>
#include <QStringList>

class Form1;

// One load of a design onto the main window's canvas. It reads the file in one
// pass and makes each tile as soon as its lines are read, yielding to the event
// loop once per tile so that painting and input go on. Whatever runs in such a
// yield and clears the canvas (the clear button, another load, the end of the
// program) first stops the load through abort(); the load then returns at once
// without touching anything.
class DesignLoad
{
public:
    DesignLoad(Form1 &form, const QString &fileName);
    ~DesignLoad();

    void run();
    void abort();

private:
    // Closes the file and removes what the load had built.
    void dismantle();
    bool yieldAndContinue();
    QImage pictureFor(const QString &path);
    void fail(const QString &why);

    Form1 &m_form;
    QString m_fileName;
    QFile m_file;
    QHash<QString, QImage> m_pictures; // one decode per path within this load
    QStringList m_unreadable;
    bool m_aborted = false;
};
