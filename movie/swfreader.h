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
    void readDefinition(SwfTag code, SwfBitReader &tag);
    void readButton(SwfBitReader &tag, int version);

    std::shared_ptr<SwfMovie> m_movie;
    QByteArray m_jpegTables;
    QString m_error;
};
