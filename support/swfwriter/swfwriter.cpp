/*
 * Assembles a complete movie from two byte streams: definitions, appended as each method is
 * called, and the main timeline, which stays open until toSwf(). toSwf() puts all definitions
 * ahead of the timeline, so a character is known before a frame places it. Shapes and sprites are
 * serialised at the moment they are defined, so they have to be finished by then; later changes to
 * the builder or timeline passed in don't reach the movie. The returned ids are what placements,
 * bitmap fills and button records refer to.
 */
#include "support/swfwriter/swfwriter.h"

#include "support/swfwriter/swfbitwriter.h"

#include "movie/swfzlib.h"

#include <cmath>

SwfWriter::SwfWriter(const QSize &stagePixels, float frameRate, int version)
    : m_stage(stagePixels)
    , m_frameRate(frameRate)
    , m_version(version)
{
    // From version 8 on, FileAttributes has to be the first tag of the file. Writing it in the
    // constructor puts it ahead of whatever is defined later.
    if (m_version >= 8) {
        SwfBitWriter w;
        w.u32(0); // no network access, ActionScript 1/2
        m_definitions.append(SwfTimelineWriter::tag(SwfTag::FileAttributes, w.data()));
    }
}

void SwfWriter::setBackgroundColor(const QColor &color)
{
    SwfBitWriter w;
    w.rgb(color);
    m_definitions.append(SwfTimelineWriter::tag(SwfTag::SetBackgroundColor, w.data()));
}

quint16 SwfWriter::defineShape(const SwfShapeBuilder &shape, int shapeVersion, bool windingRule)
{
    const quint16 id = nextId();
    SwfBitWriter w;
    w.u16(id);
    w.bytes(shape.body(shapeVersion, windingRule));
    const SwfTag codes[]
        = {SwfTag::DefineShape, SwfTag::DefineShape2, SwfTag::DefineShape3, SwfTag::DefineShape4};
    // The tag code must match the layout that body() wrote. Clamping keeps them in step: body()
    // treats a version above 4 like 4 and one below 1 like 1.
    m_definitions.append(SwfTimelineWriter::tag(codes[qBound(1, shapeVersion, 4) - 1], w.data()));
    return id;
}

quint16 SwfWriter::defineSprite(const SwfTimelineWriter &timeline)
{
    const quint16 id = nextId();
    SwfBitWriter w;
    w.u16(id);
    w.u16(quint16(timeline.frameCount()));
    w.bytes(timeline.tags());
    m_definitions.append(SwfTimelineWriter::tag(SwfTag::DefineSprite, w.data()));
    return id;
}

quint16 SwfWriter::defineButton2(
    const QList<SwfButtonRecord> &records, const QList<SwfButtonAction> &actions, bool trackAsMenu)
{
    const quint16 id = nextId();
    SwfBitWriter recordBytes;
    for (const SwfButtonRecord &r : records) {
        // Only the four button state bits are passed on. At least one must be set, since a zero
        // byte ends the record list.
        recordBytes.u8(r.states & 0x0F);
        recordBytes.u16(r.characterId);
        recordBytes.u16(r.depth);
        recordBytes.matrix(r.matrix);
        recordBytes.colorTransform(r.colorTransform, true);
    }
    recordBytes.u8(0);
    const QByteArray recordData = recordBytes.data();

    SwfBitWriter w;
    w.u16(id);
    // With 20 bytes of record data, including the closing zero, the offset below is 22; without
    // actions it is 0.
    w.u8(trackAsMenu ? 1 : 0);
    // The offset counts from its own field to the first condition action.
    w.u16(actions.isEmpty() ? 0 : quint16(2 + recordData.size()));
    w.bytes(recordData);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QByteArray &code = actions[i].actions;
        const bool last = i + 1 == actions.size();
        // The size covers itself, the two condition bytes and the code, so 10 bytes of code give
        // 14. Zero marks the last action.
        w.u16(last ? 0 : quint16(4 + code.size()));
        w.u8(quint8(actions[i].conditions & 0xFF));
        w.u8(quint8(actions[i].conditions >> 8));
        w.bytes(code);
    }
    m_definitions.append(SwfTimelineWriter::tag(SwfTag::DefineButton2, w.data()));
    return id;
}

quint16 SwfWriter::defineBitsLossless(const QImage &image)
{
    const quint16 id = nextId();
    // The pixel data holds colours already multiplied by alpha: pure red at alpha 128 is stored as
    // 128, 128, 0, 0.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray pixels;
    pixels.reserve(qsizetype(argb.width()) * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Appending channel by channel fixes the order alpha, red, green, blue, whatever the
            // byte order of the machine.
            pixels.append(char(qAlpha(line[x])));
            pixels.append(char(qRed(line[x])));
            pixels.append(char(qGreen(line[x])));
            pixels.append(char(qBlue(line[x])));
        }
    }
    SwfBitWriter w;
    w.u16(id);
    w.u8(5);
    w.u16(quint16(argb.width()));
    w.u16(quint16(argb.height()));
    // Just the pixels are compressed; the id and dimensions before them stay readable as plain
    // fields.
    w.bytes(swfzlib::deflate(pixels));
    m_definitions.append(SwfTimelineWriter::tag(SwfTag::DefineBitsLossless2, w.data()));
    return id;
}

quint16 SwfWriter::defineBitsJpeg2(const QByteArray &jpeg)
{
    const quint16 id = nextId();
    SwfBitWriter w;
    w.u16(id);
    w.bytes(jpeg);
    m_definitions.append(SwfTimelineWriter::tag(SwfTag::DefineBitsJpeg2, w.data()));
    return id;
}

void SwfWriter::rawTag(SwfTag code, const QByteArray &body)
{
    // No id is taken from nextId(), so a body that defines a character brings its own, which the
    // caller must keep distinct from those handed out.
    m_definitions.append(SwfTimelineWriter::tag(code, body));
}

QByteArray SwfWriter::toSwf(bool compressed) const
{
    SwfBitWriter body;
    // The stage is given in twips, 20 to a pixel: 550 by 400 becomes 11000 by 8000.
    body.rect(QRect(0, 0, m_stage.width() * 20, m_stage.height() * 20));
    // Fixed point with 8 fraction bits, low byte first: 12.5 frames per second is 3200, written as
    // 80 0C.
    const int rate = int(std::lround(m_frameRate * 256.0f));
    body.u8(quint8(rate & 0xFF));
    body.u8(quint8(rate >> 8));
    body.u16(quint16(qMax(1, m_timeline.frameCount())));
    body.bytes(m_definitions);
    body.bytes(m_timeline.tags());
    const QByteArray payload = body.data();

    SwfBitWriter header;
    header.bytes(compressed ? QByteArray("CWS") : QByteArray("FWS"));
    header.u8(quint8(m_version));
    // The length counts the 8 header bytes plus the payload before compression, in both forms. The
    // header itself stays uncompressed, so that a reader can tell the form from its first bytes.
    header.u32(quint32(8 + payload.size()));
    QByteArray out = header.data();
    out.append(compressed ? swfzlib::deflate(payload) : payload);
    return out;
}
