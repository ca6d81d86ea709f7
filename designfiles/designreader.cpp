/*
 * Reads the lines of a design file in order and turns them into checked values. The reads before
 * the note go through takeLine(), which counts lines and refuses after a failure, to nextLine(),
 * which cuts lines out of chunks that refill() peeks from the device. The caller must follow the
 * order of the format, since a line does not tell what it holds. The first failure is final and
 * its text stays in errorString(). readNote() ends the reading and leaves the unused bytes to the
 * device.
 */
#include "designfiles/designreader.h"

#include "designfiles/codepage.h"
#include "designfiles/numberforms.h"

#include <QIODevice>

#include <cmath>
#include <cstring>

namespace designcodec {

namespace {

QString errorAt(int line, const QString &what)
{
    return QStringLiteral("строка %1: %2").arg(line).arg(what);
}

constexpr qint64 chunkSize = 1 << 16;
// The largest qint16, so that a history entry can name each tile.
constexpr int maxTileCount = 32767;
constexpr int maxHistory = 1000;

} // namespace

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
    // refill() is called only with the whole chunk used, so all of it can be skipped.
    if (!m_chunk.isEmpty())
        m_device->skip(m_chunk.size());
    m_chunk = m_device->isReadable() ? m_device->peek(chunkSize) : QByteArray();
    m_pos = 0;
    if (m_chunk.isEmpty())
        m_atEnd = true;
    return !m_atEnd;
}

// Moves the device just past what was used: 40 bytes into a 100-byte chunk, it skips 40 and the
// other 60 stay readable there. Later reads through this reader find the end.
void DesignReader::release()
{
    if (m_device && !m_chunk.isEmpty() && m_pos > 0)
        m_device->skip(m_pos);
    m_chunk.clear();
    m_pos = 0;
    m_atEnd = true;
}

// Gives a view into the chunk or, for a line that spans chunks, into m_carry; the next call
// invalidates it. Only a CR ends a line, with or without an LF after it: 12 CR LF 5 gives "12",
// then "5", then false.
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
                // refill() replaces the chunk that part points into, so the bytes are copied
                // first.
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

// A number line that did not convert: not a number, or beyond what it may be.
bool DesignReader::failNumber(Conversion conversion, const QString &outOfRange)
{
    return fail(conversion == Conversion::NotANumber ? QStringLiteral("не число") : outOfRange);
}

bool DesignReader::takeLine(QByteArrayView *line)
{
    if (m_failed)
        return false;
    // Counted before the reading, so that a missing line is reported under its own number.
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
    // NaN ends here too, being unequal to itself; infinity passes and is refused by the limit
    // below.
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
        if (c != Conversion::Ok)
            return failNumber(c, QStringLiteral("число слишком велико"));
    }
    return takeLine(path);
}

bool DesignReader::readHistoryLength(int *count)
{
    QString line;
    if (!takeLine(&line))
        return false;
    // Rounded, unlike the tile count: 2.7 is taken as 3 entries, where a tile count of 2.7 is
    // refused.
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
    // A value that does not fit becomes an Overflow, so past the next check v holds a number.
    if (c == Conversion::Ok && !(v = roundToInt16(d)))
        c = Conversion::Overflow;
    if (c != Conversion::Ok)
        return failNumber(c, QStringLiteral("число вне пределов от -32768 до 32767"));
    // 0 is accepted, the index of the template tile. With 5 tiles, 6 is refused.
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
    // A missing note is no error; it reads as empty.
    if (nextLine(&line))
        note = decode(line);
    release();
    return note;
}

QString DesignReader::errorString() const
{
    return m_error;
}

} // namespace designcodec
