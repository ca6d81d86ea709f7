#pragma once

#include "movie/swftypes.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStringList>

// A parsed SWF movie: the stage, the main timeline and the dictionary of the
// characters it places. It is immutable once read, so any number of players may
// share one instance.
class SwfMovie
{
public:
    enum class CharacterKind { None, Shape, Sprite, Button, Bitmap };

    CharacterKind kind(quint16 id) const { return m_kinds.value(id, CharacterKind::None); }
    bool hasCharacter(quint16 id) const { return m_kinds.contains(id); }
    // First definition wins, as a later one with the same id is an error in the file.
    bool claim(quint16 id, CharacterKind kind);

    int frameCount() const { return int(timeline.frames.size()); }
    QSizeF stageSize() const { return frameRect.size() / 20.0; } // pixels

    int version = 0;
    bool compressed = false;
    QRectF frameRect; // twips
    float frameRate = 12;
    int declaredFrameCount = 0;
    QColor backgroundColor = Qt::white;
    quint32 fileAttributes = 0;
    qsizetype fileSize = 0; // bytes after decompression, as the header counts them

    SwfTimeline timeline;
    QHash<quint16, SwfShape> shapes;
    QHash<quint16, SwfTimeline> sprites;
    QHash<quint16, SwfButton> buttons;
    QHash<quint16, SwfBitmap> bitmaps;

    // What was damaged or left out but did not stop the movie from playing.
    QStringList warnings;
    // Damage that keeps the movie from playing as it was made: cut short, a
    // stage of no size or beyond reason, sprites that contain themselves or nest
    // deeper than a player goes, more than one movie may hold. What there is can
    // still be played and drawn; the movie control refuses such a movie.
    QStringList faults;
    bool isPlayable() const { return faults.isEmpty(); }

    // What one movie may hold. Beyond them the rest is left out with a fault,
    // so a few compressed kilobytes cannot ask for gigabytes.
    static constexpr qint64 maxBitmapPixels = 32 * 1024 * 1024; // all bitmaps, decoded
    static constexpr int maxFrames = 100000; // all timelines
    static constexpr int maxObjects = 200000; // frame tags, characters and button records
    static constexpr int maxTags = 1000000; // of every kind, those skipped included
    static constexpr qint64 maxEdges = 2000000; // shape edges
    static constexpr qreal maxStageTwips = 16384 * 20.0; // each side
    static constexpr int maxNesting = 16; // sprites and buttons inside one another

private:
    QHash<quint16, CharacterKind> m_kinds;
};
