/*
 * Packs numbers, strings, rectangles, matrices and colours into the bit and byte layout of SWF.
 * Bits collect in m_byte, with m_used counting them, and move to m_data whenever eight are
 * complete. Byte-sized writes align first, so a half-filled byte is padded with zeros before them.
 * Records with variable field widths first measure their values with signedBits(), then write the
 * width and the fields.
 */
#include "support/swfwriter/swfbitwriter.h"

#include <cmath>
#include <cstring>

void SwfBitWriter::ubits(quint32 value, int count)
{
    // The highest bit goes first: the value 5 in 3 bits, then align(), gives 10100000. A count of
    // 0 writes nothing.
    for (int i = count - 1; i >= 0; --i) {
        m_byte = quint8((m_byte << 1) | ((value >> i) & 1u));
        if (++m_used == 8) {
            m_data.append(char(m_byte));
            m_byte = 0;
            m_used = 0;
        }
    }
}

void SwfBitWriter::sbits(qint32 value, int count)
{
    // Keeps the low count bits of the two's complement form, so -3 in 3 bits is 101. The count
    // must be at least signedBits(value), or the sign is lost.
    ubits(quint32(value), count);
}

void SwfBitWriter::align()
{
    // Without the test, a writer already on a byte boundary would gain a whole zero byte.
    if (m_used > 0)
        ubits(0, 8 - m_used);
}

void SwfBitWriter::u8(quint8 v)
{
    align();
    m_data.append(char(v));
}

void SwfBitWriter::u16(quint16 v)
{
    u8(quint8(v & 0xFF));
    u8(quint8(v >> 8));
}

void SwfBitWriter::s16(qint16 v)
{
    u16(quint16(v));
}

void SwfBitWriter::u32(quint32 v)
{
    u16(quint16(v & 0xFFFF));
    u16(quint16(v >> 16));
}

void SwfBitWriter::f32(float v)
{
    quint32 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void SwfBitWriter::f64swapped(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // The high half goes first although each half is little-endian, the order that Push expects
    // for doubles.
    u32(quint32(bits >> 32));
    u32(quint32(bits & 0xFFFFFFFFu));
}

void SwfBitWriter::bytes(const QByteArray &data)
{
    align();
    m_data.append(data);
}

void SwfBitWriter::cstring(const QString &text)
{
    align();
    m_data.append(text.toUtf8());
    m_data.append('\0');
}

int SwfBitWriter::signedBits(qint32 v)
{
    if (v == 0)
        return 0;
    // Inverting a negative value leaves the bits that differ from its sign, and one more bit holds
    // the sign: -4 needs 3 bits, 4 needs 4.
    const quint32 magnitude = v < 0 ? quint32(~v) : quint32(v);
    return unsignedBits(magnitude) + 1;
}

int SwfBitWriter::unsignedBits(quint32 v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

void SwfBitWriter::rect(const QRect &twips)
{
    align();
    const qint32 values[]
        = {twips.left(), twips.left() + twips.width(), twips.top(), twips.top() + twips.height()};
    int bits = 1;
    for (qint32 v : values)
        bits = qMax(bits, signedBits(v));
    // All four fields share one width: a rectangle of 200 by 100 at the origin needs 9 bits each,
    // since 200 takes 8 and a sign.
    ubits(quint32(bits), 5);
    for (qint32 v : values)
        sbits(v, bits);
    align();
}

void SwfBitWriter::matrix(const QTransform &m)
{
    align();
    // Scale and rotation are 16.16 fixed point: 1.5 becomes 98304, which takes 18 bits.
    auto fixed = [](qreal v) { return qint32(std::lround(v * 65536.0)); };
    const bool hasScale = m.m11() != 1.0 || m.m22() != 1.0;
    ubits(hasScale, 1);
    // Both factors are written even if only one differs from 1, as a single flag covers the pair;
    // rotation works likewise.
    if (hasScale) {
        const qint32 sx = fixed(m.m11());
        const qint32 sy = fixed(m.m22());
        const int bits = qMax(1, qMax(signedBits(sx), signedBits(sy)));
        ubits(quint32(bits), 5);
        sbits(sx, bits);
        sbits(sy, bits);
    }
    const bool hasRotate = m.m12() != 0.0 || m.m21() != 0.0;
    ubits(hasRotate, 1);
    if (hasRotate) {
        const qint32 r0 = fixed(m.m12());
        const qint32 r1 = fixed(m.m21());
        const int bits = qMax(1, qMax(signedBits(r0), signedBits(r1)));
        ubits(quint32(bits), 5);
        sbits(r0, bits);
        sbits(r1, bits);
    }
    const qint32 tx = qint32(std::lround(m.dx()));
    const qint32 ty = qint32(std::lround(m.dy()));
    // The translation has no flag, but its width may be 0. An identity matrix is thus 7 zero bits,
    // padded to one byte.
    const int bits = qMax(signedBits(tx), signedBits(ty));
    ubits(quint32(bits), 5);
    sbits(tx, bits);
    sbits(ty, bits);
    align();
}

void SwfBitWriter::rgb(const QColor &c)
{
    u8(quint8(c.red()));
    u8(quint8(c.green()));
    u8(quint8(c.blue()));
}

void SwfBitWriter::rgba(const QColor &c)
{
    rgb(c);
    u8(quint8(c.alpha()));
}

void SwfBitWriter::colorTransform(const SwfColorTransform &cx, bool withAlpha)
{
    align();
    const int channels = withAlpha ? 4 : 3;
    qint32 mul[4];
    qint32 add[4];
    bool hasMul = false;
    bool hasAdd = false;
    int bits = 1;
    for (int i = 0; i < channels; ++i) {
        // Multipliers are 8.8 fixed point, so 256 means unchanged and 0.5 becomes 128; the added
        // terms are whole numbers.
        mul[i] = qint32(std::lround(cx.mul[i] * 256.0f));
        add[i] = qint32(std::lround(cx.add[i]));
        hasMul = hasMul || mul[i] != 256;
        hasAdd = hasAdd || add[i] != 0;
    }
    // Only groups that will be written count towards the shared width, which must fit its 4-bit
    // field and so may not exceed 15.
    for (int i = 0; i < channels; ++i) {
        if (hasMul)
            bits = qMax(bits, signedBits(mul[i]));
        if (hasAdd)
            bits = qMax(bits, signedBits(add[i]));
    }
    // The add flag comes before the multiply flag, yet the multipliers precede the added terms
    // below.
    ubits(hasAdd, 1);
    ubits(hasMul, 1);
    ubits(quint32(bits), 4);
    if (hasMul) {
        for (int i = 0; i < channels; ++i)
            sbits(mul[i], bits);
    }
    if (hasAdd) {
        for (int i = 0; i < channels; ++i)
            sbits(add[i], bits);
    }
    align();
}

QByteArray SwfBitWriter::data()
{
    // Pads the writer's own last byte, so bits written after this call start in a new one.
    align();
    return m_data;
}
