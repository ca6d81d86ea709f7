#include "designfiles/codepage.h"

#include <QStringDecoder>

#include <array>

namespace designcodec {

namespace {

// The code page as two tables, taken once from Qt's converter: decoding a
// line is then a lookup per byte, and a character the code page lacks can be
// told apart from one that maps to a control byte (ICU would give SUB).
struct CodePage
{
    std::array<char16_t, 256> toUnicode {};
    std::array<quint8, 65536> fromUnicode {};

    CodePage()
    {
        for (int b = 0; b < 128; ++b)
            toUnicode[size_t(b)] = char16_t(b);
        QStringDecoder decoder("windows-1251");
        if (decoder.isValid()) {
            QByteArray upper;
            for (int b = 128; b < 256; ++b)
                upper.append(char(b));
            const QString text = decoder.decode(upper);
            for (int i = 0; i < 128 && i < text.size(); ++i)
                toUnicode[size_t(128 + i)] = text.at(i).unicode();
        } else {
            qWarning("designcodec: no Windows-1251 converter, bytes above 127 read as Latin-1");
            for (int b = 128; b < 256; ++b)
                toUnicode[size_t(b)] = char16_t(b);
        }
        for (int b = 255; b >= 1; --b) {
            const char16_t u = toUnicode[size_t(b)];
            if (u != 0xFFFD)
                fromUnicode[u] = quint8(b);
        }
    }
};

const CodePage &codePage()
{
    static const CodePage page;
    return page;
}

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray encode(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    const CodePage &page = codePage();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            *dst++ = char(u);
            continue;
        }
        const quint8 b = page.fromUnicode[u];
        *dst++ = b ? char(b) : '?';
        // A character outside the Basic Multilingual Plane is one character: one "?".
        if (QChar::isHighSurrogate(u) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
    }
    out.truncate(dst - out.constData());
    return out;
}

QString decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const CodePage &page = codePage();
    for (char c : bytes)
        *dst++ = QChar(page.toUnicode[uchar(c)]);
    return out;
}

} // namespace designcodec
