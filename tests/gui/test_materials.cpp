// The materials window: each thumbnail makes its material the template's,
// through a real click; opening, reopening and a click on the link while open.
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "guitest.h"
#include "movie/shockwaveflash.h"
#include "warehouse/form3.h"
#include "warehouse/materialtable.h"
#include "warehouse/thumbnail.h"

#include <QFile>
#include <QImageReader>
#include <QTest>

#include <memory>

namespace {
// The press point is 5 px inside the template's corner at 64, 296.
constexpr QPoint templateAt(64 + 5, 296 + 5);
constexpr QPoint materialsLink(100, 200); // "Cклад -->"
} // namespace

class TestMaterials : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAtItsPlace();
    void thumbnailSetsTheMaterial_data();
    void thumbnailSetsTheMaterial();
    void onlyTheWindowHasATooltip();
    void thumbnailsDoNotDrag();
    void missingMaterialChangesNothing();
    void linkWhileOpenAndAfterClose();

private:
    Form1 *form1() { return Forms::form1(); }
    Form3 *form3() { return Forms::form3(); }
    void openMaterials() { QTest::mouseClick(form1()->canvas(), Qt::LeftButton, {}, materialsLink); }

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

// The window is opened through the link on the canvas, as a user would do it, so every test starts
// with it open and exposed. The check that it is not loaded has to come before the click.
void TestMaterials::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
    QVERIFY(!Forms::isForm3Loaded()); // nothing loads it at start-up
    openMaterials();
    QVERIFY(Forms::isForm3Loaded());
    QVERIFY(QTest::qWaitForWindowExposed(form3()));
}

// Windows are unloaded before the recorder and the folder that they may still use.
void TestMaterials::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

void TestMaterials::opensAtItsPlace()
{
    QCOMPARE(form3()->windowTitle(), QStringLiteral("Склад стройматириалов"));
    // The position is that of the frame, title bar included, while the size below is that of the
    // client area.
    QCOMPARE(form3()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QCOMPARE(form3()->size(), QSize(640, 523));
    // The banner overhangs the 640 px window on both sides: it runs from -16 to 665.
    QCOMPARE(form3()->shockwaveFlash1()->geometry(), QRect(-16, 0, 681, 161));
    QCOMPARE(form3()->shockwaveFlash1()->movie(), m_folder->designFolder() + QStringLiteral("/Material.swf"));
    QVERIFY(!(form3()->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(form3()->windowFlags() & Qt::WindowMinimizeButtonHint));
    // Resizing moves nothing.
    form3()->resize(300, 200);
    QCOMPARE(form3()->shockwaveFlash1()->geometry(), QRect(-16, 0, 681, 161));
    QCOMPARE(form3()->thumbnail("Image3")->geometry(), twips::rect(3120, 5400, 435, 900));
}

// Rows are built from the program's own table, so a material added there is tested without a
// change here.
void TestMaterials::thumbnailSetsTheMaterial_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("path");
    for (const Material &material : materialTable)
        QTest::newRow(material.control)
            << QString::fromLatin1(material.control) << QString::fromUtf16(material.path);
}

void TestMaterials::thumbnailSetsTheMaterial()
{
    QFETCH(QString, control);
    QFETCH(QString, path);
    // A tile is placed with the old material first, to show later that the click leaves it alone.
    guitest::drag(form1()->canvas(), templateAt, QPoint(1200, 800));
    QCOMPARE(form1()->store().tileCount(), 1);
    // This is a copy, unlike the reference to the template further down, so it keeps the state
    // from before the click.
    const TileStore::Tile before = form1()->store().element(1);

    Thumbnail *thumbnail = form3()->thumbnail(control.toLatin1().constData());
    QVERIFY(thumbnail);
    // The thumbnail shows its picture unscaled.
    QCOMPARE(thumbnail->geometry().size(), thumbnail->pixmap().size());
    QTest::mouseClick(thumbnail, Qt::LeftButton, {}, QPoint(2, 2));

    const TileStore::Tile &templ = form1()->store().element(0);
    QCOMPARE(templ.tag, path);
    // The expected size is read from the picture file itself, at 15 twips to a pixel: a picture 30
    // px wide makes the template 450 wide.
    const QSize size = QImageReader(App::platformPath(path)).size();
    QCOMPARE(QSizeF(templ.width, templ.height), QSizeF(size.width() * 15, size.height() * 15));
    QVERIFY(m_messages->texts.isEmpty());
    // Placed tiles keep their material; the next one takes the new one.
    QCOMPARE(form1()->store().element(1).tag, before.tag);
    QCOMPARE(form1()->store().element(1).width, before.width);
    // The drop handler is called directly with element 0, the template, as the source, so no mouse
    // path is involved. The new tile gets number 2.
    form1()->Form_DragDrop(DragSource {DragSource::Kind::Element, 0}, 15000, 9000);
    QCOMPARE(form1()->store().element(2).tag, path);
    QCOMPARE(form1()->store().element(2).picture.size(), size);
}

// Every control in the table is checked, so a tooltip that turned up on another thumbnail would
// fail as well.
void TestMaterials::onlyTheWindowHasATooltip()
{
    for (const Material &material : materialTable) {
        const QString tip = form3()->thumbnail(material.control)->toolTip();
        QCOMPARE(tip,
            QLatin1String(material.control) == QLatin1String("Image2") ? QStringLiteral("окно") : QString());
    }
}

void TestMaterials::thumbnailsDoNotDrag()
{
    Thumbnail *rose = form3()->thumbnail("Image3");
    const QRect before = rose->geometry();
    // All three events go to the thumbnail itself, just as Qt keeps sending moves and the release
    // to the widget that took the press. The release is outside its bounds, so it must not count
    // as a click.
    QTest::mousePress(rose, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(rose, QPoint(200, 5));
    QTest::mouseRelease(rose, Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(rose->geometry(), before);
    QCOMPARE(form1()->store().element(0).tag,
        QStringLiteral("source\\кирпич1.gif")); // released elsewhere: no click
    QCOMPARE(form1()->store().tileCount(), 0);
}

void TestMaterials::missingMaterialChangesNothing()
{
    // The picture is removed only after the window has opened, so the thumbnail is already there
    // to be clicked.
    QVERIFY(QFile::remove(m_folder->designFolder() + QStringLiteral("/роза.gif")));
    const QImage picture = form1()->store().element(0).picture;
    QTest::mouseClick(form3()->thumbnail("Image3"), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(m_messages->texts.first().contains(QStringLiteral("source\\роза.gif")));
    // Path and picture must stay together: a failed change replaces neither of them. QImage
    // compares by content, so the saved copy shows that the pixels are the same.
    QCOMPARE(form1()->store().element(0).tag, QStringLiteral("source\\кирпич1.gif"));
    QCOMPARE(form1()->store().element(0).picture, picture);
    QVERIFY(form3()->isVisible());
}

void TestMaterials::linkWhileOpenAndAfterClose()
{
    // The same banner pointer after the second click shows that the window was not built again. It
    // must not be used once the window has closed.
    ShockwaveFlash *banner = form3()->shockwaveFlash1();
    form3()->move(50, 60);
    openMaterials(); // only shown: not loaded again, place kept
    QCOMPARE(form3()->frameGeometry().topLeft(), QPoint(50, 60));
    QCOMPARE(form3()->shockwaveFlash1(), banner);

    form3()->close();
    // Closing leaves the deletion to a posted event. The test function does not return to the
    // event loop here, so those events are delivered by hand; otherwise the window would still
    // count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::isForm3Loaded());
    openMaterials();
    QVERIFY(Forms::isForm3Loaded());
    // A newly loaded window opens at its standard place and does not remember the move to 50, 60.
    QCOMPARE(form3()->frameGeometry().topLeft(), QPoint(twips::toPixels(4000), twips::toPixels(3000)));
    QVERIFY(!form3()->shockwaveFlash1()->movie().isEmpty());
}

QTEST_MAIN(TestMaterials)
#include "test_materials.moc"
