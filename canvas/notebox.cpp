#include "canvas/notebox.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>

namespace {

// A word wider than the box is broken anywhere in either wrap mode, but
// looking for its word boundaries costs time quadratic in its length: a
// note of one long word would freeze the window. Past this length a word
// fills more than ten lines of the box.
constexpr qsizetype longWord = 256;

// A word is what lies between two places where the layout may break a line,
// less the blanks after it; a no-break space joins the words on either side
// into one.
bool hasLongWord(QStringView text)
{
    if (text.size() <= longWord)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = breaks.toNextBoundary(); end != -1; end = breaks.toNextBoundary()) {
        qsizetype last = end;
        while (last > start && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
            --last;
        if (last - start > longWord)
            return true;
        start = end;
    }
    return false;
}

} // namespace

NoteBox::NoteBox(QWidget *parent)
    : QPlainTextEdit(parent)
{ }

QString NoteBox::note() const
{
    QString text = document()->toRawText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void NoteBox::setNote(const QString &note)
{
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QChar(QChar::ParagraphSeparator));
    text.replace(QLatin1Char('\r'), QChar(QChar::ParagraphSeparator));
    text.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    // The mode changes while the shorter of the old and the new text stands
    // in the box: the change lays the text out again.
    if (hasLongWord(text)) {
        setWordWrapMode(QTextOption::WrapAnywhere);
        setPlainText(text);
    } else {
        setPlainText(text);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
}

void NoteBox::keyPressEvent(QKeyEvent *event)
{
    // Shift+Return would make a lone LF; the user types line breaks of one kind.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers().testFlag(Qt::ShiftModifier)) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if (wordWrapMode() != QTextOption::WrapAnywhere)
        wrapAnywhereFor(textCursor().block().text());
}

void NoteBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    QString text = source->text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // Decided before the text goes in, so that it is laid out only once.
    wrapAnywhereFor(text + textCursor().block().text());
    textCursor().insertText(text);
    ensureCursorVisible();
}

void NoteBox::wrapAnywhereFor(QStringView text)
{
    if (wordWrapMode() != QTextOption::WrapAnywhere && hasLongWord(text))
        setWordWrapMode(QTextOption::WrapAnywhere);
}
