#pragma once

#include <QString>

class QFileDevice;
class QFileInfo;

// Why a file could not be opened, read or written, said in the interface's
// language: the common causes by name, the system's own words only for the
// rest.
namespace App {

// code: the system's error number right after the failure, when known (0 if not).
QString fileReason(const QFileDevice &file, int code = 0);
// Why there is no regular file to open at this place, or an empty string when there is one.
QString missingFileReason(const QFileInfo &info);
// A file name or path as a message shows it: on one line, with what would
// break or unsettle the line (line breaks, other control and format
// characters) shown as U+FFFD, and shortened in the middle when long, so that
// whatever a design or the folder holds, the box fits on the screen.
QString shownName(const QString &name);

} // namespace App
