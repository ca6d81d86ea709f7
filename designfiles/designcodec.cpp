#include "designcodec.h"

#include <QIODevice>
#include <QStringDecoder>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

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

template<typename Char> bool isBlank(Char c)
{
    // What QLocale trims around a number.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template<typename Char> bool isDigit(Char c)
{
    return c >= '0' && c <= '9';
}

// The number lines the writer makes ("-10000 ", " 967,5 ") are read here
// without the locale machinery: plain ASCII digits, the locale's decimal
// separator when it is one ASCII character, and a correctly rounded parse,
// which is what QLocale gives for them too. Anything else (grouping,
// exponents, long digit strings, other scripts) goes to QLocale.
template<typename Char> bool plainNumberFast(const Char *p, qsizetype n, char separator, double *value)
{
    qsizetype i = 0;
    while (i < n && isBlank(p[i]))
        ++i;
    char buf[64];
    int len = 0;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        if (negative)
            buf[len++] = '-';
        ++i;
    }
    int significant = 0;
    quint64 mantissa = 0;
    auto takeDigits = [&] {
        int taken = 0;
        while (i < n && isDigit(p[i])) {
            if (significant > 0 || p[i] != '0')
                ++significant;
            if (len >= int(sizeof buf) - 1 || significant > 17)
                return -1;
            mantissa = mantissa * 10 + quint64(p[i] - '0');
            buf[len++] = char(p[i++]);
            ++taken;
        }
        return taken;
    };
    if (takeDigits() <= 0)
        return false;
    int decimals = 0;
    if (separator && i < n && p[i] == separator) {
        ++i;
        buf[len++] = '.';
        decimals = takeDigits();
        if (decimals <= 0)
            return false;
    }
    while (i < n && isBlank(p[i]))
        ++i;
    if (i != n)
        return false;
    // Up to 15 digits and 22 decimals both sides of the division are exact
    // doubles, so the quotient is rounded once, correctly.
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (significant <= 15 && decimals <= 22) {
        const double v = double(mantissa) / powersOfTen[decimals];
        *value = negative ? -v : v;
        return true;
    }
    return std::from_chars(buf, buf + len, *value).ec == std::errc();
}

char asciiSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? char(point.at(0).unicode()) : 0;
}

Conversion localeToDouble(QStringView line, const QLocale &locale, char separator, double *out)
{
    if (plainNumberFast(line.utf16(), line.size(), separator, out))
        return Conversion::Ok;
    bool ok = false;
    const double d = locale.toDouble(line, &ok);
    if (!ok)
        return std::isinf(d) ? Conversion::Overflow : Conversion::NotANumber;
    if (!std::isfinite(d)) // the words "inf" and "nan"
        return Conversion::NotANumber;
    *out = d;
    return Conversion::Ok;
}

Conversion localeToDouble(QByteArrayView line, const QLocale &locale, char separator, double *out)
{
    if (plainNumberFast(line.data(), line.size(), separator, out))
        return Conversion::Ok;
    return localeToDouble(decode(line), locale, separator, out);
}

Conversion doubleToSingle(double d, float *out)
{
    // Halfway between the largest float and the next power of two already
    // rounds to infinity; below it, to the largest float.
    constexpr double limit = 0x1.ffffffp127;
    if (std::fabs(d) >= limit)
        return Conversion::Overflow;
    const double largest = double(std::numeric_limits<float>::max());
    *out = std::fabs(d) > largest ? float(std::copysign(largest, d)) : float(d);
    return Conversion::Ok;
}

// The digits of f in scientific form, shortest that reads back when
// precision is 0, else that many significant digits; trailing zeros dropped.
void significantDigits(float f, int precision, QByteArray *digits, int *exponent)
{
    char buf[64];
    const auto result = precision == 0
        ? std::to_chars(buf, buf + sizeof buf, std::fabs(f), std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, std::fabs(f), std::chars_format::scientific, precision - 1);
    const QByteArrayView text(buf, result.ptr - buf); // d.ddde+XX
    const qsizetype ePos = text.indexOf('e');
    digits->clear();
    for (char c : text.first(ePos))
        if (c != '.')
            digits->append(c);
    while (digits->size() > 1 && digits->endsWith('0'))
        digits->chop(1);
    *exponent = text.sliced(ePos + 1).toInt();
}

QByteArray layOut(const QByteArray &digits, int exponent, const QByteArray &separator)
{
    QByteArray out;
    if (exponent >= 0) {
        const qsizetype whole = exponent + 1;
        out = digits.left(whole);
        if (digits.size() < whole)
            out.append(QByteArray(whole - digits.size(), '0'));
        if (digits.size() > whole)
            out += separator + digits.mid(whole);
    } else {
        out = "0" + separator + QByteArray(-exponent - 1, '0') + digits;
    }
    return out;
}

QByteArray layOutExponent(const QByteArray &digits, int exponent, const QByteArray &separator)
{
    QByteArray out = digits.left(1);
    if (digits.size() > 1)
        out += separator + digits.mid(1);
    out += exponent < 0 ? "E-" : "E+";
    QByteArray e = QByteArray::number(std::abs(exponent));
    if (e.size() < 2)
        e.prepend('0');
    return out + e;
}

QString errorAt(int line, const QString &what)
{
    return QStringLiteral("строка %1: %2").arg(line).arg(what);
}

constexpr qint64 chunkSize = 1 << 16;
constexpr int maxTileCount = 32767;
constexpr int maxHistory = 1000;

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

QByteArray paddedNumber(double value, const QLocale &locale)
{
    float single = 0;
    if (!std::isfinite(value) || doubleToSingle(value, &single) != Conversion::Ok)
        value = 0;
    const QByteArray sign = value < 0 ? "-" : " ";
    constexpr double exactWhole = 9007199254740992.0; // 2^53
    if (value == std::trunc(value) && std::fabs(value) < exactWhole)
        return sign + QByteArray::number(qint64(std::fabs(value))) + ' ';

    const QByteArray separator = encode(locale.decimalPoint());
    const char fastSeparator = asciiSeparator(locale);
    const float target = single;
    // Only whole values are this large: plain digits would claim a precision
    // that a single does not have.
    const bool exponentForm = std::fabs(target) >= float(exactWhole);
    QByteArray text;
    for (int precision : {0, 9}) {
        QByteArray digits;
        int exponent = 0;
        significantDigits(target, precision, &digits, &exponent);
        text = exponentForm ? layOutExponent(digits, exponent, separator)
                            : layOut(digits, exponent, separator);
        // Read back as the reader will; a locale that reads numbers its own
        // way may need the longer form.
        double back = 0;
        float backSingle = 0;
        if (localeToDouble(QByteArrayView(text), locale, fastSeparator, &back) == Conversion::Ok
            && doubleToSingle(back, &backSingle) == Conversion::Ok && backSingle == std::fabs(target))
            break;
    }
    return sign + text + ' ';
}

double leadingNumber(QStringView line)
{
    // Blanks, tabs and line feeds do not count anywhere in the line.
    QByteArray s;
    s.reserve(line.size());
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n')
            continue;
        s.append(u < 0x80 ? char(u) : '\x7f');
    }
    const char *p = s.constData();
    const qsizetype n = s.size();

    if (n >= 2 && p[0] == '&' && (p[1] == 'H' || p[1] == 'h' || p[1] == 'O' || p[1] == 'o')) {
        const bool hex = p[1] == 'H' || p[1] == 'h';
        const int base = hex ? 16 : 8;
        double v = 0;
        for (qsizetype i = 2; i < n; ++i) {
            const char c = p[i];
            int d = -1;
            if (c >= '0' && c <= '7')
                d = c - '0';
            else if (hex && (c == '8' || c == '9'))
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                break;
            v = v * base + d;
        }
        // The classic reading takes the bits as a 16-bit or 32-bit signed value.
        if (v <= 0xFFFF)
            return double(qint16(quint16(v)));
        if (v <= 0xFFFFFFFFu)
            return double(qint32(quint32(v)));
        return v;
    }

    qsizetype i = 0;
    bool negative = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    QByteArray number;
    number.reserve(n + 4);
    qsizetype intDigits = 0; // significant digits before the point
    bool anyDigit = false;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        if (intDigits > 0 || p[i] != '0')
            ++intDigits;
        number.append(p[i++]);
        anyDigit = true;
    }
    if (i < n && p[i] == '.') {
        number.append(p[i++]);
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            number.append(p[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0;
    long long exponent = 0;
    if (i < n && (p[i] == 'E' || p[i] == 'e' || p[i] == 'D' || p[i] == 'd')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (p[j] == '+' || p[j] == '-')) {
            expNegative = p[j] == '-';
            ++j;
        }
        if (j < n && p[j] >= '0' && p[j] <= '9') {
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                if (exponent < 100000)
                    exponent = exponent * 10 + (p[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            number += 'e' + QByteArray::number(exponent);
        }
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(number.constData(), number.constData() + number.size(), v);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Which way it went out of range decides between an infinity and 0.
        v = intDigits + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

std::optional<qint16> roundToInt16(double value)
{
    if (std::isnan(value))
        return std::nullopt;
    double r = std::round(value); // halfway away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2 * std::round(value / 2);
    if (r < -32768 || r > 32767)
        return std::nullopt;
    return qint16(r);
}

Conversion toSingle(QStringView line, const QLocale &locale, float *out)
{
    double d = 0;
    const Conversion c = localeToDouble(line, locale, asciiSeparator(locale), &d);
    if (c != Conversion::Ok)
        return c;
    return doubleToSingle(d, out);
}

Conversion toInt16(QStringView line, const QLocale &locale, qint16 *out)
{
    double d = 0;
    const Conversion c = localeToDouble(line, locale, asciiSeparator(locale), &d);
    if (c != Conversion::Ok)
        return c;
    const std::optional<qint16> r = roundToInt16(d);
    if (!r)
        return Conversion::Overflow;
    *out = *r;
    return Conversion::Ok;
}

// ---------------------------------------------------------------- writer

DesignWriter::DesignWriter(QIODevice *device, const QLocale &locale)
    : m_device(device)
    , m_locale(locale)
{
    // The line ends are bytes of the format, never the platform's.
    if (m_device && m_device->isOpen())
        m_device->setTextModeEnabled(false);
}

void DesignWriter::put(const QByteArray &bytes)
{
    if (!m_ok)
        return;
    if (!m_device || m_device->write(bytes) != bytes.size()) {
        m_ok = false;
        const QString why = m_device ? m_device->errorString() : QString();
        m_error = why.isEmpty() ? QStringLiteral("не удалось записать файл")
                                : QStringLiteral("не удалось записать файл: %1").arg(why);
    }
}

void DesignWriter::writeTileCount(int count)
{
    put(paddedNumber(count, m_locale) + "\r\n");
}

void DesignWriter::writeTile(float left, float top, const QString &path)
{
    put(paddedNumber(left, m_locale) + "\r\n" + paddedNumber(top, m_locale) + "\r\n" + encode(path) + "\r\n");
}

void DesignWriter::writeHistoryLength(int count)
{
    put(paddedNumber(count, m_locale) + "\r\n");
}

void DesignWriter::writeEntry(qint16 entry)
{
    put(paddedNumber(entry, m_locale) + "\r\n");
}

void DesignWriter::writeNote(const QString &note)
{
    QByteArray bytes = encode(note);
    QByteArray out;
    out.reserve(bytes.size() + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    put(out + "\r\n");
}

bool DesignWriter::ok() const
{
    return m_ok;
}

QString DesignWriter::errorString() const
{
    return m_error;
}

// ---------------------------------------------------------------- reader

DesignReader::DesignReader(QIODevice *device, const QLocale &locale)
    : m_device(device)
    , m_locale(locale)
    , m_separator(asciiSeparator(locale))
{
    // Text mode would drop the CRs that end the lines.
    if (m_device && m_device->isOpen())
        m_device->setTextModeEnabled(false);
}

bool DesignReader::refill()
{
    // What was peeked so far has been used up: take it from the device, then
    // look at the next chunk without taking it yet.
    if (!m_device || m_atEnd)
        return false;
    if (!m_chunk.isEmpty())
        m_device->skip(m_chunk.size());
    m_chunk = m_device->isReadable() ? m_device->peek(chunkSize) : QByteArray();
    m_pos = 0;
    if (m_chunk.isEmpty())
        m_atEnd = true;
    return !m_atEnd;
}

void DesignReader::release()
{
    if (m_device && !m_chunk.isEmpty() && m_pos > 0)
        m_device->skip(m_pos);
    m_chunk.clear();
    m_pos = 0;
    m_atEnd = true;
}

bool DesignReader::nextLine(QByteArrayView *line)
{
    bool carried = false;
    m_carry.truncate(0);
    for (;;) {
        if (m_pos >= m_chunk.size() && !refill()) {
            if (!carried)
                return false;
            *line = m_carry; // the last line, ended by the end of the file
            return true;
        }
        const char *begin = m_chunk.constData() + m_pos;
        const qsizetype left = m_chunk.size() - m_pos;
        const char *cr = static_cast<const char *>(std::memchr(begin, '\r', size_t(left)));
        if (!cr) {
            m_carry.append(begin, left);
            carried = true;
            m_pos = m_chunk.size();
            continue;
        }
        const QByteArrayView part(begin, cr - begin);
        m_pos = (cr - m_chunk.constData()) + 1;
        m_sawCr = true;
        if (carried)
            m_carry.append(part);
        if (m_pos < m_chunk.size()) {
            if (m_chunk.at(m_pos) == '\n')
                ++m_pos;
        } else {
            // The CR closes this chunk: whether an LF follows is in the next one.
            if (!carried) {
                m_carry = part.toByteArray();
                carried = true;
            }
            if (refill() && m_chunk.at(0) == '\n')
                m_pos = 1;
        }
        *line = carried ? QByteArrayView(m_carry) : part;
        return true;
    }
}

bool DesignReader::fail(const QString &what)
{
    m_failed = true;
    m_error = errorAt(m_lineNumber, what);
    // Such a file is one long line to this format; say why it reads so.
    if (!m_sawCr && m_sawLf)
        m_error += QStringLiteral(" (строки в файле кончаются знаком LF, а не CR LF)");
    return false;
}

bool DesignReader::takeLine(QByteArrayView *line)
{
    if (m_failed)
        return false;
    ++m_lineNumber;
    if (!nextLine(line))
        return fail(QStringLiteral("файл кончился раньше времени"));
    m_sawLf = m_sawLf || line->contains('\n');
    return true;
}

bool DesignReader::takeLine(QString *text)
{
    QByteArrayView line;
    if (!takeLine(&line))
        return false;
    *text = decode(line);
    return true;
}

bool DesignReader::readTileCount(int *count)
{
    QString line;
    if (!takeLine(&line))
        return false;
    const double v = leadingNumber(line);
    if (v < 0)
        return fail(QStringLiteral("число плиток меньше нуля"));
    if (v != std::trunc(v))
        return fail(QStringLiteral("число плиток не целое"));
    if (!(v <= maxTileCount))
        return fail(QStringLiteral("плиток больше %1").arg(maxTileCount));
    *count = int(v);
    return true;
}

bool DesignReader::readTile(float *left, float *top, QString *path)
{
    for (float *value : {left, top}) {
        QByteArrayView line;
        if (!takeLine(&line))
            return false;
        double d = 0;
        Conversion c = localeToDouble(line, m_locale, m_separator, &d);
        if (c == Conversion::Ok)
            c = doubleToSingle(d, value);
        switch (c) {
        case Conversion::Ok:
            break;
        case Conversion::NotANumber:
            return fail(QStringLiteral("не число"));
        case Conversion::Overflow:
            return fail(QStringLiteral("число слишком велико"));
        }
    }
    return takeLine(path);
}

bool DesignReader::readHistoryLength(int *count)
{
    QString line;
    if (!takeLine(&line))
        return false;
    const std::optional<qint16> v = roundToInt16(leadingNumber(line));
    if (!v)
        return fail(QStringLiteral("длина истории вне пределов от -32768 до 32767"));
    if (*v < 0)
        return fail(QStringLiteral("длина истории меньше нуля"));
    if (*v > maxHistory)
        return fail(QStringLiteral("в истории больше %1 записей").arg(maxHistory));
    *count = *v;
    return true;
}

bool DesignReader::readEntry(int tileCount, qint16 *entry)
{
    QByteArrayView line;
    if (!takeLine(&line))
        return false;
    double d = 0;
    Conversion c = localeToDouble(line, m_locale, m_separator, &d);
    std::optional<qint16> v;
    if (c == Conversion::Ok && !(v = roundToInt16(d)))
        c = Conversion::Overflow;
    switch (c) {
    case Conversion::Ok:
        break;
    case Conversion::NotANumber:
        return fail(QStringLiteral("не число"));
    case Conversion::Overflow:
        return fail(QStringLiteral("число вне пределов от -32768 до 32767"));
    }
    if (*v < 0 || *v > tileCount)
        return fail(QStringLiteral("нет плитки с номером %1").arg(*v));
    *entry = *v;
    return true;
}

QString DesignReader::readNote()
{
    QString note;
    if (m_failed)
        return note;
    ++m_lineNumber;
    QByteArrayView line;
    if (nextLine(&line))
        note = decode(line);
    release();
    return note;
}

QString DesignReader::errorString() const
{
    return m_error;
}

// ---------------------------------------------------------------- whole files

bool readDesign(QIODevice *device, Design *design, QString *error, const QLocale &locale)
{
    *design = Design();
    DesignReader reader(device, locale);
    int tileCount = 0;
    bool ok = reader.readTileCount(&tileCount);
    if (ok)
        design->tiles.reserve(tileCount);
    for (int i = 0; ok && i < tileCount; ++i) {
        Design::Tile tile;
        ok = reader.readTile(&tile.left, &tile.top, &tile.path);
        if (ok)
            design->tiles.append(tile);
    }
    int historyLength = 0;
    ok = ok && reader.readHistoryLength(&historyLength);
    for (int j = 0; ok && j < historyLength; ++j) {
        qint16 entry = 0;
        ok = reader.readEntry(tileCount, &entry);
        if (ok)
            design->history.append(entry);
    }
    if (!ok) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    design->note = reader.readNote();
    return true;
}

bool writeDesign(QIODevice *device, const Design &design, QString *error, const QLocale &locale)
{
    DesignWriter writer(device, locale);
    writer.writeTileCount(int(design.tiles.size()));
    for (const Design::Tile &tile : design.tiles)
        writer.writeTile(tile.left, tile.top, tile.path);
    writer.writeHistoryLength(int(design.history.size()));
    for (qint16 entry : design.history)
        writer.writeEntry(entry);
    writer.writeNote(design.note);
    if (!writer.ok() && error)
        *error = writer.errorString();
    return writer.ok();
}

} // namespace designcodec
