#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

class QIODevice;

// The design file: one value per line, 8-bit Windows-1251 text, every line
// ended by CR LF. Everything here is pure (no widgets); the save and the load
// of the Files window drive the writer and the reader a line at a time.
namespace designcodec {

// Windows-1251 both ways; a character the code page lacks becomes "?".
QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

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

// Writes one design in one pass: every line ends with CR LF, whatever the
// device's text mode (it is turned off). The note is taken as the file keeps
// it: its line breaks (\r\n, or a lone \r) are written as CR LF, and a lone
// \n, which the reader keeps inside its line, stays a lone LF, so that a
// note read and written again gives its bytes back.
class DesignWriter
{
public:
    explicit DesignWriter(QIODevice *device, const QLocale &locale = QLocale::system());
    DesignWriter(const DesignWriter &) = delete;
    DesignWriter &operator=(const DesignWriter &) = delete;

    void writeTileCount(int count);
    void writeTile(float left, float top, const QString &path);
    void writeHistoryLength(int count);
    void writeEntry(qint16 entry);
    void writeNote(const QString &note);
    bool ok() const; // false once a write failed
    QString errorString() const;

private:
    void put(const QByteArray &bytes);

    QIODevice *m_device = nullptr;
    QLocale m_locale;
    bool m_ok = true;
    QString m_error;
};

// Reads one design in one pass, a line at a time, so the caller acts on each
// line as it is read. A line ends at CR, at CR LF, or at the end of the file; a
// lone LF stays inside the line; nothing after the final CR LF is a line. The
// device is read in large chunks that are peeked and only skipped once used,
// so after the note line the device stands right behind it and nothing past
// it has been taken. The device holds the whole file (a file or a buffer): a
// sequential device with nothing ready counts as ended; its text mode is
// turned off, as it would drop the CRs that end the lines. Each read reports
// failure with the line number and what was wrong (and, for a file whose
// lines end in LF alone, that they do); after a failure every further read
// fails the same way.
class DesignReader
{
public:
    explicit DesignReader(QIODevice *device, const QLocale &locale = QLocale::system());
    DesignReader(const DesignReader &) = delete;
    DesignReader &operator=(const DesignReader &) = delete;

    bool readTileCount(int *count); // leading-number parse; negative, fractional or > 32767 is damage
    bool readTile(float *left, float *top, QString *path); // three lines
    bool readHistoryLength(int *count); // leading-number parse, nearest 16-bit (half to even);
                                        // overflow, negative or > 1000 is damage
    // Locale conversion to 16 bits; outside 0..tileCount is damage.
    bool readEntry(int tileCount, qint16 *entry);
    QString readNote(); // the first note line; a file that ends before it gives ""
    QString errorString() const; // what was wrong, for a message box; includes nothing about the UI

private:
    bool nextLine(QByteArrayView *line);
    bool takeLine(QByteArrayView *line);
    bool takeLine(QString *text);
    bool fail(const QString &what);
    bool refill();
    void release();

    QIODevice *m_device = nullptr;
    QLocale m_locale;
    char m_separator = 0; // the decimal separator when it is one ASCII character
    QByteArray m_chunk; // peeked from the device, not yet skipped there
    qsizetype m_pos = 0; // first byte of m_chunk not yet taken as a line
    QByteArray m_carry; // the start of a line that runs past m_chunk
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_sawCr = false; // a line so far ended by CR
    bool m_sawLf = false; // a lone LF inside a line so far
    int m_lineNumber = 0;
    QString m_error;
};

struct Design
{
    struct Tile
    {
        float left = 0;
        float top = 0;
        QString path;
    };
    QList<Tile> tiles;
    QList<qint16> history;
    QString note;
};
// Whole-file conveniences for tests, the fuzzer and benchmarks, built on the two classes.
bool readDesign(QIODevice *device, Design *design, QString *error, const QLocale &locale = QLocale::system());
bool writeDesign(
    QIODevice *device, const Design &design, QString *error, const QLocale &locale = QLocale::system());

} // namespace designcodec
