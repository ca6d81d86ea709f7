/*
 * Assembles SWF action bytecode in m_code, one record per call and in call order. Every record
 * passes through action(), which adds the code and, where the format wants it, the length; the
 * push methods reach it by way of push(). Operands are encoded in a temporary SwfBitWriter first,
 * because their length precedes them. Methods return the writer itself so that calls can be
 * chained, and bytes() delivers the finished block.
 */
#include "tools/swfwriter/swfactionwriter.h"

#include "tools/swfwriter/swfbitwriter.h"

// Codes below 0x80 stand alone, and a payload given with one is not written. Others get a two-byte
// length, low byte first: getUrl2(1) yields 9A 01 00 01. The payload must therefore stay within
// 65535 bytes.
SwfActionWriter &SwfActionWriter::action(quint8 code, const QByteArray &payload)
{
    m_code.append(char(code));
    if (code >= 0x80) {
        m_code.append(char(payload.size() & 0xFF));
        m_code.append(char((payload.size() >> 8) & 0xFF));
        m_code.append(payload);
    }
    return *this;
}

SwfActionWriter &SwfActionWriter::stop()
{
    return action(0x07);
}
SwfActionWriter &SwfActionWriter::play()
{
    return action(0x06);
}
SwfActionWriter &SwfActionWriter::nextFrame()
{
    return action(0x04);
}
SwfActionWriter &SwfActionWriter::previousFrame()
{
    return action(0x05);
}
SwfActionWriter &SwfActionWriter::getVariable()
{
    return action(0x1C);
}
SwfActionWriter &SwfActionWriter::setVariable()
{
    return action(0x1D);
}
SwfActionWriter &SwfActionWriter::pop()
{
    return action(0x17);
}
SwfActionWriter &SwfActionWriter::add2()
{
    return action(0x47);
}

// SWF counts from 0 here: gotoFrame(0) leads to the first frame.
SwfActionWriter &SwfActionWriter::gotoFrame(int frame)
{
    SwfBitWriter w;
    w.u16(quint16(frame));
    return action(0x81, w.data());
}

SwfActionWriter &SwfActionWriter::gotoLabel(const QString &label)
{
    SwfBitWriter w;
    w.cstring(label);
    return action(0x8C, w.data());
}

SwfActionWriter &SwfActionWriter::getUrl(const QString &url, const QString &target)
{
    SwfBitWriter w;
    w.cstring(url);
    w.cstring(target);
    return action(0x83, w.data());
}

// An FSCommand is a getURL whose address starts with "FSCommand:"; the arguments travel in the
// target string.
SwfActionWriter &SwfActionWriter::fsCommand(const QString &command, const QString &args)
{
    return getUrl(QStringLiteral("FSCommand:") + command, args);
}

// List order sets the indexes, from 0, that pushConstant() refers to, so this record has to run
// before those pushes.
SwfActionWriter &SwfActionWriter::constantPool(const QStringList &constants)
{
    SwfBitWriter w;
    w.u16(quint16(constants.size()));
    for (const QString &c : constants)
        w.cstring(c);
    return action(0x88, w.data());
}

// Writes one value per record: a type byte, then the value in that type's encoding.
SwfActionWriter &SwfActionWriter::push(quint8 type, const QByteArray &value)
{
    QByteArray payload;
    payload.append(char(type));
    payload.append(value);
    return action(0x96, payload);
}

SwfActionWriter &SwfActionWriter::pushString(const QString &s)
{
    SwfBitWriter w;
    w.cstring(s);
    return push(0, w.data());
}

// Indexes up to 255 take type 8 with one byte, 256 and above type 9 with two. The index must lie
// within 0 to 65535.
SwfActionWriter &SwfActionWriter::pushConstant(int index)
{
    SwfBitWriter w;
    if (index < 256) {
        w.u8(quint8(index));
        return push(8, w.data());
    }
    w.u16(quint16(index));
    return push(9, w.data());
}

// SWF stores a pushed double with its two 32-bit halves exchanged, hence the special write.
SwfActionWriter &SwfActionWriter::pushNumber(double n)
{
    SwfBitWriter w;
    w.f64swapped(n);
    return push(6, w.data());
}

SwfActionWriter &SwfActionWriter::pushInteger(qint32 n)
{
    SwfBitWriter w;
    w.u32(quint32(n));
    return push(7, w.data());
}

SwfActionWriter &SwfActionWriter::pushBool(bool b)
{
    return push(5, QByteArray(1, b ? '\1' : '\0'));
}

SwfActionWriter &SwfActionWriter::pushNull()
{
    return push(2, QByteArray());
}

SwfActionWriter &SwfActionWriter::pushUndefined()
{
    return push(3, QByteArray());
}

SwfActionWriter &SwfActionWriter::pushRegister(int reg)
{
    return push(4, QByteArray(1, char(reg)));
}

SwfActionWriter &SwfActionWriter::getUrl2(quint8 flags)
{
    return action(0x9A, QByteArray(1, char(flags)));
}

// The offset counts bytes from the end of this five-byte record, so jump(-5) leads back to the
// jump itself.
SwfActionWriter &SwfActionWriter::jump(qint16 offset)
{
    SwfBitWriter w;
    w.s16(offset);
    return action(0x99, w.data());
}

// Pops the condition from the stack, so it must be pushed before; the offset counts as in jump().
SwfActionWriter &SwfActionWriter::ifTrue(qint16 offset)
{
    SwfBitWriter w;
    w.s16(offset);
    return action(0x9D, w.data());
}

SwfActionWriter &SwfActionWriter::gotoFrame2(bool play)
{
    return action(0x9F, QByteArray(1, char(play ? 1 : 0)));
}

// Adds the zero byte that ends an action block to a copy, so more actions can still be appended
// afterwards.
QByteArray SwfActionWriter::bytes() const
{
    return m_code + QByteArray(1, '\0');
}
