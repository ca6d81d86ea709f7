/*
 * Turns a design's numbers and text into bytes and sends them to a device it does not own. The
 * calls must come in file order, since none of them checks it. Each goes through put(), where the
 * first failure sticks, so a caller can issue them all and test ok() once at the end.
 */
#include "designfiles/designwriter.h"

#include "designfiles/codepage.h"
#include "designfiles/numberforms.h"

#include <QIODevice>

namespace designcodec {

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
    // A short write counts as a failure too. The device's message is taken at the first failure,
    // and later calls return before they could replace it.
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
            // Skipping the \n of a pair keeps "a\r\nb" from becoming "a\r\n\nb"; a lone \r, as in
            // "a\rb", gains its \n.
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

} // namespace designcodec
