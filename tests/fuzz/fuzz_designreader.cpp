// Reads arbitrary bytes as a design file under a decimal-point and a
// decimal-comma locale. A file that reads must write back to bytes that read
// to the same design, so the reader and the writer are checked against each
// other as well as for crashes.
#include "designfiles/designcodec.h"

#include <QBuffer>

#include <cmath>
#include <cstdlib>

namespace {

// b is a read back after a was written: everything comes back, the note
// with its no-break spaces and lone LFs too.
bool sameDesign(const designcodec::Design &a, const designcodec::Design &b)
{
    if (a.tiles.size() != b.tiles.size() || a.history != b.history || a.note != b.note)
        return false;
    for (qsizetype i = 0; i < a.tiles.size(); ++i) {
        const auto &s = a.tiles[i];
        const auto &t = b.tiles[i];
        // Compared as values: -0 is written " 0 " and comes back as 0.
        if (s.left != t.left || s.top != t.top || s.path != t.path)
            return false;
    }
    return true;
}

void roundTrip(const designcodec::Design &design, const QLocale &locale)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    if (!designcodec::writeDesign(&out, design, &error, locale))
        std::abort();
    out.close();
    out.open(QIODevice::ReadOnly);
    designcodec::Design again;
    if (!designcodec::readDesign(&out, &again, &error, locale) || !sameDesign(design, again))
        std::abort();
}

void readOne(const QByteArray &bytes, const QLocale &locale)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    designcodec::Design design;
    QString error;
    if (!designcodec::readDesign(&in, &design, &error, locale)) {
        if (!error.startsWith(QStringLiteral("строка ")))
            std::abort();
        return;
    }
    if (in.pos() > bytes.size())
        std::abort();

    // Encoding is lossless for text that came from the code page, so the
    // design must survive a write and a second read unchanged; so must the
    // same design with a no-break space and a lone LF in its note, and with
    // its first tile moved far out, where single precision is coarse.
    roundTrip(design, locale);
    design.note.insert(design.note.size() / 2, u"\u00A0\n"_qs);
    if (!design.tiles.isEmpty()) {
        design.tiles.first().left = 32212252672.f;
        design.tiles.first().top = -64424509440.f;
    }
    roundTrip(design, locale);
}

// The reader takes plain number lines by a short road; whatever it makes of
// a line must be what QLocale makes of it.
void convertOne(const QByteArray &bytes, const QLocale &locale)
{
    const QString line = designcodec::decode(bytes.left(bytes.indexOf('\r')));
    bool ok = false;
    const double expected = locale.toDouble(line, &ok);
    float single = 0;
    const designcodec::Conversion c = designcodec::toSingle(line, locale, &single);
    if (ok && std::isfinite(expected)) {
        if (std::fabs(expected) < 3.4e38 && (c != designcodec::Conversion::Ok || single != float(expected)))
            std::abort();
    } else if (c == designcodec::Conversion::Ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale c = QLocale::c();
    static const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    readOne(bytes, c);
    readOne(bytes, ru);
    convertOne(bytes, c);
    convertOne(bytes, ru);
    return 0;
}
