#include "designfiles/numberforms.h"

#include "designfiles/codepage.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace designcodec {

namespace {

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

} // namespace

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

} // namespace designcodec
