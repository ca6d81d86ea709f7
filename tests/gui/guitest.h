#pragma once

#include "app/application.h"
#include "designfiles/designcodec.h"

#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

class FileListBox;
class QWidget;

namespace guitest {

// A program folder of the test's own: the design folder's starting content
// copied into a temporary folder, which is also made the current directory,
// as the launchers do for the real program.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString designFolder() const;
    // Writes a design file into the design folder and has the Files window's
    // list read the folder again, as the user would see it appear.
    QString putDesign(const QString &fileName, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_previousCurrent;
};

// The bytes that the program's own writer makes of a design.
QByteArray designBytes(const designcodec::Design &design);

// Answers every message box with the next of the given answers (OK once they
// run out) and keeps the texts shown.
class Messages
{
public:
    Messages();
    ~Messages();
    void answerNext(App::Answer answer) { m_answers.append(answer); }
    QStringList texts;

private:
    QList<App::Answer> m_answers;
};

// A drag with the real mouse: a move to the press point (so the control under
// it records the grab offset), the press, moves in steps, the release. Points
// are in the coordinates of `widget`; the release may lie outside it.
void drag(QWidget *widget, QPoint from, QPoint to);
void click(QWidget *widget, QPoint at);

// Selects a listed file with a real click on its entry.
void selectEntry(FileListBox *list, const QString &fileName);

// Types text with real key events, Cyrillic letters included.
void type(QWidget *widget, const QString &text);

} // namespace guitest
