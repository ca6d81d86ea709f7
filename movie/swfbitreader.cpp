/*
 * Reads bytes, bit fields and the records built from them out of a range of a byte array. Byte
 * reads drop the bits left over from a bit field, so they start on a byte boundary; bit reads go
 * on inside the current byte until align() is called. The larger readers are made of the small
 * ones, so the bounds are kept in a few places and the overrun flag carries up by itself.
 */
#include "movie/swfbitreader.h"

#include <QStringDecoder>

#include <cstring>

// Keeps a pointer to the bytes, not the array, so the array must outlive the reader unchanged.
// Positions count from the array's start, not from begin; a negative end means the whole array.
SwfBitReader::SwfBitReader(const QByteArray &data, qsizetype begin, qsizetype end)
    : m_data(reinterpret_cast<const uchar *>(data.constData()))
{
    const qsizetype size = data.size();
    m_end = (end < 0 || end > size) ? size : end;
    m_pos = qBound<qsizetype>(0, begin, m_end);
}

// The end itself is a valid position. An overrun set here or elsewhere stays set, also after a
// later seek that succeeds.
void SwfBitReader::seek(qsizetype pos)
{
    m_bitCount = 0;
    if (pos < 0 || pos > m_end) {
        m_overrun = true;
        m_pos = m_end;
        return;
    }
    m_pos = pos;
}

void SwfBitReader::skip(qsizetype bytes)
{
    m_bitCount = 0;
    if (bytes < 0 || bytes > remaining()) {
        m_overrun = true;
        m_pos = m_end;
        return;
    }
    m_pos += bytes;
}

quint8 SwfBitReader::u8()
{
    m_bitCount = 0;
    if (m_pos >= m_end) {
        m_overrun = true;
        return 0;
    }
    return m_data[m_pos++];
}

quint16 SwfBitReader::u16()
{
    // Two statements, because the order of two calls inside one expression is not fixed.
    const quint16 lo = u8();
    const quint16 hi = u8();
    return quint16(lo | (hi << 8));
}

qint16 SwfBitReader::s16()
{
    return qint16(u16());
}

quint32 SwfBitReader::u32()
{
    const quint32 lo = u16();
    const quint32 hi = u16();
    return lo | (hi << 16);
}

float SwfBitReader::f32()
{
    const quint32 bits = u32();
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double SwfBitReader::f64swapped()
{
    const quint64 hi = u32();
    const quint64 lo = u32();
    const quint64 bits = lo | (hi << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float SwfBitReader::fixed8()
{
    // 0x0180 is 384, giving 1.5; 0xFF80 is -128, giving -0.5.
    return float(s16()) / 256.0f;
}

// Takes bits from the top of each byte down: from 0xB5, 10110101, three bits give 5 and the next
// five give 21. Twelve bits from A5 3C give 0xA53 and leave four in the buffer.
quint32 SwfBitReader::ubits(int count)
{
    quint32 value = 0;
    count = qBound(0, count, 32);
    while (count > 0) {
        if (m_bitCount == 0) {
            if (m_pos >= m_end) {
                m_overrun = true;
                m_bitBuffer = 0;
            } else {
                m_bitBuffer = m_data[m_pos++];
            }
            m_bitCount = 8;
        }
        const int take = qMin(count, m_bitCount);
        m_bitCount -= take;
        value = (value << take) | ((m_bitBuffer >> m_bitCount) & ((1u << take) - 1u));
        count -= take;
    }
    return value;
}

qint32 SwfBitReader::sbits(int count)
{
    count = qBound(0, count, 32);
    if (count == 0)
        return 0;
    const quint32 raw = ubits(count);
    if (count == 32)
        return qint32(raw);
    // Extends the sign bit: four bits 1101 are 13, 13 ^ 8 is 5, and 5 - 8 is -3.
    const quint32 sign = 1u << (count - 1);
    return qint32((raw ^ sign) - sign);
}

float SwfBitReader::fbits(int count)
{
    return float(sbits(count)) / 65536.0f;
}

QByteArray SwfBitReader::cstring()
{
    m_bitCount = 0;
    const qsizetype start = m_pos;
    while (m_pos < m_end && m_data[m_pos] != 0)
        ++m_pos;
    QByteArray result(reinterpret_cast<const char *>(m_data + start), m_pos - start);
    // The zero is stepped over but is not part of the result.
    if (m_pos < m_end)
        ++m_pos;
    else
        m_overrun = true;
    return result;
}

QByteArray SwfBitReader::bytes(qsizetype count)
{
    m_bitCount = 0;
    if (count < 0 || count > remaining()) {
        m_overrun = true;
        count = remaining();
    }
    // This constructor copies, so the result may outlive the buffer.
    QByteArray result(reinterpret_cast<const char *>(m_data + m_pos), count);
    m_pos += count;
    return result;
}

QRectF SwfBitReader::rect()
{
    // Five bits give the width of the four fields after them. Both x values come before the y
    // values, and a width of 0 gives an empty rectangle.
    align();
    const int bits = int(ubits(5));
    const qint32 xMin = sbits(bits);
    const qint32 xMax = sbits(bits);
    const qint32 yMin = sbits(bits);
    const qint32 yMax = sbits(bits);
    align();
    return QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
}

QTransform SwfBitReader::matrix()
{
    align();
    qreal scaleX = 1, scaleY = 1, skew0 = 0, skew1 = 0;
    if (ubits(1)) {
        const int bits = int(ubits(5));
        scaleX = fbits(bits);
        scaleY = fbits(bits);
    }
    if (ubits(1)) {
        const int bits = int(ubits(5));
        skew0 = fbits(bits);
        skew1 = fbits(bits);
    }
    const int bits = int(ubits(5));
    const qint32 tx = sbits(bits);
    const qint32 ty = sbits(bits);
    align();
    // The first skew carries x into y and the second y into x, which are Qt's m12 and m21.
    // Swapping them would turn clips the other way.
    return QTransform(scaleX, skew0, skew1, scaleY, tx, ty);
}

QColor SwfBitReader::rgb()
{
    const int r = u8();
    const int g = u8();
    const int b = u8();
    return QColor(r, g, b);
}

QColor SwfBitReader::rgba()
{
    const int r = u8();
    const int g = u8();
    const int b = u8();
    const int a = u8();
    return QColor(r, g, b, a);
}

SwfColorTransform SwfBitReader::colorTransform(bool withAlpha)
{
    align();
    SwfColorTransform cx;
    // The flag for the added terms comes first, but the multipliers come first in the data. A
    // multiplier of 256 means 1.0.
    const bool hasAdd = ubits(1);
    const bool hasMult = ubits(1);
    const int bits = int(ubits(4));
    if (hasMult) {
        cx.mul[0] = sbits(bits) / 256.0f;
        cx.mul[1] = sbits(bits) / 256.0f;
        cx.mul[2] = sbits(bits) / 256.0f;
        if (withAlpha)
            cx.mul[3] = sbits(bits) / 256.0f;
    }
    if (hasAdd) {
        cx.add[0] = float(sbits(bits));
        cx.add[1] = float(sbits(bits));
        cx.add[2] = float(sbits(bits));
        if (withAlpha)
            cx.add[3] = float(sbits(bits));
    }
    align();
    return cx;
}

QString SwfBitReader::decodeText(const QByteArray &raw, int version)
{
    if (version >= 6)
        return QString::fromUtf8(raw);
    return QString::fromLatin1(raw);
}
