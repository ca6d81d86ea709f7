#pragma once

#include <QListWidget>

// A list of the names of a folder's files that match a pattern, with their
// extensions and without folders; one entry can be selected. The folder is
// read when the path is set and again on refresh(), never behind the user's back.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    void setPath(const QString &path);
    QString path() const { return m_path; }
    void setPattern(const QString &pattern);
    // The selected entry's file name; empty when nothing is selected.
    QString fileName() const;
    void refresh();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
