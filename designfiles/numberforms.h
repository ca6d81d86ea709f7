#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QStringView>

#include <optional>

// The forms of the numbers in a design file: how the writer renders a number
// line, and the two ways the reader converts one (the leading-number parse of
// the count lines, the locale conversion of the positions and entries).
namespace designcodec {

// The writer's rendering of a number line, without the line end: "-" or " ",
// the digits, " ". Whole values below 2^53 in magnitude are written as plain
// digits, exactly. Anything else gets the fewest significant digits that read
// back to the same single-precision value under the locale: seven or fewer
// wherever seven do, eight or nine only where they do not (a file never loses
// a value). Fractions are plain digits with the
// locale's decimal separator, however small; the exponent form
// ("1.234568E+20") is kept for whole values too large for exact plain digits.
// Non-finite values and values beyond single precision, which no tile holds,
// are written as 0 so that the file stays readable.
QByteArray paddedNumber(double value, const QLocale &locale);

// The leading-number parse of the two count lines (classic BASIC Val): blanks,
// tabs and line feeds skipped anywhere; optional sign, digits with at most one
// period, optional exponent E or D with sign and digits; &H hex and &O octal
// whole numbers (four digits or fewer are a 16-bit value, eight or fewer a
// 32-bit one, so "&HFFFF" is -1); stops at the first character that cannot
// continue; 0 when none. An exponent beyond double range gives an infinity.
double leadingNumber(QStringView line);

// Nearest 16-bit integer, halfway to even; nullopt outside -32768..32767.
std::optional<qint16> roundToInt16(double value);

enum class Conversion { Ok, NotANumber, Overflow };
// Locale number conversion: blanks around allowed only; the locale's decimal
// separator and grouping. "inf" and "nan" are not numbers; a value beyond the
// target's range is an overflow. *out is left alone unless the result is Ok.
Conversion toSingle(QStringView line, const QLocale &locale, float *out);
Conversion toInt16(QStringView line, const QLocale &locale, qint16 *out); // rounds half to even

// The reader's short road for its number lines: the locale's decimal
// separator when it is one ASCII character (else 0), a conversion of the raw
// line that leaves QLocale out for plain digits, and the step to single
// precision with its overflow.
char asciiSeparator(const QLocale &locale);
Conversion localeToDouble(QStringView line, const QLocale &locale, char separator, double *out);
Conversion localeToDouble(QByteArrayView line, const QLocale &locale, char separator, double *out);
Conversion doubleToSingle(double d, float *out);

} // namespace designcodec
