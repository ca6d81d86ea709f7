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

} // namespace App
