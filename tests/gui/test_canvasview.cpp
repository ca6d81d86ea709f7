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
#include <limits>
#include <memory>
#include <random>

using StoreAction = std::function<void(TileStore &)>;
Q_DECLARE_METATYPE(StoreAction)

namespace {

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
        QImage image(viewSize, QImage::Format_RGB32);
        image.fill(QColor(0, 192, 0));
        QPainter painter(&image);
        painter.drawImage(0, 0, solid(QSize(500, 400), QColor(90, 140, 230)));
        for (const int key : store.stack()) {
            if (key >= 0) {
                const TileStore::Tile &tile = store.element(key);
                const QPointF at(std::round(tile.left / 15.0), std::round(tile.top / 15.0));
                // Far beyond the picture's edges there is nothing to draw.
                const bool near = std::abs(at.x()) < 1e6 && std::abs(at.y()) < 1e6;
                if (tile.visible && !tile.picture.isNull() && near)
                    painter.drawImage(at, tile.picture);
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

    TileStore store;

private:
    std::unique_ptr<CanvasView> m_view;
};

// Where two pictures differ first, for the failure message.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual == expected)
        return {};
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
    return {};
}

} // namespace

class TestCanvasView : public QObject
{
    Q_OBJECT
private slots:
    void repaintsWhatTheStoreAnnounces_data();
    void repaintsWhatTheStoreAnnounces();
    void farPlacesShowNothing_data();
    void farPlacesShowNothing();
    void nearPlacesAreExact_data();
    void nearPlacesAreExact();
    void randomScenesMatchPlainPaint_data();
    void randomScenesMatchPlainPaint();
};

void TestCanvasView::repaintsWhatTheStoreAnnounces_data()
{
    QTest::addColumn<StoreAction>("action");
    // Before each row: tiles 1..4 shown and overlapping around 1500..3000,
    // 1500..2200 twips, tile 5 hidden, and the view drawn once.
    QTest::newRow("move") << StoreAction([](TileStore &s) { s.setPosition(2, 6000, 3000); });
    QTest::newRow("move under others") << StoreAction([](TileStore &s) { s.setPosition(4, 1600, 1600); });
    QTest::newRow("hide") << StoreAction([](TileStore &s) { s.setVisible(3, false); });
    QTest::newRow("show") << StoreAction([](TileStore &s) { s.setVisible(5, true); });
    QTest::newRow("smaller picture") << StoreAction(
        [](TileStore &s) { s.setPicture(1, solid(QSize(20, 10), Qt::yellow)); });
    QTest::newRow("transparent picture")
        << StoreAction([](TileStore &s) { s.setPicture(4, holed(QSize(60, 60), Qt::magenta)); });
    QTest::newRow("no picture") << StoreAction([](TileStore &s) { s.setPicture(2, QImage()); });
    QTest::newRow("template without picture") << StoreAction([](TileStore &s) { s.setPicture(0, QImage()); });
    QTest::newRow("to the front") << StoreAction([](TileStore &s) { s.bringToFront(1); });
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
        store.setPicture(
            0, i == 3 ? holed(QSize(60, 40), colors[i - 1]) : solid(QSize(60, 23), colors[i - 1]));
        store.addTile();
        store.setPosition(i, 1500 + i * 300, 1500 + i * 150);
        store.setVisible(i, i != 5);
    }
    scene.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.view()));
    QImage before = scene.shown();
    QCOMPARE(firstDifference(before, scene.plainPaint()), QString());

    action(store);
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
}

void TestCanvasView::farPlacesShowNothing_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    const float inf = std::numeric_limits<float>::infinity();
    // 2^31 pixels and more, where int pixel places overflow or wrap to 0.
    QTest::newRow("2^31 px right") << 32212252672.0f << 300.0f;
    QTest::newRow("2^32 px right") << 64424509440.0f << 300.0f;
    QTest::newRow("2^32 px left") << -64424509440.0f << 300.0f;
    QTest::newRow("2^32 px down") << 300.0f << 64424509440.0f;
    QTest::newRow("both far") << 64424509440.0f << -64424509440.0f;
    QTest::newRow("largest") << std::numeric_limits<float>::max() << std::numeric_limits<float>::max();
    QTest::newRow("most negative") << -std::numeric_limits<float>::max() << 0.0f;
    QTest::newRow("2^24 px") << 251658240.0f << 0.0f;
    QTest::newRow("a million px") << 15e6f << 15e6f;
    QTest::newRow("infinite") << inf << -inf;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
}

void TestCanvasView::farPlacesShowNothing()
{
    QFETCH(float, left);
    QFETCH(float, top);
    // A wide picture, so that its right edge passes 2^31 pixels too.
    const QImage wide = solid(QSize(200, 23), Qt::blue);
    Scene empty;
    empty.store.setPicture(0, wide);
    const QImage nothing = empty.plainPaint();

    Scene scene;
    TileStore &store = scene.store;
    store.setPicture(0, wide);
    store.addTile();
    store.setVisible(1, true);
    store.setPosition(1, 1500, 1500);
    scene.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.view()));
    scene.shown();

    // Moved far away, back near, and far again: drawn only when near.
    store.setPosition(1, left, top);
    QCOMPARE(firstDifference(scene.shown(), nothing), QString());
    store.setPosition(1, 3000, 3000);
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
    store.setPosition(1, left, top);
    store.bringToFront(1);
    QCOMPARE(firstDifference(scene.shown(), nothing), QString());
    QCOMPARE(store.element(1).left, left); // kept as it was given, for the save
    for (int y = 0; y < viewSize.height(); y += 4) {
        for (int x = 0; x < viewSize.width(); x += 4)
            QVERIFY(scene.view().itemAt(QPointF(x, y)) != 1);
    }
}

void TestCanvasView::nearPlacesAreExact_data()
{
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::newRow("inside") << 4500.0f << 3000.0f;
    QTest::newRow("top-left corner") << 0.0f << 0.0f;
    QTest::newRow("partly off the left") << -600.0f << 3000.0f;
    QTest::newRow("partly off the top") << 4500.0f << -150.0f;
    QTest::newRow("one pixel in, bottom right") << 9585.0f << 7185.0f; // px 639, 479
    QTest::newRow("just off the right") << 9600.0f << 3000.0f;
    QTest::newRow("trashed") << -10000.0f << 9800.0f;
}

void TestCanvasView::nearPlacesAreExact()
{
    QFETCH(float, left);
    QFETCH(float, top);
    Scene scene;
    TileStore &store = scene.store;
    store.setPicture(0, solid(QSize(60, 23), Qt::blue));
    store.addTile();
    store.setVisible(1, true);
    store.setPosition(1, 64424509440.0f, 0); // from far away
    scene.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.view()));
    scene.shown();

    store.setPosition(1, left, top);
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
    // Hit exactly where drawn: its corner pixels, and not one pixel beyond them.
    const QRect drawn(QPoint(int(left / 15), int(top / 15)), QSize(60, 23));
    const QRect view(QPoint(0, 0), viewSize);
    const QList<QPoint> inside = {drawn.topLeft(), drawn.bottomRight(), drawn.topRight(), drawn.bottomLeft()};
    for (const QPoint &p : inside) {
        if (view.contains(p))
            QCOMPARE(scene.view().itemAt(p), 1);
    }
    const QList<QPoint> outside = {drawn.topLeft() - QPoint(1, 0), drawn.topLeft() - QPoint(0, 1),
        drawn.bottomRight() + QPoint(1, 0), drawn.bottomRight() + QPoint(0, 1)};
    for (const QPoint &p : outside) {
        if (view.contains(p))
            QVERIFY(scene.view().itemAt(p) != 1);
    }
}

void TestCanvasView::randomScenesMatchPlainPaint_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("tiles");
    QTest::addColumn<int>("spread"); // twips around the view that places fall in
    QTest::newRow("few, scattered") << 1u << 40 << 12000;
    QTest::newRow("many, piled up") << 2u << 600 << 3000;
    QTest::newRow("many, spread wide") << 3u << 400 << 20000;
    QTest::newRow("another seed") << 4u << 200 << 8000;
    QTest::newRow("and another") << 5u << 300 << 5000;
}

void TestCanvasView::randomScenesMatchPlainPaint()
{
    QFETCH(quint32, seed);
    QFETCH(int, tiles);
    QFETCH(int, spread);
    std::mt19937 random(seed);
    auto below = [&random](int n) { return int(random() % quint32(n)); };
    const QList<QImage> pictures = {solid(QSize(60, 23), Qt::red), solid(QSize(30, 23), Qt::darkRed),
        holed(QSize(29, 60), Qt::magenta), holed(QSize(94, 106), Qt::darkGreen),
        solid(QSize(45, 95), Qt::gray), holed(QSize(8, 8), Qt::yellow), QImage()};
    const float farAway = 64424509440.0f;
    // Mostly whole pixels, as drops give, now and then anywhere in between.
    auto place = [&](int extent) {
        const int twips = below(extent + 2 * spread) - spread;
        return float(below(4) == 0 ? twips : twips / 15 * 15);
    };
    auto randomPicture = [&] { return pictures[below(int(pictures.size()))]; };

    Scene scene;
    TileStore &store = scene.store;
    const int width = viewSize.width() * 15;
    const int height = viewSize.height() * 15;
    for (int i = 1; i <= tiles; ++i) {
        store.setPicture(0, randomPicture());
        store.addTile();
        store.setPosition(i, place(width), place(height));
        store.setVisible(i, below(5) != 0);
    }
    store.setPicture(0, pictures[0]);
    scene.view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&scene.view()));
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());

    // Changes in bursts of one to a dozen, the view compared after each burst.
    for (int burst = 0; burst < 60; ++burst) {
        const int changes = 1 + below(12);
        std::unique_ptr<TileStore::Hold> hold;
        if (below(10) == 0)
            hold = std::make_unique<TileStore::Hold>(store);
        for (int c = 0; c < changes; ++c) {
            const int index = below(store.tileCount() + 1); // the template too
            switch (below(9)) {
            case 0:
            case 1:
                store.setPosition(index, place(width), place(height));
                break;
            case 2:
                store.setPosition(index, below(2) ? farAway : -farAway, place(height));
                break;
            case 3:
                store.setVisible(index, !store.element(index).visible);
                break;
            case 4:
                store.setPicture(index, randomPicture());
                break;
            case 5:
            case 6:
                store.bringToFront(index);
                break;
            case 7:
                store.bringToFront(below(2) ? Scene::keySidebar : Scene::keyLabel);
                break;
            default:
                if (store.canAddTile()) {
                    const int added = store.addTile();
                    store.setPosition(added, place(width), place(height));
                    store.setVisible(added, true);
                    store.bringToFront(added);
                }
                break;
            }
        }
        hold.reset();
        QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
    }
    store.clear();
    QCOMPARE(firstDifference(scene.shown(), scene.plainPaint()), QString());
}

QTEST_MAIN(TestCanvasView)
#include "test_canvasview.moc"
