/*
 * Encodes script actions as bytes, one record per call, and returns the writer itself so that
 * calls can be chained. Methods with operands first lay them out in a temporary buffer, then hand
 * them to action(), which appends code, length and payload to m_code. The push methods go through
 * push(), which puts the type byte in front of the value. Constants must be declared with
 * constantPool() before code that pushes them by index runs.
 */
#include "support/swfwriter/swfactionwriter.h"

#include "support/swfwriter/swfbitwriter.h"

SwfActionWriter &SwfActionWriter::action(SwfAction code, const QByteArray &payload)
{
    m_code.append(char(code));
    // Only codes from swfActionWithPayload up carry a length, low byte first; for lower codes the
    // payload argument is ignored. The length has 16 bits, so a payload may take at most 65535
    // bytes.
    if (quint8(code) >= swfActionWithPayload) {
        m_code.append(char(payload.size() & 0xFF));
        m_code.append(char((payload.size() >> 8) & 0xFF));
        m_code.append(payload);
    }
    return *this;
}

SwfActionWriter &SwfActionWriter::stop()
{
    return action(SwfAction::Stop);
}
SwfActionWriter &SwfActionWriter::play()
{
    return action(SwfAction::Play);
}
SwfActionWriter &SwfActionWriter::nextFrame()
{
    return action(SwfAction::NextFrame);
}
SwfActionWriter &SwfActionWriter::previousFrame()
{
    return action(SwfAction::PreviousFrame);
}
SwfActionWriter &SwfActionWriter::getVariable()
{
    return action(SwfAction::GetVariable);
}
SwfActionWriter &SwfActionWriter::setVariable()
{
    return action(SwfAction::SetVariable);
}
SwfActionWriter &SwfActionWriter::pop()
{
    return action(SwfAction::Pop);
}
SwfActionWriter &SwfActionWriter::add2()
{
    return action(SwfAction::Add2);
}

SwfActionWriter &SwfActionWriter::gotoFrame(int frame)
{
    SwfBitWriter w;
    w.u16(quint16(frame));
    return action(SwfAction::GotoFrame, w.data());
}

SwfActionWriter &SwfActionWriter::gotoLabel(const QString &label)
{
    SwfBitWriter w;
    w.cstring(label);
    return action(SwfAction::GoToLabel, w.data());
}

SwfActionWriter &SwfActionWriter::getUrl(const QString &url, const QString &target)
{
    SwfBitWriter w;
    w.cstring(url);
    w.cstring(target);
    return action(SwfAction::GetUrl, w.data());
}

// The command travels as a URL with a special prefix, and the arguments take the place of the
// target window.
SwfActionWriter &SwfActionWriter::fsCommand(const QString &command, const QString &args)
{
    return getUrl(QStringLiteral("FSCommand:") + command, args);
}

SwfActionWriter &SwfActionWriter::constantPool(const QStringList &constants)
{
    SwfBitWriter w;
    // The count comes first, then the zero-terminated strings. A string's position in the list is
    // the index that pushConstant() takes.
    w.u16(quint16(constants.size()));
    for (const QString &c : constants)
        w.cstring(c);
    return action(SwfAction::ConstantPool, w.data());
}

// Writes one value per Push action. Null and undefined have no value bytes, so their payload is
// the type alone.
SwfActionWriter &SwfActionWriter::push(SwfPushType type, const QByteArray &value)
{
    QByteArray payload;
    payload.append(char(quint8(type)));
    payload.append(value);
    return action(SwfAction::Push, payload);
}

SwfActionWriter &SwfActionWriter::pushString(const QString &s)
{
    SwfBitWriter w;
    w.cstring(s);
    return push(SwfPushType::String, w.data());
}

SwfActionWriter &SwfActionWriter::pushConstant(int index)
{
    SwfBitWriter w;
    // Index 255 still fits the one-byte form; 256 needs the two-byte form and is stored as 00 01.
    if (index < 256) {
        w.u8(quint8(index));
        return push(SwfPushType::Constant8, w.data());
    }
    w.u16(quint16(index));
    return push(SwfPushType::Constant16, w.data());
}

SwfActionWriter &SwfActionWriter::pushNumber(double n)
{
    SwfBitWriter w;
    // A double is stored with its high 32-bit half first, each half little-endian, so 1.0 becomes
    // 00 00 F0 3F 00 00 00 00.
    w.f64swapped(n);
    return push(SwfPushType::Double, w.data());
}

SwfActionWriter &SwfActionWriter::pushInteger(qint32 n)
{
    SwfBitWriter w;
    w.u32(quint32(n));
    return push(SwfPushType::Integer, w.data());
}

SwfActionWriter &SwfActionWriter::pushBool(bool b)
{
    return push(SwfPushType::Boolean, QByteArray(1, b ? '\1' : '\0'));
}

SwfActionWriter &SwfActionWriter::pushNull()
{
    return push(SwfPushType::Null, QByteArray());
}

SwfActionWriter &SwfActionWriter::pushUndefined()
{
    return push(SwfPushType::Undefined, QByteArray());
}

SwfActionWriter &SwfActionWriter::pushRegister(int reg)
{
    return push(SwfPushType::Register, QByteArray(1, char(reg)));
}

SwfActionWriter &SwfActionWriter::getUrl2(quint8 flags)
{
    return action(SwfAction::GetUrl2, QByteArray(1, char(flags)));
}

// The offset counts bytes from the end of this action, which itself takes 5: code, two length
// bytes and two offset bytes. To loop back to a size() of 10 from a jump that starts at 30, pass
// 10 - 35 = -25.
SwfActionWriter &SwfActionWriter::jump(qint16 offset)
{
    SwfBitWriter w;
    w.s16(offset);
    return action(SwfAction::Jump, w.data());
}

// Has the same layout and offset base as jump(), but pops a condition from the stack and branches
// only when it is true.
SwfActionWriter &SwfActionWriter::ifTrue(qint16 offset)
{
    SwfBitWriter w;
    w.s16(offset);
    return action(SwfAction::If, w.data());
}

// The frame comes from the stack, so push it first; the payload only says whether to play on from
// there.
SwfActionWriter &SwfActionWriter::gotoFrame2(bool play)
{
    return action(SwfAction::GotoFrame2, QByteArray(1, char(play ? 1 : 0)));
}

QByteArray SwfActionWriter::bytes() const
{
    // The terminating zero goes into a copy, so more actions can be appended after this call and
    // size() doesn't count it.
    return m_code + QByteArray(1, '\0');
}
