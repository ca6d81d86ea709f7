// The materials window's banner when its movie cannot be drawn: missing,
// damaged or unplayable, the control draws nothing and the window's own
// background picture shows where the banner would be.
#include "app/forms.h"
#include "guitest.h"
#include "movie/shockwaveflash.h"
#include "tests/damagedmovies.h"
#include "warehouse/form3.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestBanner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backgroundShowsThrough_data();
    void backgroundShowsThrough();

private:
    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestBanner::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
}

void TestBanner::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

void TestBanner::backgroundShowsThrough_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a movie") << QByteArray("GIF89a not a movie at all") << true;
    QTest::newRow("cut in half") << damagedmovies::cutShort() << true;
    QTest::newRow("zero stage") << damagedmovies::stage(QSize(0, 0)) << true;
    // Plays at first; its script is found to run without end at the first frame.
    QTest::newRow("script jumping to itself") << damagedmovies::scriptJumpingToItself() << true;
}

void TestBanner::backgroundShowsThrough()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    const QString path = m_folder->designFolder() + QStringLiteral("/Material.swf");
    QFile::remove(path);
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    Form3 *materials = Forms::form3();
    QSignalSpy failed(materials->shockwaveFlash1(), &ShockwaveFlash::movieFailed);
    Forms::showMaterials();
    QVERIFY(QTest::qWaitForWindowExposed(materials));
    QVERIFY(failed.count() > 0 || failed.wait(5000));

    const QImage shown = materials->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background
        = QImage(QStringLiteral(":/form3-background.jpg")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!background.isNull());
    // Points across the banner's band (the top 161 rows), clear of the thumbnails below.
    for (const QPoint at : {QPoint(2, 2), QPoint(320, 20), QPoint(100, 80), QPoint(500, 120),
             QPoint(637, 158), QPoint(320, 159)}) {
        QCOMPARE(shown.pixelColor(at), background.pixelColor(at));
    }
}

QTEST_MAIN(TestBanner)
#include "test_banner.moc"
