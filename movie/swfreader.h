#pragma once

#include "movie/swfcodes.h"
#include "movie/swfmovie.h"

#include <QIODevice>
#include <QString>

#include <memory>

// Parses an SWF file, plain ("FWS") or zlib-compressed ("CWS"), into an SwfMovie.
// Damage that still leaves a playable movie (a missing End tag, a tag running
// past the end of the file) is noted in the movie's warnings; what leaves nothing
// to play fails with an error string. Nothing is allocated beyond what the bytes
// of the file can account for.
class SwfReader
{
public:
    std::shared_ptr<const SwfMovie> read(const QByteArray &file);
    std::shared_ptr<const SwfMovie> read(QIODevice *device);
    std::shared_ptr<const SwfMovie> readFile(const QString &path);

    QString errorString() const { return m_error; }

    static constexpr qsizetype maxFileSize = 256 * 1024 * 1024;

private:
    void readTags(class SwfBitReader &reader, const QByteArray &data, SwfTimeline &timeline, bool inSprite);
    bool readFrameTag(SwfTag code, SwfBitReader &tag, SwfFrame &frame, SwfTimeline &timeline, bool inSprite);
    void readSprite(SwfBitReader &tag, const QByteArray &data);
    void readDefinition(SwfTag code, SwfBitReader &tag);
    void readButton(SwfBitReader &tag, int version);
    void addBitmap(quint16 id, const SwfBitmap &bitmap);
    void addFrameTag(SwfFrame &frame, SwfFrameTag &&tag);
    bool countObject(); // false once the movie holds all it may
    void fault(const QString &what);
    void checkNesting();

    std::shared_ptr<SwfMovie> m_movie;
    QByteArray m_jpegTables;
    QString m_error;
    int m_frames = 0;
    int m_objects = 0;
    int m_tags = 0;
    qint64 m_edges = 0;
    qint64 m_bitmapPixels = 0;
    bool m_full = false; // a cap was reached: the rest of the file is left out
};
