// The file-to-store and store-to-file steps of a load and a save, without a
// window: each design of tests/unit/designs is loaded into a tile store and
// saved again, and the bytes compared with the file itself (or with
// NAME.saved where the save writes it in its own forms); NAME.refused holds
// the message of a design the load refuses. Then what a save writes to:
// the case of the extension, links out of the folder, the file-size limit.
#include "canvas/tilestore.h"
#include "designfiles/designcodec.h"
#include "designfiles/designhost.h"
#include "designfiles/designload.h"
#include "designfiles/designsave.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

const QString designs = QStringLiteral(TELVORA_SOURCE_DIR "/tests/unit/designs");

class RecordingHost : public DesignHost
{
public:
    QString note() const override { return m_note; }
    void setNote(const QString &note) override { m_note = note; }
    void setProgressCaption(const QString &caption) override { captions.append(caption); }
    void setProgressVisible(bool) override { }
    void showMessage(const QString &text) override { messages.append(text); }

    QStringList captions;
    QStringList messages;

private:
    QString m_note;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDesignFileSteps : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadAndSave_data();
    void loadAndSave();
    void onePictureManySpellings();
    void tooLargeAPicture_data();
    void tooLargeAPicture();
    void extensionCase_data();
    void extensionCase();
    void linksOutOfTheFolder_data();
    void linksOutOfTheFolder();
    void whyASaveFails_data();
    void whyASaveFails();
    void beyondTheFileSizeLimit();

private:
    QString m_previousCurrent;
};

void TestDesignFileSteps::initTestCase()
{
    // Material paths are relative to the current directory, as in the program folder.
    m_previousCurrent = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(TELVORA_SOURCE_DIR "/resources"));
}

void TestDesignFileSteps::cleanupTestCase()
{
    QDir::setCurrent(m_previousCurrent);
}

void TestDesignFileSteps::loadAndSave_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(designs).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestDesignFileSteps::loadAndSave()
{
    QFETCH(QString, file);
    const QString base = designs + QLatin1Char('/') + QFileInfo(file).completeBaseName();
    TileStore store;
    RecordingHost host;
    DesignLoad(store, host, designs + QLatin1Char('/') + file, file).run();

    if (QFile::exists(base + QStringLiteral(".refused"))) {
        const QString why = designcodec::decode(readAll(base + QStringLiteral(".refused")));
        QCOMPARE(host.messages,
            QStringList {QStringLiteral("Не удалось загрузить рисунок \"%1\": %2").arg(file, why)});
        QCOMPARE(store.tileCount(), 0);
        return;
    }
    QCOMPARE(host.captions.size(), store.tileCount()); // one yield a tile
    for (int i = 1; i <= store.tileCount(); ++i)
        QVERIFY(store.element(i).visible);

    QTemporaryDir folder;
    const QString saved = folder.filePath(file);
    QCOMPARE(designsave::write(folder.path(), saved, store, host.note()), QString());
    const QString expected = QFile::exists(base + QStringLiteral(".saved"))
        ? base + QStringLiteral(".saved")
        : designs + QLatin1Char('/') + file;
    QCOMPARE(readAll(saved), readAll(expected));
}

// Forty ways to write one path are one file: it is decoded once.
void TestDesignFileSteps::onePictureManySpellings()
{
    QTemporaryDir folder;
    const QStringList spellings
        = {QStringLiteral("source\\кирпич1.gif"), QStringLiteral("source\\.\\кирпич1.gif"),
            QStringLiteral("source\\..\\source\\кирпич1.gif"), QStringLiteral("./source/кирпич1.gif")};
    QByteArray bytes = " 4 \r\n";
    for (const QString &path : spellings)
        bytes += " 0 \r\n 0 \r\n" + designcodec::encode(path) + "\r\n";
    bytes += " 0 \r\n\r\n";
    writeFile(folder.filePath(QStringLiteral("d.txt")), bytes);
    TileStore store;
    RecordingHost host;
    DesignLoad(store, host, folder.filePath(QStringLiteral("d.txt")), QStringLiteral("d.txt")).run();
    QCOMPARE(store.tileCount(), 4);
    QVERIFY(!store.element(1).picture.isNull());
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(store.element(i).picture.cacheKey(), store.element(1).picture.cacheKey());
        QCOMPARE(store.element(i).tag, spellings.at(i - 1));
    }
    QVERIFY(host.messages.isEmpty());
}

// A picture larger than a material could be is not taken: the tile keeps
// its path, and the warning names it and says why. An icon's directory may
// claim a small picture and hold a large one, so the decoded size counts too.
void TestDesignFileSteps::tooLargeAPicture_data()
{
    QTest::addColumn<bool>("inAnIcon");
    QTest::newRow("a wide picture") << false;
    QTest::newRow("an icon that says 16 x 16") << true;
}

void TestDesignFileSteps::tooLargeAPicture()
{
    QFETCH(bool, inAnIcon);
    QTemporaryDir folder;
    QImage wide(5000, 2, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(wide.save(&buffer, "PNG"));
    if (inAnIcon) {
        // One directory entry of 16 x 16 pixels whose image is the PNG.
        QByteArray icon("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0", 14);
        const quint32 size = quint32(bytes.size());
        const quint32 offset = 6 + 16;
        for (quint32 v : {size, offset})
            for (int shift = 0; shift < 32; shift += 8)
                icon.append(char((v >> shift) & 0xff));
        bytes = icon + bytes;
    }
    writeFile(folder.filePath(QStringLiteral("wide.gif")), bytes);
    const QByteArray path = designcodec::encode(folder.filePath(QStringLiteral("wide.gif")));
    writeFile(folder.filePath(QStringLiteral("d.txt")), " 1 \r\n 0 \r\n 0 \r\n" + path + "\r\n 0 \r\n\r\n");
    TileStore store;
    RecordingHost host;
    DesignLoad(store, host, folder.filePath(QStringLiteral("d.txt")), QStringLiteral("d.txt")).run();
    QCOMPARE(store.tileCount(), 1);
    QVERIFY(store.element(1).picture.isNull());
    QCOMPARE(store.element(1).tag, folder.filePath(QStringLiteral("wide.gif")));
    QCOMPARE(host.messages.size(), 1);
    QVERIFY2(host.messages.first().contains(QStringLiteral("рисунок слишком велик (5000 × 2 точек)")),
        qPrintable(host.messages.first()));
}

void TestDesignFileSteps::extensionCase_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::newRow("none yet") << QStringList() << QStringLiteral("plan") << QStringLiteral("plan.txt");
    QTest::newRow("upper-case extension")
        << QStringList {QStringLiteral("PLAN.TXT")} << QStringLiteral("PLAN") << QStringLiteral("PLAN.TXT");
    QTest::newRow("mixed-case extension")
        << QStringList {QStringLiteral("plan.tXt")} << QStringLiteral("plan") << QStringLiteral("plan.tXt");
    QTest::newRow("the exact name first")
        << QStringList {QStringLiteral("plan.TXT"), QStringLiteral("plan.txt")} << QStringLiteral("plan")
        << QStringLiteral("plan.txt");
    QTest::newRow("the name's own case counts")
        << QStringList {QStringLiteral("PLAN.TXT")} << QStringLiteral("plan") << QStringLiteral("plan.txt");
    QTest::newRow("wildcards are letters")
        << QStringList {QStringLiteral("a.txt")} << QStringLiteral("*") << QStringLiteral("*.txt");
}

void TestDesignFileSteps::extensionCase()
{
    QFETCH(QStringList, present);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QTemporaryDir folder;
    for (const QString &file : present)
        writeFile(folder.filePath(file), "old");
    TileStore store;
    store.createElement(1);
    store.setTileCount(1);
    const QString path = designsave::designFile(folder.path(), name);
    QCOMPARE(path, folder.filePath(written));
    QCOMPARE(designsave::write(folder.path(), path, store, QString()), QString());
    QVERIFY(readAll(folder.filePath(written)).startsWith(" 1 \r\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(),
        qMax(1, int(present.size()) + (present.contains(written) ? 0 : 1)));
}

void TestDesignFileSteps::linksOutOfTheFolder_data()
{
    QTest::addColumn<QString>("target"); // relative to a folder that holds the design folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("to a file outside") << QStringLiteral("outside.txt") << true;
    QTest::newRow("to nothing outside") << QStringLiteral("nothing.txt") << true;
    QTest::newRow("through a link inside") << QStringLiteral("source/inner.txt") << true;
    QTest::newRow("to a file inside") << QStringLiteral("source/other.txt") << false;
}

void TestDesignFileSteps::linksOutOfTheFolder()
{
    QFETCH(QString, target);
    QFETCH(bool, refused);
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("source"));
    QDir().mkpath(folder);
    writeFile(top.filePath(QStringLiteral("outside.txt")), "keep");
    writeFile(top.filePath(QStringLiteral("source/other.txt")), "inside");
    QVERIFY(QFile::link(
        top.filePath(QStringLiteral("outside.txt")), top.filePath(QStringLiteral("source/inner.txt"))));
    QVERIFY(QFile::link(top.filePath(target), top.filePath(QStringLiteral("source/link.txt"))));

    TileStore store;
    store.createElement(1);
    store.setTileCount(1);
    const QString path = designsave::designFile(folder, QStringLiteral("link"));
    const QString error = designsave::write(folder, path, store, QString());
    QCOMPARE(!error.isEmpty(), refused);
    QCOMPARE(readAll(top.filePath(QStringLiteral("outside.txt"))), QByteArray("keep"));
    QVERIFY(!QFile::exists(top.filePath(QStringLiteral("nothing.txt"))));
    if (refused)
        QCOMPARE(error, QStringLiteral("файл link.txt — ссылка на файл вне папки рисунков"));
    else
        QVERIFY(readAll(top.filePath(QStringLiteral("source/other.txt"))).startsWith(" 1 \r\n"));
}

// What stands where the design goes, said in the interface's language.
void TestDesignFileSteps::whyASaveFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place"); // what stands at name.txt: "folder", "link to a folder" or nothing
    QTest::addColumn<QString>("reason"); // what the message ends with
    QTest::newRow("a folder in the file's place")
        << QStringLiteral("d") << QStringLiteral("folder") << QStringLiteral("на месте файла папка");
    QTest::newRow("a link to a folder inside") << QStringLiteral("d") << QStringLiteral("link to a folder")
                                               << QStringLiteral("на месте файла папка");
    // 200 Cyrillic letters take 400 bytes on disk, more than a file name may.
    QTest::newRow("a name too long for the file system")
        << QString(200, QChar(0x0434)) << QString() << QStringLiteral("имя файла слишком длинное");
}

void TestDesignFileSteps::whyASaveFails()
{
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = designsave::designFile(folder.path(), name);
    if (place == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (place == QLatin1String("link to a folder")) {
        QVERIFY(QDir().mkdir(folder.filePath(QStringLiteral("sub"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("sub")), path));
    }
    TileStore store;
    store.createElement(1);
    store.setTileCount(1);
    const QString error = designsave::write(folder.path(), path, store, QString());
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

// The process's file-size limit stops the write; the save says so and the
// earlier design stays whole. The test does not ignore the signal that the
// limit raises: the save must.
void TestDesignFileSteps::beyondTheFileSizeLimit()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("keep.txt"));
    writeFile(path, "earlier");
    TileStore store;
    for (int i = 1; i <= 20; ++i)
        store.createElement(i);
    store.setTileCount(20);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &tight);
    const QString error = designsave::write(folder.path(), path, store, QString());
    setrlimit(RLIMIT_FSIZE, &old);
    QCOMPARE(error, QStringLiteral("не удалось записать файл: файл слишком велик"));
    QCOMPARE(readAll(path), QByteArray("earlier"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("keep.txt")});
}

QTEST_MAIN(TestDesignFileSteps)
#include "test_designfilesteps.moc"
