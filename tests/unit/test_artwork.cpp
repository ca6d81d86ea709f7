// The committed pictures: each one is where the program looks for it, reads
// back with Qt's own decoders at its stated size, and is transparent exactly
// where a window or the canvas relies on it.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

// One row stands for one file under resources, and all files go through the same checks in
// picture().
class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
};

void TestArtwork::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    // A file that must hold the very same bytes, or empty.
    QTest::addColumn<QString>("twin");

    // The path doubles as the row name, so a failing row names its file. The twin is left empty
    // for files that have no counterpart.
    auto add = [](const QString &path, int w, int h, bool transparent, const QString &twin = QString()) {
        QTest::newRow(path.toUtf8().constData()) << path << QSize(w, h) << transparent << twin;
    };

    add("form1-background.jpg", 1024, 768, false);
    add("form3-background.jpg", 640, 526, false);
    add("form2-background.jpg", 154, 311, false);
    add("sidebar.gif", 1197, 2999, true);
    add("icon-32.png", 32, 32, true);
    add("icon-48.png", 48, 48, true);
    // The thumbnail has a row of its own below, so replacing either file alone breaks the byte
    // comparison.
    add("template-brick.gif", 60, 23, true, "thumbnails/Image4.gif");

    // One entry yields two rows: the thumbnail and the source file, both of the same size.
    struct Material
    {
        const char *thumbnail;
        const char *file;
        int w;
        int h;
        // Affects the source file only; the thumbnail of a brick is still expected to be
        // transparent.
        bool brick;
    };
    // The file names must match letter for letter: "Кирпич6" has a capital, its companion
    // "кирпич6p" has not, and a case-sensitive file system tells them apart.
    const Material materials[] = {
        {"Image4", "кирпич1", 60, 23, true},
        {"Image9", "кирпич1p", 30, 23, true},
        {"Image6", "кирпич2", 60, 23, true},
        {"Image12", "кирпич2p", 30, 23, true},
        {"Image5", "кирпич3", 60, 23, true},
        {"Image13", "кирпич3p", 30, 23, true},
        {"Image7", "кирпич4", 60, 23, true},
        {"Image14", "кирпич4p", 30, 23, true},
        {"Image8", "Кирпич6", 60, 23, true},
        {"Image15", "кирпич6p", 30, 23, true},
        {"Image16", "door2", 45, 95, false},
        {"Image2", "окно1", 45, 60, false},
        {"Image10", "отлив2", 58, 60, false},
        {"Image17", "отлив3", 74, 60, false},
        {"Image11", "отлив1", 58, 60, false},
        {"Image1", "Дерево", 94, 106, false},
        {"Image18", "Кустарник", 49, 66, false},
        {"Image20", "Тюльпан", 19, 35, false},
        {"Image3", "роза", 29, 60, false},
    };
    // Image4 gives a transparent thumbnail and an opaque source, Image16 is transparent in both,
    // and the window, Image2, is opaque in both.
    for (const Material &m : materials) {
        const QString thumbnail = QString::fromUtf8(m.thumbnail);
        const bool window = thumbnail == QLatin1String("Image2");
        add("thumbnails/" + thumbnail + ".gif", m.w, m.h, !window);
        // The canvas paints brick files by the thousand: they carry no transparent colour.
        add("source/" + QString::fromUtf8(m.file) + ".gif", m.w, m.h, !window && !m.brick);
    }
}

void TestArtwork::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    QFETCH(QString, twin);

    const QString file = QStringLiteral(TELVORA_SOURCE_DIR "/resources/") + path;
    // Checked before decoding, so that a missing file is reported by its path and not by a decoder
    // message.
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QImageReader reader(file);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    // Asks whether the decoded image can carry transparency; no single pixel is examined.
    QCOMPARE(image.hasAlphaChannel(), transparent);
    // A GIF with more than one frame would be an animation, of which read() above takes just the
    // first.
    if (path.endsWith(QLatin1String(".gif")))
        QCOMPARE(reader.imageCount(), 1);
    // The JPEG has to decode to one 8-bit grey channel; the same picture saved in colour would
    // fail here.
    if (path == QLatin1String("form2-background.jpg"))
        QCOMPARE(image.format(), QImage::Format_Grayscale8);

    if (!twin.isEmpty()) {
        QFile a(file);
        QFile b(QStringLiteral(TELVORA_SOURCE_DIR "/resources/") + twin);
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
    }
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"
