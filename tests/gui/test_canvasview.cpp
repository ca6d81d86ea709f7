// The canvas view against a plain painter: after any change made through the
// tile store alone, what the cached, occlusion-culled view shows is what
// drawing every shown item back to front gives.
#include "app/twips.h"
#include "canvas/canvasview.h"
#include "canvas/tilestore.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using StoreAction = std::function<void(TileStore &)>;
// Lets a StoreAction travel through a QTest data column, for addColumn and QFETCH.
Q_DECLARE_METATYPE(StoreAction)

namespace {

// Larger than the 500 x 400 background picture, so the plain fill colour shows at the right and
// bottom and is compared too.
constexpr QSize viewSize(640, 480);

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A picture with a transparent border and a transparent hole, as a flower's is.
QImage holed(QSize size, QColor color)
{
    // For 60 x 60 the colour covers 2 to 57 each way and the hole 28 to 31. Clear mode is needed
    // for the hole, since painting transparent in the default mode would leave the colour.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(2, 2), size - QSize(4, 4)), color);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(size.width() / 2 - 2, size.height() / 2 - 2, 4, 4), Qt::transparent);
    return image;
}

// A canvas view over a store of its own, with a sidebar picture behind the
// template tile and a label in front of it, as the main window has.
class Scene
{
public:
    // Negative, because the stack mixes these keys with tile indices, which start at 0; plainPaint
    // tells them apart by sign.
    static constexpr int keySidebar = -1;
    static constexpr int keyLabel = -2;

    Scene()
        : m_view(std::make_unique<CanvasView>(&store))
    {
        m_view->resize(viewSize);
        m_view->setBackground(QColor(0, 192, 0), solid(QSize(500, 400), QColor(90, 140, 230)));
        CanvasView::Item sidebar;
        sidebar.rect = QRect(0, 100, 120, 300);
        sidebar.picture = holed(sidebar.rect.size(), QColor(200, 200, 200));
        m_view->setItem(keySidebar, sidebar);
        CanvasView::Item label;
        label.kind = CanvasView::Item::Kind::Label;
        label.rect = QRect(20, 40, 180, 25);
        label.text = QStringLiteral("Cклад -->");
        label.font.setPixelSize(16);
        label.color = Qt::black;
        m_view->setItem(keyLabel, label);

        // The order of these calls makes the stacking: sidebar, then tile 0, then the label in
        // front. Tile 0 lands at pixel 64, 296 (960 / 15, 4440 / 15), over the sidebar's right
        // part.
        store.addStackItem(keySidebar);
        store.setPosition(0, 960, 4440);
        store.setPicture(0, solid(QSize(60, 23), Qt::red));
        store.bringToFront(0);
        store.addStackItem(keyLabel);
    }

    CanvasView &view() { return *m_view; }

    // What the view puts on screen.
    QImage shown() { return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Every shown item drawn back to front, without cache or culling.
    QImage plainPaint()
    {
        // The reference picture. It reads the same store and items as the view but paints each one
        // in full, so a stale cache or a wrongly culled item shows up as a difference.
        QImage image(viewSize, QImage::Format_RGB32);
        image.fill(QColor(0, 192, 0));
        QPainter painter(&image);
        painter.drawImage(0, 0, solid(QSize(500, 400), QColor(90, 140, 230)));
        for (const int key : store.stack()) {
            if (key >= 0) {
                // Positions are in twips, 15 to a pixel, rounded to whole pixels: 1600 becomes
                // 107, not 106.67. A hidden tile or one without a picture draws nothing.
                const TileStore::Tile &tile = store.element(key);
                if (tile.visible && !tile.picture.isNull())
                    painter.drawImage(
                        QPointF(std::round(tile.left / 15.0), std::round(tile.top / 15.0)), tile.picture);
                continue;
            }
            const CanvasView::Item &item = m_view->item(key);
            if (!item.visible)
                continue;
            if (item.kind == CanvasView::Item::Kind::Picture) {
                painter.drawImage(item.rect.topLeft(), item.picture);
            } else {
                painter.setFont(item.font);
                painter.setPen(item.color);
                painter.drawText(item.rect, int(item.alignment), item.text);
            }
        }
        return image;
    }

    // Declared before m_view, so it exists when the view takes its address and is destroyed after
    // the view.
    TileStore store;

private:
    std::unique_ptr<CanvasView> m_view;
};

// Where two pictures differ first, for the failure message.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    // Must come first: the loop below takes its bounds from `actual` and would read outside a
    // smaller `expected`.
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("first at %1, %2: %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    // An empty string means the pictures are equal, which is why the tests compare the result with
    // QString().
    return {};
}

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT
private slots:
    void repaintsWhatTheStoreAnnounces_data();
    void repaintsWhatTheStoreAnnounces();
};

void TestCanvasView::repaintsWhatTheStoreAnnounces_data()
{
    QTest::addColumn<StoreAction>("action");
    // Before each row: tiles 1..4 shown and overlapping around 1500..3000,
    // 1500..2200 twips, tile 5 hidden, and the view drawn once.
    QTest::newRow("move") << StoreAction([](TileStore &s) { s.setPosition(2, 6000, 3000); });
    // Goes to pixel 107, 107, where its 60-pixel width reaches over tile 1 at 120, 110. Since 1600
    // is no multiple of 15, the row tests rounding as well.
    QTest::newRow("move under others") << StoreAction([](TileStore &s) { s.setPosition(4, 1600, 1600); });
    QTest::newRow("hide") << StoreAction([](TileStore &s) { s.setVisible(3, false); });
    QTest::newRow("show") << StoreAction([](TileStore &s) { s.setVisible(5, true); });
    // The picture shrinks from 60 x 23 to 20 x 10, so the area it gives up must be repainted, not
    // just the new one.
    QTest::newRow("smaller picture") << StoreAction(
        [](TileStore &s) { s.setPicture(1, solid(QSize(20, 10), Qt::yellow)); });
    // Replaces an opaque picture, so what was hidden behind tile 4 must now appear through the
    // border and the hole.
    QTest::newRow("transparent picture")
        << StoreAction([](TileStore &s) { s.setPicture(4, holed(QSize(60, 60), Qt::magenta)); });
    QTest::newRow("no picture") << StoreAction([](TileStore &s) { s.setPicture(2, QImage()); });
    QTest::newRow("template without picture") << StoreAction([](TileStore &s) { s.setPicture(0, QImage()); });
    QTest::newRow("to the front") << StoreAction([](TileStore &s) { s.bringToFront(1); });
    // Tile 1 first moves to pixel 20, 120, inside the sidebar's rectangle, so that raising the
    // sidebar covers it.
    QTest::newRow("sidebar to the front") << StoreAction([](TileStore &s) {
        s.setPosition(1, 300, 1800);
        s.bringToFront(Scene::keySidebar);
    });
    QTest::newRow("added and shown") << StoreAction([](TileStore &s) {
        const int index = s.addTile();
        s.setPosition(index, 1800, 1700);
        s.setVisible(index, true);
    });
    QTest::newRow("clear") << StoreAction([](TileStore &s) { s.clear(); });
    // The hold is destroyed when the lambda returns, before the view is grabbed. Tile 1 ends at
    // pixel 467, 333, across the background picture's right edge at 500.
    QTest::newRow("revealed in a hold") << StoreAction([](TileStore &s) {
        TileStore::Hold hold(s);
        s.setVisible(5, true);
        s.setPosition(1, 7000, 5000);
        s.bringToFront(2);
    });
}

void TestCanvasView::repaintsWhatTheStoreAnnounces()
{
    QFETCH(StoreAction, action);
    Scene scene;
    TileStore &store = scene.store;
    const QList<QColor> colors = {Qt::blue, Qt::cyan, Qt::darkRed, Qt::white, Qt::darkYellow};
    for (int i = 1; i <= 5; ++i) {
        // The picture is set on tile 0 just before addTile, and the loop gives the new tile none
        // directly. Tile 3 gets the one with a hole, so tiles behind it show through.
        store.setPicture(
            0, i == 3 ? holed(QSize(60, 40), colors[i - 1]) : solid(QSize(60, 23), colors[i - 1]));
        store.addTile();
        // Tiles 1 to 4 land at pixels (120, 110), (140, 120), (160, 130) and (180, 140): steps of
        // 20 and 10, smaller than the 60 x 23 pictures, so neighbours overlap.
        store.setPosition(i, 1500 + i * 300, 1500 + i * 150);
        // Tile 5 stays hidden for the rows that reveal it.
        store.setVisible(i, i != 5);
    }
    scene.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.view()));
    QImage before = scene.shown();
    // Compares once before the action: this fills whatever the view caches, and a fault in the
    // starting scene is not blamed on the action.
    QCOMPARE(firstDifference(before, scene.plainPaint()), QString());

    action(store);
    // Nothing here asks the view to update, so it can match only if the store's own announcements
    // reached it.
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
}

QTEST_MAIN(TestCanvasView)
#include "test_canvasview.moc"
