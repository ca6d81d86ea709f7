#pragma once

#include "movie/swftypes.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QTransform>

// Writes the little-endian, bit-packed fields of the SWF format: the mirror of
// the player's bit reader. Bit fields are flushed to a whole byte before any
// byte-sized field.
class SwfBitWriter
{
public:
    void ubits(quint32 value, int count);
    void sbits(qint32 value, int count);
    void align();

    void u8(quint8 v);
    void u16(quint16 v);
    void s16(qint16 v);
    void u32(quint32 v);
    void f32(float v);
    void f64swapped(double v); // Push's double: high word first
    void bytes(const QByteArray &data);
    void cstring(const QString &text); // UTF-8, zero-terminated

    void rect(const QRect &twips);
    void matrix(const QTransform &m);
    void rgb(const QColor &c);
    void rgba(const QColor &c);
    void colorTransform(const SwfColorTransform &cx, bool withAlpha);

    QByteArray data();
    qsizetype size() const { return m_data.size(); }

    // Bits a signed or unsigned value needs.
    static int signedBits(qint32 v);
    static int unsignedBits(quint32 v);

private:
    QByteArray m_data;
    quint8 m_byte = 0;
    int m_used = 0;
};
