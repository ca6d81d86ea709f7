#pragma once

#include "movie/swfzlib.h"
#include "support/swfwriter/swfwriter.h"

#include <QByteArray>

// Small movies, written with the project's own writer, each damaged in one of
// the ways that leave nothing sensible to play, and one well-formed movie that
// never sends a command. Shared by the reader's, the player's and the
// windows' tests.
namespace damagedmovies {

// One frame with a red square, then a second frame: enough for every cut to
// land inside some tag.
inline SwfWriter squareMovie(const QSize &stage = QSize(100, 80))
{
    SwfWriter writer(stage, 60, 8);
    SwfShapeBuilder shape;
    shape.addRect(QRect(200, 200, 400, 400), shape.addSolidFill(Qt::red));
    writer.timeline().placeObject(1, writer.defineShape(shape));
    writer.timeline().showFrame();
    writer.timeline().showFrame();
    return writer;
}

inline QByteArray wellFormedWithoutCommand()
{
    return squareMovie().toSwf(true);
}

// An uncompressed movie missing its second half.
inline QByteArray cutShort()
{
    const QByteArray whole = squareMovie().toSwf(false);
    return whole.left(whole.size() / 2);
}

// A compressed movie whose zlib stream stops half way.
inline QByteArray compressedDataEndsEarly()
{
    const QByteArray whole = squareMovie().toSwf(true);
    return whole.left(8 + (whole.size() - 8) / 2);
}

// The header's length agrees with the file, but the last tag claims more bytes
// than there are.
inline QByteArray tagRunsPastTheEnd()
{
    SwfWriter writer = squareMovie();
    writer.timeline().doAction(SwfActionWriter().stop().bytes());
    QByteArray bytes = writer.toSwf(false);
    bytes.chop(2 + 2); // the End tag and the last action bytes
    const quint32 length = quint32(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = char((length >> (8 * i)) & 0xFF);
    return bytes;
}

inline QByteArray stage(const QSize &pixels)
{
    return squareMovie(pixels).toSwf(true);
}

// Character 1 is a sprite whose one frame places character 1.
inline QByteArray spriteContainingItself()
{
    SwfWriter writer(QSize(100, 80), 60, 8);
    SwfTimelineWriter inner;
    inner.placeObject(1, 1);
    inner.showFrame();
    const quint16 sprite = writer.defineSprite(inner);
    writer.timeline().placeObject(1, sprite);
    writer.timeline().showFrame();
    return writer.toSwf(true);
}

// Sprite k places sprite k - 1, `depth` sprites in all, a square at the bottom.
inline QByteArray nestedSprites(int depth)
{
    SwfWriter writer(QSize(100, 80), 60, 8);
    SwfShapeBuilder shape;
    shape.addRect(QRect(200, 200, 400, 400), shape.addSolidFill(Qt::red));
    quint16 inner = writer.defineShape(shape);
    for (int i = 0; i < depth; ++i) {
        SwfTimelineWriter t;
        t.placeObject(1, inner);
        t.showFrame();
        inner = writer.defineSprite(t);
    }
    writer.timeline().placeObject(1, inner);
    writer.timeline().showFrame();
    return writer.toSwf(true);
}

// The first frame's script jumps back to its own jump for ever.
inline QByteArray scriptJumpingToItself()
{
    SwfWriter writer(QSize(100, 80), 60, 8);
    writer.timeline().doAction(SwfActionWriter().jump(-5).bytes());
    writer.timeline().showFrame();
    writer.timeline().showFrame();
    return writer.toSwf(true);
}

// `count` lossless bitmaps of 4096 x 4096 pixels in a few kilobytes: the same
// zlib stream of zeros in every tag, and the whole file compressed again.
inline QByteArray bitmapBomb(int count)
{
    const QByteArray pixels = swfzlib::deflate(QByteArray(4096 * 4096 * 4, '\0'));
    SwfWriter writer(QSize(100, 80), 12, 8);
    for (int id = 1; id <= count; ++id) {
        QByteArray body;
        body.append(char(id & 0xFF)).append(char(id >> 8));
        body.append('\x05').append("\x00\x10\x00\x10", 4); // 32-bit, 4096 x 4096
        body.append(pixels);
        writer.rawTag(SwfTag::DefineBitsLossless2, body);
        writer.timeline().placeObject(id, quint16(id));
    }
    writer.timeline().showFrame();
    return writer.toSwf(true);
}

// `count` empty frames.
inline QByteArray frameBomb(int count)
{
    SwfWriter writer(QSize(100, 80), 12, 8);
    for (int i = 0; i < count; ++i)
        writer.timeline().showFrame();
    return writer.toSwf(true);
}

// Tags of a kind that is skipped, and nothing else: each costs two bytes
// before compression.
inline QByteArray tagBomb(int count)
{
    SwfWriter writer(QSize(100, 80), 12, 8);
    for (int i = 0; i < count; ++i)
        writer.rawTag(SwfTag(1000), {});
    writer.timeline().showFrame();
    return writer.toSwf(true);
}

} // namespace damagedmovies
