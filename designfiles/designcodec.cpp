/*
 * Moves a whole Design between memory and a device in one call, by driving DesignReader or
 * DesignWriter through the fixed order of the format: tile count, tiles, history length, history,
 * note. Each step of the reading needs the one before it to have succeeded.
 */
#include "designfiles/designcodec.h"

namespace designcodec {

bool readDesign(QIODevice *device, Design *design, QString *error, const QLocale &locale)
{
    *design = Design();
    DesignReader reader(device, locale);
    int tileCount = 0;
    bool ok = reader.readTileCount(&tileCount);
    if (ok)
        design->tiles.reserve(tileCount);
    for (int i = 0; ok && i < tileCount; ++i) {
        Design::Tile tile;
        ok = reader.readTile(&tile.left, &tile.top, &tile.path);
        if (ok)
            design->tiles.append(tile);
    }
    int historyLength = 0;
    ok = ok && reader.readHistoryLength(&historyLength);
    for (int j = 0; ok && j < historyLength; ++j) {
        qint16 entry = 0;
        ok = reader.readEntry(tileCount, &entry);
        if (ok)
            design->history.append(entry);
    }
    // What was read before the bad line stays in *design, so a caller must go by the result and
    // not by the contents.
    if (!ok) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    design->note = reader.readNote();
    return true;
}

bool writeDesign(QIODevice *device, const Design &design, QString *error, const QLocale &locale)
{
    DesignWriter writer(device, locale);
    writer.writeTileCount(int(design.tiles.size()));
    for (const Design::Tile &tile : design.tiles)
        writer.writeTile(tile.left, tile.top, tile.path);
    writer.writeHistoryLength(int(design.history.size()));
    for (qint16 entry : design.history)
        writer.writeEntry(entry);
    writer.writeNote(design.note);
    // The writer is asked for its state once, after the note, instead of after each line.
    if (!writer.ok() && error)
        *error = writer.errorString();
    return writer.ok();
}

} // namespace designcodec
