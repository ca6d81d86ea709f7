/*
 * Builds the tag stream of an SWF timeline in m_tags, in call order. Each method encodes a tag
 * body, and tag() puts the header before it. Placing and moving both fill a SwfPlaceObject that
 * place() encodes. What is written before a showFrame() belongs to that frame, so content has to
 * come first.
 */
#include "tools/swfwriter/swftimelinewriter.h"

#include "tools/swfwriter/swfbitwriter.h"

// The header packs the code above a six-bit length. A two-byte body for code 28 gives 0x0702.
// Length 0x3F marks the long form, where a 32-bit length follows, so 62 is the longest short body.
QByteArray SwfTimelineWriter::tag(int code, const QByteArray &body)
{
    SwfBitWriter w;
    // Long form for bodies of 63 bytes and more, and always for the tags whose
    // readers insist on it (bitmaps).
    const bool longForm = body.size() >= 63 || code == 20 || code == 21 || code == 36 || code == 35;
    w.u16(quint16((code << 6) | (longForm ? 0x3F : body.size())));
    if (longForm)
        w.u32(quint32(body.size()));
    w.bytes(body);
    return w.data();
}

// The flags tell a reader which fields follow, and the format fixes their order; a flag and its
// field must be written under the same condition. A move with only a matrix gives 0x05, a named
// new object 0x26.
void SwfTimelineWriter::place(const SwfPlaceObject &p)
{
    SwfBitWriter w;
    quint8 flags = 0;
    if (p.move)
        flags |= 0x01;
    if (p.hasCharacter)
        flags |= 0x02;
    if (p.hasMatrix)
        flags |= 0x04;
    if (p.hasColorTransform)
        flags |= 0x08;
    if (p.hasRatio)
        flags |= 0x10;
    if (p.hasName)
        flags |= 0x20;
    if (p.hasClipDepth)
        flags |= 0x40;
    w.u8(flags);
    w.u16(p.depth);
    if (p.hasCharacter)
        w.u16(p.characterId);
    if (p.hasMatrix)
        w.matrix(p.matrix);
    if (p.hasColorTransform)
        w.colorTransform(p.colorTransform, true);
    if (p.hasRatio)
        w.u16(p.ratio);
    if (p.hasName)
        w.cstring(p.name);
    if (p.hasClipDepth)
        w.u16(p.clipDepth);
    m_tags.append(tag(26, w.data()));
}

// An empty name writes no name field at all.
void SwfTimelineWriter::placeObject(
    int depth, quint16 characterId, const QTransform &matrix, const QString &name)
{
    SwfPlaceObject p;
    p.depth = quint16(depth);
    p.hasCharacter = true;
    p.characterId = characterId;
    p.hasMatrix = true;
    p.matrix = matrix;
    p.hasName = !name.isEmpty();
    p.name = name;
    place(p);
}

// Sends no character, so the object already at that depth keeps its own and only its matrix
// changes.
void SwfTimelineWriter::moveObject(int depth, const QTransform &matrix)
{
    SwfPlaceObject p;
    p.depth = quint16(depth);
    p.move = true;
    p.hasMatrix = true;
    p.matrix = matrix;
    place(p);
}

void SwfTimelineWriter::moveObject(
    int depth, const QTransform &matrix, const SwfColorTransform &colorTransform)
{
    SwfPlaceObject p;
    p.depth = quint16(depth);
    p.move = true;
    p.hasMatrix = true;
    p.matrix = matrix;
    p.hasColorTransform = true;
    p.colorTransform = colorTransform;
    place(p);
}

void SwfTimelineWriter::removeObject(int depth)
{
    SwfBitWriter w;
    w.u16(quint16(depth));
    m_tags.append(tag(28, w.data()));
}

// The bytes must already end with a zero action, as SwfActionWriter::bytes() returns them.
void SwfTimelineWriter::doAction(const QByteArray &actions)
{
    m_tags.append(tag(12, actions));
}

void SwfTimelineWriter::frameLabel(const QString &label)
{
    SwfBitWriter w;
    w.cstring(label);
    m_tags.append(tag(43, w.data()));
}

void SwfTimelineWriter::showFrame()
{
    m_tags.append(tag(1, QByteArray()));
    ++m_frames;
}

// Closes a copy with the End tag, two zero bytes; m_tags stays open for further frames.
QByteArray SwfTimelineWriter::tags() const
{
    return m_tags + tag(0, QByteArray());
}
