#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

class QIODevice;

namespace designcodec {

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

} // namespace designcodec
