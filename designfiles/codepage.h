#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of design files, both ways; a character the code
// page lacks becomes "?". Every byte decodes to a character that encodes back
// to it, so a file written elsewhere survives a load and a save.
namespace designcodec {

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

} // namespace designcodec
