/*
 * Builds script values from objects and converts any value to a number, boolean, string or 32-bit
 * integer by the rules of a given SWF version. Each conversion switches on the value's type;
 * strings become numbers in stringToNumber, and toInt32 wraps what toNumber returns. Array
 * elements are converted by calling toString again with the same version, so that version holds
 * for nested values too.
 */
#include "movie/swfvalue.h"

#include "movie/swfclip.h"
#include "movie/swfobject.h"

#include <cmath>
#include <limits>

// A null pointer gives undefined, so a value built here with Type::Object has an object behind it.
SwfValue SwfValue::fromObject(SwfObject *o)
{
    if (!o)
        return {};
    SwfValue v;
    v.type = Type::Object;
    v.object = o;
    return v;
}

double SwfValue::stringToNumber(const QString &s, int version)
{
    const QString t = s.trimmed();
    // Blank or unreadable text is NaN from version 5 on and 0 before it.
    if (t.isEmpty())
        return version >= 5 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
    bool ok = false;
    // "0x1F" gives 31. When the digits don't parse, control falls through to the decimal attempt
    // below.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qlonglong v = t.mid(2).toLongLong(&ok, 16);
        if (ok)
            return double(v);
    }
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    if (t == QLatin1String("Infinity"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    return version >= 5 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
}

double SwfValue::toNumber(int version) const
{
    switch (type) {
    case Type::Undefined:
    case Type::Null:
        return version >= 7 ? std::numeric_limits<double>::quiet_NaN() : 0.0;
    case Type::Boolean:
        return boolean ? 1 : 0;
    case Type::Number:
        return number;
    case Type::String:
        return stringToNumber(string, version);
    case Type::Object:
        return std::numeric_limits<double>::quiet_NaN();
    }
    return 0;
}

bool SwfValue::toBoolean(int version) const
{
    switch (type) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Boolean:
        return boolean;
    case Type::Number:
        return number != 0 && !std::isnan(number);
    case Type::String:
        // From version 7 any non-empty string is true, even "0". Earlier versions go through the
        // number, so "0" and "hello" are false and "1" is true.
        if (version >= 7)
            return !string.isEmpty();
        {
            const double d = stringToNumber(string, version);
            return d != 0 && !std::isnan(d);
        }
    case Type::Object:
        return object != nullptr;
    }
    return false;
}

QString SwfValue::numberToString(double n)
{
    if (std::isnan(n))
        return QStringLiteral("NaN");
    if (std::isinf(n))
        return n > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers below 1e15 fit a qint64 and print without exponent or fraction; negative zero
    // prints as "0".
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as "0.3".
    return QString::number(n, 'g', 15);
}

QString SwfValue::toString(int version) const
{
    switch (type) {
    case Type::Undefined:
        return version >= 7 ? QStringLiteral("undefined") : QString();
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Number:
        return numberToString(number);
    case Type::String:
        return string;
    case Type::Object:
        if (!object)
            return {};
        // The order matters: an object with a clip yields its path before the function and array
        // tests are reached.
        if (object->clip)
            return object->clip->targetPath();
        if (object->isFunction())
            return QStringLiteral("[type Function]");
        if (object->isArray) {
            QStringList parts;
            // The length is a script property, so it is clamped to 0..1000 before it drives the
            // loop. A length that holds no number reads as 0.
            const int length = int(qBound(0.0, object->get(QStringLiteral("length")).number, 1000.0));
            for (int i = 0; i < length; ++i)
                parts.append(object->get(QString::number(i)).toString(version));
            return parts.join(QLatin1Char(','));
        }
        return QStringLiteral("[object Object]");
    }
    return {};
}

qint32 SwfValue::toInt32(int version) const
{
    const double d = toNumber(version);
    if (std::isnan(d) || std::isinf(d))
        return 0;
    // Reduces modulo 2^32 and then reinterprets the sign: 3000000000 becomes -1294967296, while -1
    // becomes 4294967295 and returns to -1.
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return qint32(quint32(qint64(m < 0 ? m + 4294967296.0 : m)));
}
