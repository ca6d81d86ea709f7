#pragma once

#include "designfiles/codepage.h"
#include "designfiles/designreader.h"
#include "designfiles/designwriter.h"
#include "designfiles/numberforms.h"

#include <QList>
#include <QString>

class QIODevice;

// The design file: one value per line, 8-bit Windows-1251 text, every line
// ended by CR LF. Everything here is pure (no widgets); the save and the load
// of the Files window drive the writer and the reader a line at a time.
namespace designcodec {

// A whole design in memory.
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
