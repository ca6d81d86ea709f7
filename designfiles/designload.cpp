/*
 * Turns a design file into tiles of the store, in the order of the file: count, tiles, history,
 * note. run() drives a DesignReader; a line that cannot be used ends in fail(), and each finished
 * tile ends in yieldAndContinue(), during which other code may call abort(). Both of these ways
 * out go through dismantle(). pictureFor() keeps decoded pictures for the length of the load and
 * gathers the unreadable ones for the warning shown at the end.
 */
#include "designfiles/designload.h"

#include "app/filereason.h"
#include "app/paths.h"
#include "canvas/picture.h"
#include "canvas/tilestore.h"
#include "designfiles/designcodec.h"
#include "designfiles/designhost.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr int listedPictures = 10;

} // namespace

DesignLoad::DesignLoad(TileStore &store, DesignHost &host, const QString &path, const QString &fileName)
    : m_store(store)
    , m_host(host)
    , m_fileName(fileName)
    , m_file(path)
{ }

// Called from inside the event loop that run() is waiting in: the cleanup is done here, and run()
// learns of it only from the flag, once processEvents() returns.
void DesignLoad::abort()
{
    m_aborted = true;
    dismantle();
}

void DesignLoad::dismantle()
{
    // Half a design is no design: what the load had built goes with it.
    m_file.close();
    m_store.clear();
    m_host.setProgressVisible(false);
}

bool DesignLoad::yieldAndContinue()
{
    QCoreApplication::processEvents();
    return !m_aborted;
}

QImage DesignLoad::pictureFor(const QString &path)
{
    if (path.isEmpty())
        return {};
    auto known = m_byPath.constFind(path);
    if (known != m_byPath.constEnd())
        return *known;
    const QString platform = App::platformPath(path);
    QString file = QFileInfo(platform).canonicalFilePath();
    if (file.isEmpty())
        file = platform; // nothing there: nothing to decode either
    auto decoded = m_byFile.find(file);
    if (decoded == m_byFile.end()) {
        Decoded d;
        d.image = picture::load(platform, &d.why);
        decoded = m_byFile.insert(file, d);
    }
    // A failed decode is kept too, as a null image, so a path used by many tiles is listed once; a
    // second spelling of the same file is listed on its own, with the reason already known.
    if (decoded->image.isNull())
        m_unreadable.append({path, decoded->why});
    m_byPath.insert(path, decoded->image);
    return decoded->image;
}

void DesignLoad::fail(const QString &why)
{
    // The message comes last, when the half-built tiles and the caption are already gone.
    dismantle();
    m_host.setNote(QString());
    m_host.showMessage(
        QStringLiteral("Не удалось загрузить рисунок \"%1\": %2").arg(App::shownName(m_fileName), why));
}

QString DesignLoad::unreadableWarning(const QList<QPair<QString, QString>> &pictures)
{
    QStringList lines;
    for (qsizetype i = 0; i < pictures.size() && i < listedPictures; ++i) {
        const auto &[path, why] = pictures.at(i);
        const QString shown = App::shownName(path);
        lines.append(why.isEmpty() ? shown : shown + QStringLiteral(" — ") + why);
    }
    // 12 pictures give 10 lines and then a line for the other 2.
    if (pictures.size() > listedPictures)
        lines.append(QStringLiteral("и ещё %1").arg(pictures.size() - listedPictures));
    return QStringLiteral(
        "Не удалось прочитать рисунки материалов:\n%1\nЭти плитки остались без рисунка; при "
        "сохранении их пути сохранятся.")
        .arg(lines.join(QLatin1Char('\n')));
}

void DesignLoad::run()
{
    const QString missing = App::missingFileReason(QFileInfo(m_file.fileName()));
    if (!missing.isEmpty())
        return fail(missing);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(App::fileReason(m_file));
    designcodec::DesignReader reader(&m_file);

    int count = 0;
    if (!reader.readTileCount(&count))
        return fail(reader.errorString());
    // Set before any tile is made, so that a tile dropped during a yield gets a number past those
    // of the file: with 8 in the file it becomes 9, which this loop does not reach.
    m_store.setTileCount(count);
    m_store.reserve(count + 1);

    for (int i = 1; i <= count; ++i) {
        m_store.createElement(i);
        float left = 0;
        float top = 0;
        QString path;
        if (!reader.readTile(&left, &top, &path))
            return fail(reader.errorString());
        m_store.setPosition(i, left, top);
        m_store.setPicture(i, pictureFor(path));
        m_store.setTag(i, path);

        if (!yieldAndContinue())
            return;
        // tileCount() may have grown during a yield. Tile 3 of 8 gives 37.5, shown as 37.
        const double share = double(i) / double(m_store.tileCount());
        const double percent = std::floor(share * 100.0);
        m_host.setProgressCaption(
            QStringLiteral("загрузка  = ") + QString::number(qint64(percent)) + QLatin1Char('%'));
    }

    // Tiles dropped while the load yielded keep their stacking changes: they
    // go after the design's own history.
    QList<qint16> dropped;
    // Copied out now because the file's entries are about to be written over the same slots, from
    // 1 up.
    for (int k = 1; k <= m_store.orderCount(); ++k)
        dropped.append(m_store.orderEntry(k));

    int entries = 0;
    if (!reader.readHistoryLength(&entries))
        return fail(reader.errorString());
    m_store.setOrderCount(entries);
    for (int j = 1; j <= entries; ++j) {
        qint16 entry = 0;
        // Checked against the file's own count, so an entry cannot name a tile dropped meanwhile.
        if (!reader.readEntry(count, &entry))
            return fail(reader.errorString());
        m_store.setOrderEntry(j, entry);
        m_store.bringToFront(entry);
    }
    for (qint16 entry : dropped) {
        m_store.recordStackingChange(entry);
        m_store.bringToFront(entry);
    }
    m_host.setNote(reader.readNote());
    m_file.close();

    {
        // All tiles appear together: one repaint, not one per tile.
        TileStore::Hold hold(m_store);
        for (int i = 1; i <= m_store.tileCount(); ++i)
            m_store.setVisible(i, true);
    }
    m_host.setProgressVisible(false);

    if (!m_unreadable.isEmpty())
        m_host.showMessage(unreadableWarning(m_unreadable));
}
