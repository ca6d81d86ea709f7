/*
 * Gives a GUI test its own program folder, answers message boxes in the user's place and turns
 * points and text into Qt mouse and key events. The folder and message objects change process-wide
 * state when constructed and undo it when destroyed, so they should outlive the windows that rely
 * on them. A typical path runs from designBytes through putDesign to selectEntry, which needs a
 * list that has already read the folder.
 */
#include "guitest.h"

#include "app/forms.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QWidget>

namespace guitest {

ProgramFolder::ProgramFolder()
    : m_previousCurrent(QDir::currentPath())
{
    const QString source = QStringLiteral(TELVORA_SOURCE_DIR "/resources/source");
    // QFile::copy creates no folders, so the target must exist first.
    QDir().mkpath(designFolder());
    QDirIterator it(source, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), designFolder() + QLatin1Char('/') + it.fileName());
    }
    App::setProgramFolder(path());
    QDir::setCurrent(path());
}

// The body runs before m_dir is destroyed, so the process has left the temporary folder by the
// time it is removed.
ProgramFolder::~ProgramFolder()
{
    QDir::setCurrent(m_previousCurrent);
    App::setProgramFolder(QString());
}

QString ProgramFolder::putDesign(const QString &fileName, const QByteArray &bytes) const
{
    const QString path = designFolder() + QLatin1Char('/') + fileName;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    // Closed before the refresh, so whoever opens the listed file finds its full contents.
    file.close();
    if (Forms::isForm2Loaded())
        Forms::form2()->file1()->refresh();
    return path;
}

QByteArray designBytes(const designcodec::Design &design)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    designcodec::writeDesign(&buffer, design, &error);
    return buffer.data();
}

QString ProgramFolder::designFolder() const
{
    return path() + QStringLiteral("/source");
}

Messages::Messages()
{
    // The hook keeps a pointer to this object, which is why the destructor must clear it. With one
    // answer queued, the first box gets that answer and the second gets Ok.
    App::setMessageHook([this](const QString &text, App::Buttons) {
        texts.append(text);
        return m_answers.isEmpty() ? App::Answer::Ok : m_answers.takeFirst();
    });
}

Messages::~Messages()
{
    App::setMessageHook({});
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mouseMove(widget, from);
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    constexpr int steps = 4;
    // Multiplying before dividing keeps rounding from adding up and lands the last step on `to`:
    // from (10, 10) to (50, 30) the moves are (20, 15), (30, 20), (40, 25), (50, 30).
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

void click(QWidget *widget, QPoint at)
{
    QTest::mouseMove(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void selectEntry(FileListBox *list, const QString &fileName)
{
    const QList<QListWidgetItem *> items = list->findItems(fileName, Qt::MatchExactly);
    // A failed check returns from this helper alone; the calling test function carries on.
    QVERIFY2(items.size() == 1, qPrintable(fileName));
    // Item rectangles are in viewport coordinates, and the viewport is the widget that receives a
    // list's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QCOMPARE(list->fileName(), fileName);
}

void type(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        // A line break goes as the Return key; other characters travel as the event's text, which
        // needs no key code for a Cyrillic letter.
        if (ch == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace guitest
