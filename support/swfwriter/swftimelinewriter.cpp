/*
 * Turns timeline calls into tags and appends them to one byte array, so the order of the calls is
 * the order in which a player meets them. The placing and moving helpers fill in an SwfPlaceObject
 * and hand it to place(), and each finished body is wrapped by tag(). Changes belong to the frame
 * that the next showFrame() ends. The End tag is added to a copy in tags(), so the timeline can be
 * read and then continued.
 */
#include "support/swfwriter/swftimelinewriter.h"

#include "support/swfwriter/swfbitwriter.h"

QByteArray SwfTimelineWriter::tag(SwfTag code, const QByteArray &body)
{
    SwfBitWriter w;
    // Long form for bodies of 63 bytes and more, and always for the tags whose
    // readers insist on it (bitmaps).
    const bool longForm = body.size() >= 63 || code == SwfTag::DefineBitsLossless
        || code == SwfTag::DefineBitsJpeg2 || code == SwfTag::DefineBitsLossless2
        || code == SwfTag::DefineBitsJpeg3;
    // The code takes the upper ten bits and the length the lower six, where 0x3F announces a
    // 32-bit length. Code 9 with a 3-byte body gives 0x0243.
    w.u16(quint16((int(code) << 6) | (longForm ? 0x3F : body.size())));
    if (longForm)
        w.u32(quint32(body.size()));
    w.bytes(body);
    return w.data();
}

void SwfTimelineWriter::place(const SwfPlaceObject &p)
{
    SwfBitWriter w;
    // The flags are the reader's only guide to which fields follow, so each optional field below
    // must be written under the same condition and in this order. A placed object without a name
    // gives 0x06, a moved one 0x05.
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
    m_tags.append(tag(SwfTag::PlaceObject2, w.data()));
}

void SwfTimelineWriter::placeObject(
    int depth, quint16 characterId, const QTransform &matrix, const QString &name)
{
    SwfPlaceObject p;
    p.depth = quint16(depth);
    p.hasCharacter = true;
    p.characterId = characterId;
    p.hasMatrix = true;
    p.matrix = matrix;
    // An empty name leaves the flag clear, so no string is written, not even its terminating zero.
    p.hasName = !name.isEmpty();
    p.name = name;
    place(p);
}

void SwfTimelineWriter::moveObject(int depth, const QTransform &matrix)
{
    SwfPlaceObject p;
    p.depth = quint16(depth);
    // With the move flag and no character, the tag changes the object already at this depth
    // instead of placing a new one.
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
    m_tags.append(tag(SwfTag::RemoveObject2, w.data()));
}

void SwfTimelineWriter::doAction(const QByteArray &actions)
{
    m_tags.append(tag(SwfTag::DoAction, actions));
}

void SwfTimelineWriter::frameLabel(const QString &label)
{
    SwfBitWriter w;
    w.cstring(label);
    m_tags.append(tag(SwfTag::FrameLabel, w.data()));
}

void SwfTimelineWriter::showFrame()
{
    m_tags.append(tag(SwfTag::ShowFrame, QByteArray()));
    // This count goes into the sprite's tag or the file header, so it must match the ShowFrame
    // tags written.
    ++m_frames;
}

QByteArray SwfTimelineWriter::tags() const
{
    return m_tags + tag(SwfTag::End, QByteArray());
}
