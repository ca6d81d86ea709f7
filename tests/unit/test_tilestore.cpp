// The tile store: elements as copies of the template, clearing, the z-order
// history and its limit, the stacking order, what it announces, and the
// indices that name nothing.
#include "canvas/tilestore.h"

#include <QTest>

#include <functional>

using StoreAction = std::function<void(TileStore &)>;
// Registers the callable with Qt's meta-type system so that a data column can hold it:
// announcesChanges_data() stores one action per row, and announcesChanges() fetches and runs it.
Q_DECLARE_METATYPE(StoreAction)

class TestTileStore : public QObject
{
    Q_OBJECT
private slots:
    void addedTileCopiesTemplateHidden();
    void clearingRemovesEveryTile();
    void historyHoldsAThousand();
    // Qt Test does not run a slot ending in _data as a test. It calls it to fill the table, then
    // runs the slot of the same name once per row.
    void fullHistoryCompacts_data();
    void fullHistoryCompacts();
    void stackingOrder();
    void announcesChanges_data();
    void announcesChanges();
    void missingIndexIsRefused();
};

namespace {
// Reads the history oldest first. Positions count from 1 up to and including orderCount();
// position 0 would read as 0 and put a false entry in front.
QList<qint16> history(const TileStore &store)
{
    QList<qint16> entries;
    for (int k = 1; k <= store.orderCount(); ++k)
        entries.append(store.orderEntry(k));
    return entries;
}
} // namespace

void TestTileStore::addedTileCopiesTemplateHidden()
{
    TileStore store;
    QImage brick(60, 23, QImage::Format_RGB32);
    brick.fill(Qt::red);
    store.setPicture(0, brick);
    store.setTag(0, QStringLiteral("source\\кирпич1.gif"));
    store.setPosition(0, 960, 0);

    QCOMPARE(store.addTile(), 1);
    const TileStore::Tile &tile = store.element(1);
    QCOMPARE(tile.tag, QStringLiteral("source\\кирпич1.gif"));
    // The size follows from the picture at 15 store units per pixel: 60 x 15 = 900 and 23 x 15 =
    // 345.
    QCOMPARE(QSizeF(tile.width, tile.height), QSizeF(900, 345));
    QCOMPARE(tile.left, 960.0f);
    QVERIFY(!tile.visible);
    // Visibility is where the copy departs from its template: the template stays visible while the
    // new tile starts hidden.
    QVERIFY(store.templateTile().visible);

    // A later change of the template does not reach the tile.
    store.setTag(0, QStringLiteral("source\\роза.gif"));
    QCOMPARE(store.element(1).tag, QStringLiteral("source\\кирпич1.gif"));
    QCOMPARE(store.tileCount(), 1);
}

void TestTileStore::clearingRemovesEveryTile()
{
    TileStore store;
    store.addStackItem(-1);
    store.clear(); // fresh: nothing to destroy
    QCOMPARE(store.tileCount(), 0);
    for (int i = 0; i < 5; ++i) {
        store.addTile();
        // Tiles are numbered from 1 without gaps, so the count just after addTile() is also the
        // index of the newest tile.
        store.recordStackingChange(qint16(store.tileCount()));
    }
    store.clear();
    QCOMPARE(store.tileCount(), 0);
    QCOMPARE(store.orderCount(), 0);
    QVERIFY(store.exists(0));
    QVERIFY(!store.exists(1));
    // The template and the item added with addStackItem() outlive both calls of clear(); only the
    // keys 1 to 5 leave the stack.
    QCOMPARE(store.stack(), (std::vector<int> {0, -1}));
    // Numbering starts again at 1, and the history below must show nothing of the five entries
    // recorded before clearing.
    QCOMPARE(store.addTile(), 1);
    store.recordStackingChange(1);
    QCOMPARE(history(store), QList<qint16> {1});
}

// Fills the history exactly to its limit: entry 1000 must still fit without compacting or dropping
// entry 1.
void TestTileStore::historyHoldsAThousand()
{
    TileStore store;
    for (int k = 1; k <= 1000; ++k)
        store.recordStackingChange(qint16(k));
    QCOMPARE(store.orderCount(), 1000);
    QCOMPARE(store.orderEntry(1000), qint16(1000));
    QCOMPARE(store.orderEntry(1), qint16(1));
}

void TestTileStore::fullHistoryCompacts_data()
{
    QTest::addColumn<int>("distinct"); // the history cycles through this many indices
    QTest::addColumn<QList<qint16>>("tail");
    QTest::addColumn<int>("count");
    // 1000 entries over three tiles: the last namings 2, 3, 1 (entries 998..1000), then 7.
    QTest::newRow("three tiles") << 3 << QList<qint16> {2, 3, 1, 7} << 4;
    // 1000 different tiles: nothing to compact, so the oldest one goes.
    QTest::newRow("all different") << 1000 << QList<qint16> {999, 1000, 7} << 1000;
}

void TestTileStore::fullHistoryCompacts()
{
    QFETCH(int, distinct);
    QFETCH(QList<qint16>, tail);
    QFETCH(int, count);
    TileStore store;
    for (int k = 1; k <= 1000; ++k)
        store.recordStackingChange(qint16((k - 1) % distinct + 1));
    // This is entry 1001, the first that finds the history full.
    store.recordStackingChange(7);
    // Checked before the tail, because a failed QCOMPARE leaves the function and so the
    // subtraction below cannot go negative on a history that is too short.
    QCOMPARE(store.orderCount(), count);
    const QList<qint16> entries = history(store);
    QCOMPARE(entries.mid(entries.size() - tail.size()), tail);
    if (distinct == 1000)
        QCOMPARE(entries.first(), qint16(2));
}

void TestTileStore::stackingOrder()
{
    TileStore store; // the template, key 0
    store.addStackItem(-1);
    // A new item enters at the front, giving 0, -1. This call turns that into -1, 0, so the
    // expected lists read from back to front.
    store.bringToFront(0);
    store.addTile();
    store.addTile();
    QCOMPARE(store.stack(), (std::vector<int> {-1, 0, 1, 2}));
    store.bringToFront(1);
    QCOMPARE(store.stack(), (std::vector<int> {-1, 0, 2, 1}));
    store.bringToFront(0);
    QCOMPARE(store.stack(), (std::vector<int> {-1, 2, 1, 0}));
    store.bringToFront(99); // names no element: nothing moves
    QCOMPARE(store.stack(), (std::vector<int> {-1, 2, 1, 0}));
}

namespace {
// Every announcement of a store as one line of text.
class Announcements
{
public:
    explicit Announcements(TileStore &store)
    {
        // Passing m_context ties the connection to this object's lifetime, since the lambda
        // captures this. Sender and receiver live in one thread, so each line is appended before
        // the store's call returns.
        QObject::connect(&store, &TileStore::elementChanged, &m_context,
            [this](int index, TileStore::Change change, const QRectF &before) {
                // A dash stands for an empty area, which is what a hidden or newly created element
                // reports.
                QString area = QStringLiteral("-");
                if (!before.isEmpty())
                    area = QStringLiteral("%1,%2 %3x%4")
                               .arg(before.x())
                               .arg(before.y())
                               .arg(before.width())
                               .arg(before.height());
                lines.append(QStringLiteral("element %1 %2 %3")
                                 .arg(index)
                                 .arg(QString::fromLatin1(
                                     QMetaEnum::fromType<TileStore::Change>().valueToKey(int(change))))
                                 .arg(area));
            });
        QObject::connect(&store, &TileStore::stackingChanged, &m_context,
            [this](int key) { lines.append(QStringLiteral("stacking %1").arg(key)); });
        QObject::connect(
            &store, &TileStore::cleared, &m_context, [this] { lines.append(QStringLiteral("cleared")); });
        QObject::connect(
            &store, &TileStore::reset, &m_context, [this] { lines.append(QStringLiteral("reset")); });
    }
    QStringList lines;

private:
    // Declared after lines and therefore destroyed first, which cuts the connections while lines
    // still exists.
    QObject m_context;
};
} // namespace

void TestTileStore::announcesChanges_data()
{
    QTest::addColumn<StoreAction>("action");
    QTest::addColumn<QStringList>("expected");
    // Before each row: a 900 x 345 template, tile 1 shown at 100, 200, tile 2
    // hidden in front of it, and a canvas item -1 at the back.
    const QString shown = QStringLiteral("100,200 900x345");
    QTest::newRow("add") << StoreAction([](TileStore &s) { s.addTile(); })
                         << QStringList {QStringLiteral("element 3 Created -")};
    // The reported rectangle is the area covered before the change, not the new place at 300, 400.
    QTest::newRow("place shown") << StoreAction([](TileStore &s) { s.setPosition(1, 300, 400); })
                                 << QStringList {QStringLiteral("element 1 Place ") + shown};
    QTest::newRow("place hidden") << StoreAction([](TileStore &s) { s.setPosition(2, 300, 400); })
                                  << QStringList {QStringLiteral("element 2 Place -")};
    QTest::newRow("hide, twice") << StoreAction([](TileStore &s) {
        s.setVisible(1, false);
        s.setVisible(1, false);
    }) << QStringList {QStringLiteral("element 1 Visibility ") + shown};
    // The tile becomes visible, yet the area is empty because it covered nothing beforehand.
    QTest::newRow("show") << StoreAction([](TileStore &s) { s.setVisible(2, true); })
                          << QStringList {QStringLiteral("element 2 Visibility -")};
    QTest::newRow("picture") << StoreAction([](TileStore &s) { s.setPicture(1, QImage()); })
                             << QStringList {QStringLiteral("element 1 Picture ") + shown};
    QTest::newRow("template picture") << StoreAction([](TileStore &s) { s.setPicture(0, QImage()); })
                                      << QStringList {QStringLiteral("element 0 Picture 960,4440 900x345")};
    QTest::newRow("tag, twice") << StoreAction([](TileStore &s) {
        s.setTag(1, QStringLiteral("source\\роза.gif"));
        s.setTag(1, QStringLiteral("source\\роза.gif"));
    }) << QStringList {QStringLiteral("element 1 Tag ") + shown};
    // From the order 0, -1, 1, 2 the first call moves nothing and stays silent; the other two each
    // announce the key they moved.
    QTest::newRow("to the front") << StoreAction([](TileStore &s) {
        s.bringToFront(2); // already there
        s.bringToFront(1);
        s.bringToFront(-1);
    }) << QStringList {QStringLiteral("stacking 1"), QStringLiteral("stacking -1")};
    QTest::newRow("new canvas item") << StoreAction([](TileStore &s) { s.addStackItem(-2); })
                                     << QStringList {QStringLiteral("stacking -2")};
    QTest::newRow("history") << StoreAction([](TileStore &s) { s.recordStackingChange(1); })
                             << QStringList {};
    QTest::newRow("clear") << StoreAction([](TileStore &s) { s.clear(); })
                           << QStringList {QStringLiteral("cleared")};
    QTest::newRow("missing index") << StoreAction([](TileStore &s) {
        // With two tiles, 3 is the first free index, -5 is a key that was never put on the stack,
        // and 40000 does not fit a qint16.
        for (int index : {3, -5, 40000}) {
            s.setPosition(index, 1, 1);
            s.setVisible(index, true);
            s.setPicture(index, QImage());
            s.setTag(index, QStringLiteral("x"));
            s.bringToFront(index);
        }
        s.createElement(0); // the template is never made anew
        s.createElement(-1);
        s.createElement(TileStore::maxTiles + 1);
    }) << QStringList {};
    // Holds nest: the end of the inner one announces nothing, and the end of the outer one
    // replaces the place, stacking and visibility messages with a single reset.
    QTest::newRow("hold") << StoreAction([](TileStore &s) {
        TileStore::Hold outer(s);
        {
            TileStore::Hold inner(s);
            s.setPosition(1, 300, 400);
            s.bringToFront(1);
        }
        s.setVisible(2, true);
    }) << QStringList {QStringLiteral("reset")};
    QTest::newRow("hold, nothing changed")
        << StoreAction([](TileStore &s) { TileStore::Hold hold(s); }) << QStringList {};
    // Clearing inside a hold is still reported as cleared, with no reset beside it.
    QTest::newRow("clear in a hold") << StoreAction([](TileStore &s) {
        TileStore::Hold hold(s);
        s.clear();
    }) << QStringList {QStringLiteral("cleared")};
}

void TestTileStore::announcesChanges()
{
    QFETCH(StoreAction, action);
    QFETCH(QStringList, expected);
    TileStore store;
    QImage brick(60, 23, QImage::Format_RGB32);
    brick.fill(Qt::red);
    // The picture must be set before the tiles are added, since they copy their 900 x 345 size
    // from the template.
    store.setPicture(0, brick);
    store.setPosition(0, 960, 4440);
    store.addStackItem(-1);
    store.addTile();
    store.setPosition(1, 100, 200);
    store.setVisible(1, true);
    store.addTile();

    // Connected only after the setup, so that the messages of the setup calls do not end up in
    // lines.
    Announcements announcements(store);
    action(store);
    QCOMPARE(announcements.lines, expected);
}

void TestTileStore::missingIndexIsRefused()
{
    TileStore store;
    store.addTile();
    store.recordStackingChange(1);
    // Takes the indices on both sides of the valid range 0..1, one beyond qint16, and the extremes
    // of int, where careless index arithmetic would overflow.
    for (int index : {-1, 2, 40000, INT_MAX, INT_MIN}) {
        QVERIFY(!store.exists(index));
        QVERIFY(!store.element(index).exists);
        QVERIFY(store.element(index).picture.isNull());
        QVERIFY(store.shownArea(index).isEmpty());
        store.setPosition(index, 5, 5);
        // The refused write must not reach the element handed out for a missing index either, or
        // later lookups would see left = 5.
        QCOMPARE(store.element(index).left, 0.0f);
    }
    QCOMPARE(store.tileCount(), 1);
    // Positions of the history outside 1..orderCount read as the template's index.
    QCOMPARE(store.orderEntry(1), qint16(1));
    // Only position 1 is filled: 0 and 2 are its neighbours, while 1001 and 5000 lie beyond the
    // thousand entries the history can hold.
    for (int k : {-1, 0, 2, 1001, 5000})
        QCOMPARE(store.orderEntry(k), qint16(0));
    store.setOrderEntry(5000, 3);
    // The count is clamped at both ends: 5000 becomes historySize, and -3 below becomes 0.
    store.setOrderCount(5000);
    QCOMPARE(store.orderCount(), TileStore::historySize);
    store.setOrderCount(-3);
    QCOMPARE(store.orderCount(), 0);
}

QTEST_MAIN(TestTileStore)
#include "test_tilestore.moc"
