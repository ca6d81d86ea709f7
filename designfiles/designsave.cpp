#include "designfiles/designsave.h"

#include "app/filereason.h"
#include "canvas/tilestore.h"
#include "designfiles/designcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

namespace designsave {

namespace {

// A write past the process's file-size limit must fail and be reported like
// any other: the signal that the system sends for it would end the program
// and take the canvas with it.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_previous);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &m_previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    struct sigaction m_previous
    {
    };
};

bool isWithin(const QString &folder, const QString &path)
{
    const QString inner = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    return inner == outer
        || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

// Where a write to the path ends up: QSaveFile follows symbolic links as this does.
QString linkTarget(const QString &path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.absoluteFilePath() : path;
}

} // namespace

QString designFile(const QString &folder, const QString &name, const QString &selected)
{
    const QString exact = name + QStringLiteral(".txt");
    // The name with its extension in any case.
    auto spellsName = [&](const QString &entry) {
        return entry.size() == exact.size() && entry.startsWith(name)
            && entry.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
    };
    const QDir dir(folder);
    if (spellsName(selected) && dir.exists(selected))
        return dir.filePath(selected);
    const QStringList entries
        = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString twin;
    for (const QString &entry : entries) {
        if (entry == exact)
            return dir.filePath(entry);
        if (twin.isEmpty() && spellsName(entry))
            twin = entry;
    }
    return dir.filePath(twin.isEmpty() ? exact : twin);
}

QString write(const QString &folder, const QString &path, const TileStore &store, const QString &note)
{
    if (QFileInfo(path).isSymLink() && !isWithin(folder, linkTarget(path)))
        return QStringLiteral("файл %1 — ссылка на файл вне папки рисунков").arg(QFileInfo(path).fileName());

    const FileSizeSignalIgnored ignored;
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return App::fileReason(file, errno);
    errno = 0;
    designcodec::DesignWriter writer(&file);
    writer.writeTileCount(store.tileCount());
    for (int i = 1; i <= store.tileCount(); ++i) {
        const TileStore::Tile &tile = store.element(i);
        writer.writeTile(tile.left, tile.top, tile.tag);
    }
    writer.writeHistoryLength(store.orderCount());
    for (int k = 1; k <= store.orderCount(); ++k)
        writer.writeEntry(store.orderEntry(k));
    writer.writeNote(note);
    // A failed flush must stop the commit: the rename would put a cut file in place.
    if (writer.ok() && file.flush() && file.commit())
        return {};
    // Qt does not always keep the system's reason for a failed flush.
    const int code = errno;
    const QString why = QStringLiteral("не удалось записать файл: %1").arg(App::fileReason(file, code));
    file.cancelWriting();
    return why;
}

} // namespace designsave
