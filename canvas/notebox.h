#pragma once

#include <QPlainTextEdit>

// The note box of the main window. It holds the note exactly as a design file
// keeps it: lines joined by CR LF, and a lone LF, which the file keeps inside
// its line, shown as a line break within the paragraph and given back as LF.
// A no-break space stays one (QPlainTextEdit::toPlainText() would turn it into
// a blank, and every LF into a line break of its own).
class NoteBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit NoteBox(QWidget *parent = nullptr);

    QString note() const;
    void setNote(const QString &note);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void wrapAnywhereFor(QStringView text);
};
