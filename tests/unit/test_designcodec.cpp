/*
 * Checks the design text format from both ends: the bytes writeDesign() makes for a design, and
 * the design or error readDesign() gives for bytes. The number and code page helpers beneath them
 * are also tested alone. Two number grammars run through the rows: the count lines skip blanks and
 * stop at the first foreign character, while positions and history entries follow a locale and
 * must be a number as a whole. Lines have no labels and are known by their place, so one wrong
 * count shifts the meaning of what follows.
 */
#include "designfiles/designcodec.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace designcodec;

// addColumn() and QFETCH carry these types through the meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(designcodec::Design)
Q_DECLARE_METATYPE(designcodec::Conversion)

namespace {

// A device that cannot seek, as a pipe: the reader must not take from it
// more than the lines it uses.
class PipeDevice : public QIODevice
{
public:
    // Opens itself, so a test can hand it to the reader at once. The data is fixed from the start
    // and cannot grow.
    explicit PipeDevice(const QByteArray &data)
        : m_data(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The base class adds what it has already buffered but not yet handed out; without that part
    // the count would be too low.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    // Hands out what is left, up to maxSize: with 10 bytes and m_pos at 8, a request for 4 copies
    // 2. At the end it returns 0, which for a sequential device means nothing to read just now,
    // not an error.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, m_data.size() - m_pos);
        if (n <= 0)
            return 0;
        memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    // Counts the bytes given to QIODevice, which can be ahead of what the caller has read because
    // the base class buffers.
    qint64 m_pos = 0;
};

Design::Tile tile(float left, float top, const QString &path)
{
    Design::Tile t;
    t.left = left;
    t.top = top;
    t.path = path;
    return t;
}

// History entries count the tiles from 1, with 0 standing for the template. Nothing is checked
// here, so a row can also build a design that does not hold together.
Design design(QList<Design::Tile> tiles, QList<qint16> history, const QString &note)
{
    Design d;
    d.tiles = tiles;
    d.history = history;
    d.note = note;
    return d;
}

// Two tiles, one of them far to the left at -10000, and a history that names tile 2 twice:
// repeated entries must survive.
Design workedExample()
{
    return design({tile(900, 690, u"source\\кирпич1.gif"_qs), tile(-10000, 9600, u"source\\окно1.gif"_qs)},
        {1, 2, 2}, u"Фасад"_qs);
}

// Expected lines pass through encode() itself, so the rows using this rest on codePage(), which
// pins the byte values with literals.
QByteArray cp1251(const char *utf8)
{
    return encode(QString::fromUtf8(utf8));
}

// A failing QCOMPARE returns from this helper only; the failure is recorded, but the caller goes
// on.
void compareDesigns(const Design &actual, const Design &expected)
{
    // Compared first, so that the loop cannot index past the end of the expected list.
    QCOMPARE(actual.tiles.size(), expected.tiles.size());
    for (qsizetype i = 0; i < actual.tiles.size(); ++i) {
        QCOMPARE(actual.tiles[i].left, expected.tiles[i].left);
        QCOMPARE(actual.tiles[i].top, expected.tiles[i].top);
        QCOMPARE(actual.tiles[i].path, expected.tiles[i].path);
    }
    QCOMPARE(actual.history, expected.history);
    QCOMPARE(actual.note, expected.note);
}

// Returns the design even when the read fails, so callers must look at ok before using it. The
// error pointer is passed straight on to the reader.
Design readBytes(const QByteArray &bytes, const QLocale &locale, bool *ok, QString *error)
{
    QBuffer buffer;
    // QBuffer takes new data only while it is closed, so this has to come before open().
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Design d;
    *ok = readDesign(&buffer, &d, error, locale);
    return d;
}

} // namespace

class TestDesignCodec : public QObject
{
    Q_OBJECT

private slots:
    void writeAndReadBack_data();
    void writeAndReadBack();
    void readFile_data();
    void readFile();
    void readStopsAtNote_data();
    void readStopsAtNote();
    void leadingNumber_data();
    void leadingNumber();
    void roundToInt16_data();
    void roundToInt16();
    void localeConversion_data();
    void localeConversion();
    void paddedNumber_data();
    void paddedNumber();
    void paddedNumberRoundTrip_data();
    void paddedNumberRoundTrip();
    void codePage_data();
    void codePage();
    void damagedFile_data();
    void damagedFile();
    void failedWrite_data();
    void failedWrite();
};

// The bytes the writer makes for a design, and what reading them gives.
void TestDesignCodec::writeAndReadBack_data()
{
    QTest::addColumn<Design>("written");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Design>("readBack");

    const QLocale c = QLocale::c();
    // Russian writes fractions with a comma and groups digits with a no-break space; the C locale
    // uses a period and a comma.
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    // The whole layout in one piece: tile count, then left, top and path for each tile, then the
    // history length, its entries, and the note. A number has a blank or a minus in front and a
    // blank behind.
    const QByteArray example = " 2 \r\n 900 \r\n 690 \r\n" + cp1251("source\\кирпич1.gif")
        + "\r\n-10000 \r\n 9600 \r\n" + cp1251("source\\окно1.gif") + "\r\n 3 \r\n 1 \r\n 2 \r\n 2 \r\n"
        + cp1251("Фасад") + "\r\n";
    // The size holds only at one byte a letter. In UTF-8 the 15 Cyrillic letters of the two paths
    // and the note would make it 116.
    QCOMPARE(example.size(), 101);
    // One count, two tiles of three lines, one history length, three entries and one note make 12
    // lines.
    QCOMPARE(example.count("\r\n"), 12);
    QTest::newRow("worked example") << workedExample() << c << example << workedExample();
    // Whole numbers come out the same under a comma locale, and 9600 gets no group separator.
    QTest::newRow("worked example, decimal comma locale")
        << workedExample() << ru << example << workedExample();

    // The history length is written even when it is 0, with the note directly after it.
    const Design noHistory = design({tile(0, 0, u"source\\a.gif"_qs)}, {}, u"n"_qs);
    QTest::newRow("empty history") << noHistory << c
                                   << QByteArray(" 1 \r\n 0 \r\n 0 \r\nsource\\a.gif\r\n 0 \r\nn\r\n")
                                   << noHistory;

    // An empty note still takes up a line, which is why the bytes end in two line breaks.
    const Design noNote = design({tile(15, 30, u"p"_qs)}, {1}, QString());
    QTest::newRow("empty note") << noNote << c << QByteArray(" 1 \r\n 15 \r\n 30 \r\np\r\n 1 \r\n 1 \r\n\r\n")
                                << noNote;

    const QByteArray head = " 1 \r\n 15 \r\n 30 \r\np\r\n 0 \r\n";
    const Design firstLine = design({tile(15, 30, u"p"_qs)}, {}, u"один"_qs);
    // Both kinds of break in a note are written as CR LF. The reader takes the first note line
    // alone, so only "один" comes back from the three.
    for (const QString &breaks : {u"\r\n"_qs, u"\r"_qs}) {
        const QString note = u"один"_qs + breaks + u"два"_qs + breaks + u"три"_qs;
        QTest::addRow("three-line note, breaks %s", qPrintable(breaks == u"\r"_qs ? u"CR"_qs : u"CR LF"_qs))
            << design({tile(15, 30, u"p"_qs)}, {}, note) << c << head + cp1251("один\r\nдва\r\nтри\r\n")
            << firstLine;
    }
    // A lone LF is no line break of the format: it stays inside the note line.
    const Design loneLf = design({tile(15, 30, u"p"_qs)}, {}, u"один\nдва\nтри"_qs);
    QTest::newRow("note with lone LFs") << loneLf << c << head + cp1251("один\nдва\nтри\r\n") << loneLf;
    // The LF before the CR LF belongs to the text, so the first note line is "a" with an LF behind
    // it, and that is what is read back.
    const Design lfThenBreak = design({tile(15, 30, u"p"_qs)}, {}, u"a\n\r\nb\n"_qs);
    QTest::newRow("lone LF before a line break") << lfThenBreak << c << head + "a\n\r\nb\n\r\n"
                                                 << design({tile(15, 30, u"p"_qs)}, {}, u"a\n"_qs);
    const Design noBreakSpace = design({tile(15, 30, u"p"_qs)}, {}, u"дом\u00A0№\u00A05"_qs);
    // The byte literal is split before the 5, since a hex escape takes in every hex digit that
    // follows and would swallow it.
    QTest::newRow("note with no-break spaces") << noBreakSpace << c
                                               << head
            + QByteArray("\xe4\xee\xec\xa0\xb9\xa0"
                         "5\r\n") << noBreakSpace;

    // Both values are exact in binary. Apart from the separator the two rows differ in nothing,
    // and the minus of -0.5 takes the place of the leading blank.
    const Design fraction = design({tile(967.5f, -0.5f, u"p"_qs)}, {}, QString());
    QTest::newRow("fractions, decimal comma")
        << fraction << ru << QByteArray(" 1 \r\n 967,5 \r\n-0,5 \r\np\r\n 0 \r\n\r\n") << fraction;
    QTest::newRow("fractions, C locale")
        << fraction << c << QByteArray(" 1 \r\n 967.5 \r\n-0.5 \r\np\r\n 0 \r\n\r\n") << fraction;

    // The loss happens on writing and in the path as well, so the design read back names a
    // different file. The emoji is two UTF-16 units but becomes a single question mark.
    const Design lacking = design({tile(0, 0, u"source\\中.gif"_qs)}, {}, u"дом 😀"_qs);
    QTest::newRow("characters the code page lacks")
        << lacking << c
        << QByteArray(" 1 \r\n 0 \r\n 0 \r\nsource\\?.gif\r\n 0 \r\n") + cp1251("дом ?") + "\r\n"
        << design({tile(0, 0, u"source\\?.gif"_qs)}, {}, u"дом ?"_qs);

    // 1000 entries is the longest history the reader accepts; damagedFile() has the row for 1001.
    // The entries alternate 1, 2, 1, 2, so both tiles must exist.
    QList<qint16> full;
    for (int j = 0; j < 1000; ++j)
        full.append(qint16(j % 2 + 1));
    QByteArray fullBytes = " 2 \r\n 0 \r\n 0 \r\na\r\n 0 \r\n 0 \r\nb\r\n 1000 \r\n";
    for (qint16 entry : full)
        fullBytes += entry == 1 ? " 1 \r\n" : " 2 \r\n";
    // The line of the empty note.
    fullBytes += "\r\n";
    const Design fullHistory = design({tile(0, 0, u"a"_qs), tile(0, 0, u"b"_qs)}, full, QString());
    QTest::newRow("history of 1000") << fullHistory << c << fullBytes << fullHistory;
}

void TestDesignCodec::writeAndReadBack()
{
    QFETCH(Design, written);
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(Design, readBack);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(writeDesign(&out, written, &error, locale));
    // The written bytes are compared before anything is read, so a fault in the writer cannot be
    // hidden by a reader that makes the same mistake.
    QCOMPARE(out.data(), bytes);

    bool ok = false;
    const Design read = readBytes(bytes, locale, &ok, &error);
    QVERIFY2(ok, qPrintable(error));
    compareDesigns(read, readBack);
}

// Files the writer would not make: other line ends (wherever the reader's
// chunks of the device happen to end) and other forms of the count lines.
void TestDesignCodec::readFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Design>("expected");

    // The first three rows spell this one design with different line ends.
    const Design one = design({tile(1, 2, u"p"_qs)}, {1}, u"n"_qs);
    QTest::newRow("CR LF") << QByteArray(" 1 \r\n 1 \r\n 2 \r\np\r\n 1 \r\n 1 \r\nn\r\n") << one;
    QTest::newRow("CR alone") << QByteArray(" 1 \r 1 \r 2 \rp\r 1 \r 1 \rn\r") << one;
    // The last line needs no line break: the note is complete when the file ends.
    QTest::newRow("mixed, note ended by the file")
        << QByteArray(" 1 \r 1 \r\n 2 \rp\r\n 1 \r 1 \r\nn") << one;
    // The first CR ends the history length. The CR LF right after it is then a line of its own,
    // the empty note, and "n" is left unread.
    QTest::newRow("CR then CR LF is an empty line") << QByteArray(" 1 \r\n 1 \r\n 2 \r\np\r\n 0 \r\r\nn\r\n")
                                                    << design({tile(1, 2, u"p"_qs)}, {}, QString());
    QTest::newRow("lone LF stays in the line") << QByteArray(" 1 \r\n 1 \r\n 2 \r\na\nb\r\n 0 \r\nx\ny\r\n")
                                               << design({tile(1, 2, u"a\nb"_qs)}, {}, u"x\ny"_qs);
    // An LF next to a number counts as blank, both in a count line and in a position.
    QTest::newRow("LF around a count and a position") << QByteArray(
        "\n1\n\r\n\n1\n\r\n 2 \r\np\r\n 0 \r\n\r\n") << design({tile(1, 2, u"p"_qs)}, {}, QString());
    // The note is the one line that may be missing; a file that ends at any earlier point is
    // refused in damagedFile().
    QTest::newRow("file ends after the history") << QByteArray(" 1 \r\n 1 \r\n 2 \r\np\r\n 1 \r\n 1 \r\n")
                                                 << design({tile(1, 2, u"p"_qs)}, {1}, QString());
    QTest::newRow("count of 0") << QByteArray(" 0 \r\n 0 \r\nn\r\n") << design({}, {}, u"n"_qs);

    QByteArray twelveTiles;
    QList<Design::Tile> twelve;
    // The lefts run from 1 to 12, so a tile skipped or taken twice shows up in the comparison.
    for (int i = 1; i <= 12; ++i) {
        twelveTiles += " " + QByteArray::number(i) + " \r\n 0 \r\np\r\n";
        twelve.append(tile(i, 0, u"p"_qs));
    }
    // Seven spellings of 12. In "12,7" the comma ends the number, so nothing fractional is left to
    // refuse; "120D-1" is 120 times 0.1, and "&HC" and "&o14" are hexadecimal and octal.
    for (const char *count : {" 1 2 ", "\t1\t2\t", "12,7", "1.2E1", "120D-1", "&HC", "&o14", "+12abc"})
        QTest::addRow("tile count %s", count) << QByteArray(count) + "\r\n" + twelveTiles + " 0 \r\n\r\n"
                                              << design(twelve, {}, QString());
    const QByteArray oneTile = " 1 \r\n 1 \r\n 2 \r\np\r\n";
    // Four possible entries follow the history length, and how many are consumed shows how it was
    // rounded: whatever line comes next turns into the note.
    const QByteArray fourEntries = " 1 \r\n 0 \r\n 1 \r\n 1 \r\n";
    // 2.5 goes to the even 2, so the entries are 1 and 0 and the third line, " 1 ", is read as the
    // note with its blanks.
    QTest::newRow("history 2.5 is 2")
        << oneTile + " 2.5 \r\n" + fourEntries << design({tile(1, 2, u"p"_qs)}, {1, 0}, u" 1 "_qs);
    // 3.5 goes to the even 4, so all four lines are entries and "n" is the note.
    QTest::newRow("history 3.5 is 4")
        << oneTile + " 3.5 \r\n" + fourEntries + "n" << design({tile(1, 2, u"p"_qs)}, {1, 0, 1, 1}, u"n"_qs);
    // The comma cuts the number off at 2; rounding 2.9 would have given 3.
    QTest::newRow("history 2,9 is 2")
        << oneTile + " 2,9 \r\n" + fourEntries << design({tile(1, 2, u"p"_qs)}, {1, 0}, u" 1 "_qs);
    // The blanks drop out and leave 15E-1, which is 1.5 and rounds to the even 2.
    QTest::newRow("history 1 5 E-1 is 2")
        << oneTile + " 1 5 E-1 \r\n" + fourEntries << design({tile(1, 2, u"p"_qs)}, {1, 0}, u" 1 "_qs);
    QTest::newRow("entry 0 names the template") << oneTile + " 1 \r\n 0 \r\nn\r\n"
                                                << design({tile(1, 2, u"p"_qs)}, {0}, u"n"_qs);

    // The reader takes the device in chunks of 64 KiB.
    const QByteArray head = " 1 \r\n 1 \r\n 2 \r\n";
    // The head takes 15 bytes, so the path has 65520 and its CR sits at offset 65535.
    const qsizetype pathToChunkEnd = 65536 - head.size() - 1; // the CR is the last byte of the first chunk
    // The LF is the first byte of the second chunk, so the reader has to look beyond its chunk to
    // tell whether the CR stands alone.
    QTest::newRow("CR LF split between chunks") << head + QByteArray(pathToChunkEnd, 'a')
            + "\r\n 0 \r\nn\r\n" << design({tile(1, 2, QString(pathToChunkEnd, u'a'))}, {}, u"n"_qs);
    // The same CR, but the next chunk opens with a blank, which belongs to the history length and
    // must not be dropped.
    QTest::newRow("CR at the end of a chunk, no LF") << head + QByteArray(pathToChunkEnd, 'a')
            + "\r 0 \r\nn\r\n" << design({tile(1, 2, QString(pathToChunkEnd, u'a'))}, {}, u"n"_qs);
    // The two count lines take 10 bytes and the CR one more, hence 11: the file is exactly 65536
    // bytes, and no byte follows the CR to be looked at.
    QTest::newRow("CR at the very end of a chunk and the file")
        << " 0 \r\n 0 \r\n" + QByteArray(65536 - 11, 'b') + "\r" << design({}, {}, QString(65536 - 11, u'b'));
    QTest::newRow("line across three chunks") << head + QByteArray(200000, 'c') + "\r\n 0 \r\nn"
                                              << design({tile(1, 2, QString(200000, u'c'))}, {}, u"n"_qs);
    // The path is one byte shorter, so CR and LF both fit in the first chunk. The second LF is not
    // part of that break; it counts as a blank before the history length.
    QTest::newRow("LF opening a chunk after a CR LF stays in the line")
        << head + QByteArray(pathToChunkEnd - 1, 'd') + "\r\n\n 0 \r\nn\r\n"
        << design({tile(1, 2, QString(pathToChunkEnd - 1, u'd'))}, {}, u"n"_qs);
}

void TestDesignCodec::readFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Design, expected);

    // The positions in these rows are whole numbers without separators, so both locales must give
    // the same design.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        bool ok = false;
        QString error;
        const Design read = readBytes(bytes, locale, &ok, &error);
        QVERIFY2(ok, qPrintable(error));
        compareDesigns(read, expected);
    }
}

// Nothing after the first note line is taken from the device, seekable or not.
void TestDesignCodec::readStopsAtNote_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("rest");

    const QByteArray small = " 1 \r\n 1 \r\n 2 \r\np\r\n 0 \r\n";
    // The path is longer than a 64 KiB chunk, so the reader has to cope with a second chunk and
    // still stop right after the note.
    const QByteArray big = " 1 \r\n 1 \r\n 2 \r\n" + QByteArray(100000, 'p') + "\r\n 0 \r\n";
    // Each of the five devices gets the same four files, which makes 20 rows.
    for (const char *device : {"buffer", "pipe", "file", "unbuffered file", "text-mode file"}) {
        QTest::addRow("%s, three-line note", device)
            << small + "one\r\ntwo\r\nthree\r\n"
            << QString::fromLatin1(device) << QByteArray("two\r\nthree\r\n");
        // After the CR the reader must look at one more byte to rule out an LF, and that byte, the
        // "t", has to be there for the next read.
        QTest::addRow("%s, note ended by CR", device)
            << small + "one\rtwo" << QString::fromLatin1(device) << QByteArray("two");
        QTest::addRow("%s, large file", device) << big + "one\r\ntwo\r\n"
                                                << QString::fromLatin1(device) << QByteArray("two\r\n");
        QTest::addRow("%s, note is the last line", device) << small + "one\r\n"
                                                           << QString::fromLatin1(device) << QByteArray();
    }
}

void TestDesignCodec::readStopsAtNote()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, device);
    QFETCH(QByteArray, rest);

    QBuffer buffer;
    PipeDevice pipe(bytes);
    // Declared before the file, so the file is closed before the directory is removed.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"design.txt"_qs));
    QIODevice *in = &buffer;
    if (device == u"buffer"_qs) {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    } else if (device == u"pipe"_qs) {
        in = &pipe;
    } else {
        // Written without text mode, so the CR LF pairs reach the disk unchanged on any platform.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QIODevice::OpenMode mode = QIODevice::ReadOnly;
        if (device == u"unbuffered file"_qs)
            mode |= QIODevice::Unbuffered;
        // Text mode hands CR LF over as a bare LF. The rest is expected with its CRs, so that mode
        // has to be off once readDesign() returns.
        if (device == u"text-mode file"_qs)
            mode |= QIODevice::Text;
        QVERIFY(file.open(mode));
        in = &file;
    }

    Design d;
    QString error;
    QVERIFY2(readDesign(in, &d, &error, QLocale::c()), qPrintable(error));
    QCOMPARE(d.note, u"one"_qs);
    // Read from the same device, not from a copy: a caller may go on reading after the design
    // where the note ended.
    QCOMPARE(in->readAll(), rest);
}

void TestDesignCodec::leadingNumber_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("value");

    QTest::newRow("padded") << u" 2 "_qs << 2.0;
    // Blanks, tabs and line feeds are skipped anywhere in the number, even between digits, so " 1
    // 2 " is 12 and not 1.
    QTest::newRow("blanks inside") << u" 1 2 "_qs << 12.0;
    QTest::newRow("tabs and line feeds inside") << u"\t1\n2\t3"_qs << 123.0;
    QTest::newRow("blank after the sign") << u"- 5"_qs << -5.0;
    QTest::newRow("plus") << u"+7"_qs << 7.0;
    // This grammar knows no locale: the period is its decimal point and a comma is as foreign as a
    // letter.
    QTest::newRow("comma ends the number") << u"1,5"_qs << 1.0;
    QTest::newRow("period is the point in any locale") << u"1.5"_qs << 1.5;
    QTest::newRow("second period ends it") << u"1.2.3"_qs << 1.2;
    QTest::newRow("point first") << u".25"_qs << 0.25;
    QTest::newRow("negative fraction") << u"-.5"_qs << -0.5;
    QTest::newRow("exponent E") << u"1E3"_qs << 1000.0;
    // D works as E does, in either case: 25 times 0.1 is 2.5.
    QTest::newRow("exponent d with sign") << u"25d-1"_qs << 2.5;
    QTest::newRow("exponent with blanks") << u"1 e + 2"_qs << 100.0;
    // An exponent mark without digits is dropped, and the 7 before it stands.
    QTest::newRow("exponent without digits") << u"7E+"_qs << 7.0;
    // A value beyond range becomes infinity and not an error; the limits on counts then catch it.
    QTest::newRow("exponent beyond range") << u"1E400"_qs << std::numeric_limits<double>::infinity();
    QTest::newRow("negative exponent beyond range") << u"1E-400"_qs << 0.0;
    QTest::newRow("many digits") << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("trailing letters") << u"12abc"_qs << 12.0;
    QTest::newRow("hex") << u"&H1F"_qs << 31.0;
    QTest::newRow("hex lower case") << u"&hff"_qs << 255.0;
    // Up to 16 bits the digits are taken as a signed 16-bit number, so FFFF is -1. 10000 needs a
    // 17th bit and is 65536, and at 32 bits the sign comes in again.
    QTest::newRow("hex of 16 bits is signed") << u"&HFFFF"_qs << -1.0;
    QTest::newRow("hex of 32 bits is signed") << u"&HFFFFFFFF"_qs << -1.0;
    QTest::newRow("hex above 16 bits") << u"&H10000"_qs << 65536.0;
    QTest::newRow("hex without digits") << u"&H"_qs << 0.0;
    QTest::newRow("hex stops at a non-digit") << u"&H1G"_qs << 1.0;
    QTest::newRow("octal") << u"&O17"_qs << 15.0;
    // The 8 is no octal digit and ends the number: 17 octal is 15.
    QTest::newRow("octal stops at 8") << u"&o178"_qs << 15.0;
    // A line without a number is 0 and not an error, so an empty or garbled count line reads as a
    // count of 0.
    QTest::newRow("no number") << u"abc"_qs << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("sign alone") << u"-"_qs << 0.0;
    QTest::newRow("Cyrillic ends it") << u"3ж"_qs << 3.0;
}

void TestDesignCodec::leadingNumber()
{
    QFETCH(QString, line);
    QFETCH(double, value);
    // The slot has the same name and hides the function that the using directive brings in, hence
    // the qualified call.
    QCOMPARE(designcodec::leadingNumber(line), value);
}

void TestDesignCodec::roundToInt16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");

    // Halves go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    QTest::newRow("2.5 to even") << 2.5 << true << 2;
    QTest::newRow("3.5 to even") << 3.5 << true << 4;
    QTest::newRow("0.5 to even") << 0.5 << true << 0;
    QTest::newRow("-2.5 to even") << -2.5 << true << -2;
    QTest::newRow("-3.5 to even") << -3.5 << true << -4;
    QTest::newRow("just below half") << 2.4999999 << true << 2;
    QTest::newRow("just above half") << 2.5000001 << true << 3;
    QTest::newRow("largest") << 32767.4 << true << 32767;
    // Rounding comes before the range check: 32767.5 becomes 32768 and no longer fits.
    QTest::newRow("rounds past the largest") << 32767.5 << false << 0;
    // At the other end the tie helps: -32768.5 goes to the even -32768, which still fits.
    QTest::newRow("smallest, halfway to even") << -32768.5 << true << -32768;
    QTest::newRow("below the smallest") << -32768.6 << false << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << false << 0;
}

void TestDesignCodec::roundToInt16()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, expected);
    const std::optional<qint16> r = designcodec::roundToInt16(value);
    QCOMPARE(r.has_value(), fits);
    // The 0 in the rows that do not fit is filler and is not compared.
    if (fits)
        QCOMPARE(int(*r), expected);
}

void TestDesignCodec::localeConversion_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<Conversion>("single");
    QTest::addColumn<float>("singleValue");
    QTest::addColumn<Conversion>("int16");
    QTest::addColumn<int>("int16Value");

    const QLocale c = QLocale::c();
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const Conversion ok = Conversion::Ok, nan = Conversion::NotANumber, over = Conversion::Overflow;

    // Each line is converted twice, to a single and to a 16-bit number. 967.5 lies between 967 and
    // 968 and goes to the even 968.
    QTest::newRow("ru: decimal comma") << ru << u" 967,5 "_qs << ok << 967.5f << ok << 968;
    QTest::newRow("ru: period is not a number") << ru << u" 967.5 "_qs << nan << 0.f << nan << 0;
    // The no-break space is the group separator in Russian, so this is one number and not two.
    QTest::newRow("ru: grouping") << ru << u"1\u00A0000,25"_qs << ok << 1000.25f << ok << 1000;
    QTest::newRow("ru: 2,5 to even") << ru << u"2,5"_qs << ok << 2.5f << ok << 2;
    QTest::newRow("ru: exponent") << ru << u"1,5E+03"_qs << ok << 1500.f << ok << 1500;
    QTest::newRow("C: decimal point") << c << u" 967.5 "_qs << ok << 967.5f << ok << 968;
    // The comma groups digits in the C locale, and one digit after it is no group; "1,000" in the
    // next row is accepted.
    QTest::newRow("C: comma is not a decimal point") << c << u" 967,5 "_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: grouping") << c << u"1,000"_qs << ok << 1000.f << ok << 1000;
    QTest::newRow("C: 3.5 to even") << c << u"3.5"_qs << ok << 3.5f << ok << 4;
    QTest::newRow("C: negative") << c << u"-10000 "_qs << ok << -10000.f << ok << -10000;
    QTest::newRow("C: tab around") << c << u"\t12\t"_qs << ok << 12.f << ok << 12;
    // Blanks may surround the number but not split it. The same text gives 12 in a count line.
    QTest::newRow("C: blank inside") << c << u"1 2"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: blank after the sign") << c << u"- 5"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: trailing letters") << c << u" 5x"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: empty") << c << QString() << nan << 0.f << nan << 0;
    QTest::newRow("C: blanks only") << c << u"   "_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: hex is not a number here") << c << u"&H10"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: inf") << c << u"inf"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: nan") << c << u"nan"_qs << nan << 0.f << nan << 0;
    QTest::newRow("C: 16-bit edge") << c << u"32767.49"_qs << ok << 32767.49f << ok << 32767;
    // The two conversions can differ: 32767.5 is a fine single, but rounds to 32768 and overflows
    // 16 bits.
    QTest::newRow("C: past 16 bits") << c << u"32767.5"_qs << ok << 32767.5f << over << 0;
    QTest::newRow("C: below 16 bits") << c << u"-32769"_qs << ok << -32769.f << over << 0;
    // 1e39 fits a double but not a single, so the range is checked against the narrower type.
    QTest::newRow("C: past single precision") << c << u"1e39"_qs << over << 0.f << over << 0;
    QTest::newRow("C: past double precision") << c << u"-1e400"_qs << over << 0.f << over << 0;
    // The decimal lies slightly off the largest single and is accepted because it rounds to it.
    QTest::newRow("C: rounds to the largest single")
        << c << u"3.4028235e38"_qs << ok << std::numeric_limits<float>::max() << over << 0;
    QTest::newRow("C: nearest single") << c << u"0.1"_qs << ok << 0.1f << ok << 0;
    // 16777217 is 2 to the 24th plus 1. A single has no bit left for the 1, and the tie goes to
    // the even 16777216.
    QTest::newRow("C: many digits") << c << u"16777217"_qs << ok << 16777216.f << over << 0;
}

void TestDesignCodec::localeConversion()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, line);
    QFETCH(Conversion, single);
    QFETCH(float, singleValue);
    QFETCH(Conversion, int16);
    QFETCH(int, int16Value);

    // -1 marks an untouched output: on any result but Ok the conversions must leave the target as
    // it was, and the 0 in such rows is filler.
    float f = -1;
    QCOMPARE(toSingle(line, locale, &f), single);
    QCOMPARE(f, single == Conversion::Ok ? singleValue : -1.f);
    qint16 i = -1;
    QCOMPARE(toInt16(line, locale, &i), int16);
    QCOMPARE(int(i), int16 == Conversion::Ok ? int16Value : -1);
}

void TestDesignCodec::paddedNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("line");

    const QLocale c = QLocale::c();
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    QTest::newRow("zero") << 0.0 << c << QByteArray(" 0 ");
    // Zero has one spelling; the sign of a negative zero is dropped.
    QTest::newRow("negative zero") << -0.0 << c << QByteArray(" 0 ");
    QTest::newRow("960") << 960.0 << ru << QByteArray(" 960 ");
    QTest::newRow("trash left") << -10000.0 << ru << QByteArray("-10000 ");
    QTest::newRow("eight whole digits") << 16777216.0 << c << QByteArray(" 16777216 ");
    // The parameter is a double, so a whole number is written in full even where a single could
    // not hold it.
    QTest::newRow("whole count beyond a single") << 16777217.0 << c << QByteArray(" 16777217 ");
    QTest::newRow("decimal comma") << 967.5 << ru << QByteArray(" 967,5 ");
    QTest::newRow("decimal point") << 967.5 << c << QByteArray(" 967.5 ");
    QTest::newRow("negative fraction") << double(-0.5f) << ru << QByteArray("-0,5 ");
    // Widened to a double, 0.1f is about 0.10000000149. The line carries just the digits needed to
    // get the single back.
    QTest::newRow("0.1f in seven digits") << double(0.1f) << c << QByteArray(" 0.1 ");
    QTest::newRow("123456.7f in seven digits") << double(123456.7f) << c << QByteArray(" 123456.7 ");
    QTest::newRow("1e-7f as plain digits") << double(1e-7f) << c << QByteArray(" 0.0000001 ");
    // Seven digits would give 1.000000, which is a different single, so an eighth is added.
    QTest::newRow("eight digits where seven lose it") << double(1.0000001f) << c << QByteArray(" 1.0000001 ");
    // Seven digits would round the half away; the eighth keeps it.
    QTest::newRow("fraction past seven whole digits")
        << double(8388607.5f) << ru << QByteArray(" 8388607,5 ");
    // A whole number this large is written with an exponent: a capital E, and a sign even when it
    // is positive.
    QTest::newRow("1e20f, exponent") << double(1e20f) << c << QByteArray(" 1E+20 ");
    QTest::newRow("largest single, exponent")
        << double(std::numeric_limits<float>::max()) << ru << QByteArray(" 3,4028235E+38 ");
    // The reader refuses inf and nan in a position, so the writer puts 0, which can be read again.
    QTest::newRow("infinity written readable")
        << std::numeric_limits<double>::infinity() << c << QByteArray(" 0 ");
    QTest::newRow("nan written readable")
        << std::numeric_limits<double>::quiet_NaN() << c << QByteArray(" 0 ");
}

void TestDesignCodec::paddedNumber()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, line);
    QCOMPARE(designcodec::paddedNumber(value, locale), line);
}

// Whatever digits the writer picks, the reader gets the same single back,
// in seven significant digits or fewer when they suffice.
void TestDesignCodec::paddedNumberRoundTrip_data()
{
    QTest::addColumn<float>("value");

    QTest::newRow("0.1f") << 0.1f;
    QTest::newRow("1e-7f") << 1e-7f;
    // The literal itself already rounds to 16777216, as a single cannot hold 16777217.
    QTest::newRow("16777217-ish") << 16777217.f;
    // Below 2 to the 24th singles are 1 apart, so this is 16777215: whole, and eight digits long.
    QTest::newRow("just below 16777216") << std::nextafter(16777216.f, 0.f);
    QTest::newRow("123456.7f") << 123456.7f;
    QTest::newRow("-0.5f") << -0.5f;
    QTest::newRow("1e20f") << 1e20f;
    QTest::newRow("1/3") << 1.f / 3.f;
    QTest::newRow("next after 1") << std::nextafter(1.f, 2.f);
    QTest::newRow("next after 9.999999") << std::nextafter(9.999999f, 10.f);
    QTest::newRow("8388607.5f") << 8388607.5f;
    QTest::newRow("twips of a pixel") << 1.f / 15.f;
    QTest::newRow("negative tiny") << -3.0e-12f;
    QTest::newRow("smallest denormal") << std::numeric_limits<float>::denorm_min();
    QTest::newRow("smallest normal") << std::numeric_limits<float>::min();
    QTest::newRow("largest") << std::numeric_limits<float>::max();
    QTest::newRow("lowest") << std::numeric_limits<float>::lowest();
    QTest::newRow("2^60") << 1152921504606846976.f;
}

void TestDesignCodec::paddedNumberRoundTrip()
{
    QFETCH(float, value);
    // Swedish locale data write the minus as U+2212, whereas the line has to open with the ASCII
    // sign checked below.
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia),
             QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        const QByteArray line = designcodec::paddedNumber(value, locale);
        // The first character is the sign's place: a minus below zero, a blank otherwise.
        QVERIFY(line.startsWith(value < 0 ? '-' : ' '));
        QVERIFY(line.endsWith(' '));
        float back = 0;
        QCOMPARE(toSingle(decode(line), locale, &back), Conversion::Ok);
        QCOMPARE(back, value);

        // Seven digits read with the locale give the value: then the line has no more.
        const QString seven = locale.toString(double(value), 'g', 7);
        float sevenBack = 0;
        // The digit limit applies only where seven digits are enough. Whole numbers are left out,
        // because they may be written in full, as 16777215 is with eight digits.
        if (toSingle(seven, locale, &sevenBack) == Conversion::Ok && sevenBack == value
            && value != std::trunc(value)) {
            int digits = 0;
            bool leading = true;
            // Without an exponent indexOf() gives -1 and the whole line is scanned; otherwise the
            // digits behind the E are cut off.
            const qsizetype exponent = line.indexOf('E');
            // Counts significant digits. Zeros ahead of the first other digit do not count, so
            // 0.0000001 has one; later zeros do, so 100.5 has four.
            for (char ch : line.left(exponent < 0 ? line.size() : exponent)) {
                if (ch >= '1' && ch <= '9')
                    leading = false;
                if (ch >= '0' && ch <= '9' && !leading)
                    ++digits;
            }
            QVERIFY2(digits <= 7, line.constData());
        }
    }
}

void TestDesignCodec::codePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("ASCII") << u"source\\a1.gif"_qs << QByteArray("source\\a1.gif") << u"source\\a1.gif"_qs;
    QTest::newRow("Cyrillic, one byte a letter")
        << u"кирпич"_qs << QByteArray("\xea\xe8\xf0\xef\xe8\xf7") << u"кирпич"_qs;
    // Ё and ё lie outside the run of the other letters, at A8 and B8, so a plain offset from А
    // would miss them.
    QTest::newRow("capitals and yo") << u"ЁАЯёая"_qs << QByteArray("\xa8\xc0\xdf\xb8\xe0\xff")
                                     << u"ЁАЯёая"_qs;
    QTest::newRow("euro, no-break space, numero")
        << u"€\u00A0№"_qs << QByteArray("\x88\xa0\xb9") << u"€\u00A0№"_qs;
    QTest::newRow("lacking: CJK") << u"a中b"_qs << QByteArray("a?b") << u"a?b"_qs;
    // Stored as a surrogate pair, but replaced as one character, so one question mark and not two.
    QTest::newRow("lacking: beyond 16 bits is one character") << u"😀"_qs << QByteArray("?") << u"?"_qs;
    // The accent is not stripped to leave an "e"; a letter the code page lacks becomes a question
    // mark.
    QTest::newRow("lacking: Latin accent") << u"é"_qs << QByteArray("?") << u"?"_qs;
    QTest::newRow("lacking: lone surrogate") << QString(QChar(0xD800)) << QByteArray("?") << u"?"_qs;
    QTest::newRow("control bytes pass")
        << u"\u0001\u001A\u007F"_qs << QByteArray("\x01\x1a\x7f") << u"\u0001\u001A\u007F"_qs;
    QTest::newRow("empty") << QString() << QByteArray() << QString();

    // Every byte a file may hold in a line comes back as it was, so a design
    // written elsewhere survives a load and a save.
    QByteArray all;
    // CR is left out because it ends a line and so cannot occur within one. LF is kept in, which
    // leaves 255 bytes.
    for (int b = 0; b < 256; ++b)
        if (b != '\r')
            all.append(char(b));
    // The text comes from decode(), so the row states that encode() undoes it. That includes 98,
    // which Windows-1251 leaves unassigned: it too needs a character of its own.
    const QString allText = decode(all);
    QTest::newRow("every byte") << allText << all << allText;
}

void TestDesignCodec::codePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QCOMPARE(encode(text), bytes);
    QCOMPARE(decode(bytes), readBack);
}

// A damaged file stops the read at its line, with the number and the cause.
void TestDesignCodec::damagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("what");

    const QLocale c = QLocale::c();
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    const QString ended = u"файл кончился раньше времени"_qs;
    const QString notNumber = u"не число"_qs;
    const QByteArray tile1 = " 1 \r\n 5 \r\n 6 \r\np\r\n";

    QTest::newRow("empty file") << QByteArray() << c << 1 << ended;
    QTest::newRow("ends before the first left") << QByteArray(" 1 \r\n") << c << 2 << ended;
    QTest::newRow("ends before a top") << QByteArray(" 1 \r\n 5 \r\n") << c << 3 << ended;
    QTest::newRow("ends before a path") << QByteArray(" 1 \r\n 5 \r\n 6 ") << c << 4 << ended;
    // The lines are taken by their place: the history length becomes the second left.
    QTest::newRow("count larger than the tiles")
        << QByteArray(" 2 \r\n 5 \r\n 6 \r\np\r\n 0 \r\n\r\n") << c << 6 << notNumber;
    QTest::newRow("ends before the history length") << tile1 << c << 5 << ended;
    QTest::newRow("ends before an entry") << tile1 + " 2 \r\n 1 \r\n" << c << 7 << ended;
    QTest::newRow("left not a number")
        << QByteArray(" 1 \r\nx\r\n 6 \r\np\r\n 0 \r\n\r\n") << c << 2 << notNumber;
    // An empty position is an error, unlike an empty count, which would read as 0.
    QTest::newRow("empty left") << QByteArray(" 1 \r\n\r\n 6 \r\np\r\n 0 \r\n\r\n") << c << 2 << notNumber;
    QTest::newRow("top with a comma in the C locale")
        << QByteArray(" 1 \r\n 5 \r\n 6,5 \r\np\r\n 0 \r\n\r\n") << c << 3 << notNumber;
    QTest::newRow("top with a period in a comma locale")
        << QByteArray(" 1 \r\n 5 \r\n 6.5 \r\np\r\n 0 \r\n\r\n") << ru << 3 << notNumber;
    QTest::newRow("left beyond single precision")
        << QByteArray(" 1 \r\n 1e39 \r\n 6 \r\np\r\n 0 \r\n\r\n") << c << 2 << u"число слишком велико"_qs;
    QTest::newRow("negative count") << QByteArray("-1 \r\n 0 \r\n\r\n") << c << 1
                                    << u"число плиток меньше нуля"_qs;
    // FFFF is a signed 16-bit value here, so the count is -1.
    QTest::newRow("negative hex count")
        << QByteArray("&HFFFF\r\n 0 \r\n\r\n") << c << 1 << u"число плиток меньше нуля"_qs;
    // The tile count is not rounded; a fraction is refused. The history length below, by contrast,
    // is rounded first.
    QTest::newRow("fractional count") << QByteArray(" 1.5 \r\n") << c << 1 << u"число плиток не целое"_qs;
    QTest::newRow("count above 32767") << QByteArray(" 32768 \r\n") << c << 1 << u"плиток больше 32767"_qs;
    // The count has become infinity by then and falls under the same limit as 32768.
    QTest::newRow("count beyond double") << QByteArray(" 1E999 \r\n") << c << 1 << u"плиток больше 32767"_qs;
    QTest::newRow("history above 1000") << tile1 + " 1001 \r\n"
                                        << c << 5 << u"в истории больше 1000 записей"_qs;
    // 1000.5 rounds to the even 1000 and passes the limit, so the read fails one line later, at
    // the first missing entry.
    QTest::newRow("history 1000.5 rounds to 1000, ends early") << tile1 + " 1000.5 \r\n" << c << 6 << ended;
    QTest::newRow("history 1001.5 rounds to 1002") << tile1 + " 1001.5 \r\n"
                                                   << c << 5 << u"в истории больше 1000 записей"_qs;
    QTest::newRow("negative history") << tile1 + "-1\r\n" << c << 5 << u"длина истории меньше нуля"_qs;
    // Rounds to 32768, which does not fit 16 bits; that is reported ahead of the limit of 1000 and
    // with a message of its own.
    QTest::newRow("history overflow") << tile1 + " 32767.5 \r\n"
                                      << c << 5 << u"длина истории вне пределов от -32768 до 32767"_qs;
    // With one tile an entry may be 0 or 1. The check is made against the tile count, which has
    // been read by then.
    QTest::newRow("entry above the count") << tile1 + " 1 \r\n 2 \r\n\r\n"
                                           << c << 6 << u"нет плитки с номером 2"_qs;
    QTest::newRow("negative entry") << tile1 + " 1 \r\n-1 \r\n\r\n"
                                    << c << 6 << u"нет плитки с номером -1"_qs;
    // Entries use the strict conversion, so "1x" is refused here although a count line would take
    // it as 1.
    QTest::newRow("entry not a number") << tile1 + " 2 \r\n 1 \r\n 1x \r\n\r\n" << c << 7 << notNumber;
    QTest::newRow("entry overflow") << tile1 + " 1 \r\n 40000 \r\n\r\n"
                                    << c << 6 << u"число вне пределов от -32768 до 32767"_qs;
    // With no CR the whole file is one line, and LF counts as a blank: the digits of 1, 900 and
    // 690 run together to 1900690, which is above 32767. The hint about LF is added to explain so
    // odd a count.
    QTest::newRow("lines ended by LF alone")
        << QByteArray(" 1 \n 900 \n 690 \np\n 0 \n\n") << c << 1
        << u"плиток больше 32767 (строки в файле кончаются знаком LF, а не CR LF)"_qs;
    QTest::newRow("LF alone, a count of 0")
        << QByteArray(" 0 \n 0 \n\n") << c << 2
        << u"файл кончился раньше времени (строки в файле кончаются знаком "
           u"LF, а не CR LF)"_qs;
    // Entries round to even as well: 1.5 becomes 2, and the message shows the rounded number.
    QTest::newRow("entry 1.5 rounds to 2, above the count") << tile1 + " 1 \r\n 1.5 \r\n\r\n"
                                                            << c << 6 << u"нет плитки с номером 2"_qs;
}

void TestDesignCodec::damagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QLocale, locale);
    QFETCH(int, line);
    QFETCH(QString, what);

    // Starts as true, so the check below proves that the reader reported the failure.
    bool ok = true;
    QString error;
    readBytes(bytes, locale, &ok, &error);
    QVERIFY(!ok);
    // The message is compared whole, as the line number is what leads a user to the damage.
    QCOMPARE(error, u"строка %1: %2"_qs.arg(line).arg(what));
}

void TestDesignCodec::failedWrite_data()
{
    QTest::addColumn<bool>("open");

    QTest::newRow("read-only device") << true;
    // A device that was not opened at all must end in the same error, not in a silent success.
    QTest::newRow("closed device") << false;
}

void TestDesignCodec::failedWrite()
{
    QFETCH(bool, open);

    QBuffer buffer;
    if (open)
        buffer.open(QIODevice::ReadOnly);
    QString error;
    // Qt warns about a write to such a device. The pattern takes any text but covers one warning,
    // and the test fails if none comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    QVERIFY(!writeDesign(&buffer, workedExample(), &error, QLocale::c()));
    // Only the opening of the message is fixed, so what follows it may vary.
    QVERIFY(error.startsWith(u"не удалось записать файл"_qs));
    QVERIFY(buffer.data().isEmpty());
}

QTEST_MAIN(TestDesignCodec)
#include "test_designcodec.moc"
