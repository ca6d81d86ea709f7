// A design whose tiles lie far beyond any window, loaded through the Files
// window: they are kept as read and saved back unchanged, nothing of them is
// drawn or hit, and the tiles near the window behave as ever.
#include "app/forms.h"
#include "canvas/form1.h"
#include "designfiles/designcodec.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "guitest.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <limits>
#include <memory>

namespace {

const QString tree = QStringLiteral("source\\Дерево.gif"); // the widest material, 94 px
constexpr QPointF nearPlace(4500, 4500); // px 300, 300

QByteArray designBytes(const QList<QPointF> &places)
{
    designcodec::Design d;
    d.tiles.append({float(nearPlace.x()), float(nearPlace.y()), tree});
    for (const QPointF &p : places)
        d.tiles.append({float(p.x()), float(p.y()), tree});
    for (int i = 1; i <= d.tiles.size(); ++i)
        d.history.append(qint16(i));
    d.note = QStringLiteral("далеко");
    return guitest::designBytes(d);
}

} // namespace

class TestFarPlaces : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void farTilesShowNothingAndSaveUnchanged_data();
    void farTilesShowNothingAndSaveUnchanged();

private:
    Form1 *form1() { return Forms::form1(); }
    Form2 *form2() { return Forms::form2(); }
    void load(const QString &fileName);
    QImage canvasShown() { return form1()->canvas()->grab().toImage(); }

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestFarPlaces::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
    form2()->move(1500, 600); // off the tiles' way
}

void TestFarPlaces::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

void TestFarPlaces::load(const QString &fileName)
{
    guitest::selectEntry(form2()->file1(), fileName);
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
}

void TestFarPlaces::farTilesShowNothingAndSaveUnchanged_data()
{
    QTest::addColumn<QList<QPointF>>("places");
    const double largest = std::numeric_limits<float>::max();
    QTest::newRow("2^31 px right") << QList<QPointF> {{32212252672.0, 3000}, {32212254720.0, 3000}};
    QTest::newRow("2^32 px, drawn at 0 when wrapped") << QList<QPointF> {{64424509440.0, 3000}};
    QTest::newRow("2^32 px left and up") << QList<QPointF> {{-64424509440.0, 3000}, {300, -64424509440.0}};
    QTest::newRow("2^32 px down") << QList<QPointF> {{300, 64424509440.0}};
    QTest::newRow("the largest") << QList<QPointF> {{largest, largest}, {-largest, -largest}};
}

void TestFarPlaces::farTilesShowNothingAndSaveUnchanged()
{
    QFETCH(QList<QPointF>, places);
    m_folder->putDesign(QStringLiteral("near.txt"), designBytes({}));
    const QByteArray bytes = designBytes(places);
    m_folder->putDesign(QStringLiteral("far.txt"), bytes);

    load(QStringLiteral("near.txt"));
    const QImage nearOnly = canvasShown();
    load(QStringLiteral("far.txt"));
    QCOMPARE(m_messages->texts, QStringList());
    QCOMPARE(form1()->store().tileCount(), int(places.size()) + 1);
    for (int i = 0; i < places.size(); ++i) {
        const TileStore::Tile &tile = form1()->store().element(i + 2);
        QCOMPARE(QPointF(tile.left, tile.top), places[i]);
    }
    // Nothing of the far tiles on the canvas, at x = 0 or anywhere, and none hit.
    QVERIFY(canvasShown() == nearOnly);
    CanvasView *canvas = form1()->canvas();
    for (int y = 0; y < canvas->height(); y += 5) {
        for (int x = 0; x < canvas->width(); x += 5)
            QVERIFY(canvas->itemAt(QPointF(x, y)) <= 1);
    }

    // The near tile is still seized and moved where it is drawn.
    form1()->check1()->setChecked(false);
    guitest::drag(canvas, QPoint(301, 301), QPoint(601, 401));
    QCOMPARE(QPointF(form1()->store().element(1).left, form1()->store().element(1).top), QPointF(9000, 6000));

    // Saved back, the far places are written as they were read.
    guitest::drag(canvas, QPoint(601, 401), QPoint(301, 301));
    form2()->text1()->setText(QStringLiteral("again"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QFile saved(m_folder->designFolder() + QStringLiteral("/again.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    designcodec::Design read;
    QString error;
    QVERIFY(designcodec::readDesign(&saved, &read, &error));
    QCOMPARE(read.tiles.size(), places.size() + 1);
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(QPointF(read.tiles[i + 1].left, read.tiles[i + 1].top), places[i]);
    QCOMPARE(read.tiles[0].left, float(nearPlace.x()));
}

QTEST_MAIN(TestFarPlaces)
#include "test_farplaces.moc"
