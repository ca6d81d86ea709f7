#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QTransform>

#include "movie/swftypes.h"

// Reads the little-endian, bit-packed fields of an SWF byte stream. Every read is
// bounded by the data: reading past the end yields zeros and sets the overrun flag
// instead of touching memory outside the buffer, so a damaged tag can be parsed to
// its end and then judged by overrun() alone.
class SwfBitReader
{
public:
    SwfBitReader() = default;
    explicit SwfBitReader(const QByteArray &data, qsizetype begin = 0, qsizetype end = -1);

    qsizetype position() const { return m_pos; }
    qsizetype end() const { return m_end; }
    qsizetype remaining() const { return m_end > m_pos ? m_end - m_pos : 0; }
    bool atEnd() const { return m_pos >= m_end; }
    bool overrun() const { return m_overrun; }
    void seek(qsizetype pos);
    void skip(qsizetype bytes);
    void align() { m_bitCount = 0; }

    quint8 u8();
    quint16 u16();
    qint16 s16();
    quint32 u32();
    float f32();
    // The action Push "double": two 32-bit little-endian words, high word first.
    double f64swapped();
    float fixed8(); // 8.8 signed

    quint32 ubits(int count);
    qint32 sbits(int count);
    float fbits(int count); // 16.16 signed fixed in count bits

    // A zero-terminated string; ends at the data's end if the zero is missing.
    QByteArray cstring();
    QByteArray bytes(qsizetype count);

    QRectF rect();
    QTransform matrix();
    QColor rgb();
    QColor rgba();
    SwfColorTransform colorTransform(bool withAlpha);

    // SWF before version 6 stores text in the author's code page; later ones in UTF-8.
    static QString decodeText(const QByteArray &raw, int version);

private:
    const uchar *m_data = nullptr;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    quint32 m_bitBuffer = 0;
    int m_bitCount = 0;
    bool m_overrun = false;
};
