/*
 * Turns a failed file operation into a short reason in Russian and makes file names fit for a
 * message. fileReason() matches an error number or Qt's error text against one table,
 * missingFileReason() inspects only what the path refers to, and shownName() merely reshapes text.
 */
#include "app/filereason.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>

namespace App {

QString fileReason(const QFileDevice &file, int code)
{
    // Qt keeps the system's error as its own text of the error number.
    static const struct
    {
        int code;
        const char16_t *reason;
    } known[] = {
        {ENOENT, u"файл не найден"},
        {EACCES, u"нет доступа к файлу"},
        {EPERM, u"нет доступа к файлу"},
        {EROFS, u"диск открыт только для чтения"},
        {ENOSPC, u"на диске не осталось места"},
        {EDQUOT, u"на диске не осталось места"},
        {EFBIG, u"файл слишком велик"},
        {EISDIR, u"на месте файла папка"},
        {ENAMETOOLONG, u"имя файла слишком длинное"},
    };
    // A save that meets a folder fails before any system call, with no error number.
    if (file.error() != QFileDevice::NoError && QFileInfo(file.fileName()).isDir())
        return QStringLiteral("на месте файла папка");
    const QString system = file.errorString();
    for (const auto &k : known) {
        // With code 0 no table number matches, so the text decides: the suffix test also accepts a
        // system message that Qt has put words in front of.
        if (code == k.code || system.endsWith(qt_error_string(k.code)))
            return QString::fromUtf16(k.reason);
    }
    if (file.error() == QFileDevice::NoError || system.isEmpty())
        return QStringLiteral("неизвестная ошибка");
    return system;
}

QString missingFileReason(const QFileInfo &info)
{
    // exists() follows symbolic links, so a link whose target is gone is reported as not found.
    if (!info.exists())
        return QStringLiteral("файл не найден");
    if (info.isDir())
        return QStringLiteral("на месте файла папка");
    if (!info.isFile())
        return QStringLiteral("это не обычный файл");
    return {};
}

QString shownName(const QString &name)
{
    constexpr qsizetype longName = 60;
    QString shown = name;
    for (QChar &c : shown) {
        if (!c.isSurrogate() && !c.isPrint())
            c = QChar::ReplacementCharacter;
    }
    if (shown.size() <= longName)
        return shown;
    // (60 - 1) / 2 is 29, so a name of 61 units becomes 29 + 1 + 29 = 59.
    const qsizetype half = (longName - 1) / 2;
    return shown.left(half) + QChar(0x2026) + shown.right(half);
}

} // namespace App
