#pragma once

#include "designfiles/numberforms.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

class QIODevice;

namespace designcodec {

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
    bool failNumber(Conversion conversion, const QString &outOfRange);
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

} // namespace designcodec
