/*
 * Shows the matching files of one folder sorted by name regardless of case, rereading it through
 * refresh() whenever path or pattern is set.
 */
#include "designfiles/filelistbox.h"

#include <QDir>

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileListBox::setPath(const QString &path)
{
    m_path = path;
    refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

QString FileListBox::fileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileListBox::refresh()
{
    // Remembered first because clear() drops the selection; it is restored by name below if the
    // file is still listed.
    const QString selected = fileName();
    clear();
    // QDir would take an empty path as the current directory.
    if (m_path.isEmpty())
        return;
    // A missing folder simply lists nothing.
    const QStringList names
        = QDir(m_path).entryList({m_pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    addItems(names);
    if (!selected.isEmpty()) {
        const QList<QListWidgetItem *> same = findItems(selected, Qt::MatchExactly);
        if (!same.isEmpty())
            same.first()->setSelected(true);
    }
}
