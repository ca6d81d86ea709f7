// The tile store: elements as copies of the template, clearing, the z-order
// history and its limit, the stacking order.
#include "canvas/tilestore.h"

#include <QTest>

// Each slot builds its own TileStore, so the cases share no state and can run alone or in any
// order.
class TestTileStore : public QObject
{
    Q_OBJECT
private slots:
    void addedTileCopiesTemplateHidden();
    void clearingRemovesEveryTile();
    void historyHoldsAThousand();
    // Qt Test pairs this slot with fullHistoryCompacts by the _data suffix and runs that test once
    // per row, so the two names must change together.
    void fullHistoryCompacts_data();
    void fullHistoryCompacts();
    void stackingOrder();
};

namespace {
// Copies the recorded order out through the public accessors, oldest entry first. Entries count
// from 1, so the loop runs up to and including orderCount(); an empty history gives an empty list.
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
    TileStore::setPicture(store.templateTile(), brick);
    store.templateTile().tag = QStringLiteral("source\\кирпич1.gif");
    store.templateTile().left = 960;

    QCOMPARE(store.addTile(), 1);
    const TileStore::Tile &tile = store.element(1);
    QCOMPARE(tile.tag, QStringLiteral("source\\кирпич1.gif"));
    // Sizes are stored at 15 units to the pixel: 60 × 15 = 900 and 23 × 15 = 345.
    QCOMPARE(QSizeF(tile.width, tile.height), QSizeF(900, 345));
    QCOMPARE(tile.left, 960.0f);
    QVERIFY(!tile.visible);
    QVERIFY(store.templateTile().visible);

    // A later change of the template does not reach the tile.
    store.templateTile().tag = QStringLiteral("source\\роза.gif");
    QCOMPARE(store.element(1).tag, QStringLiteral("source\\кирпич1.gif"));
    QCOMPARE(store.tileCount(), 1);
}

void TestTileStore::clearingRemovesEveryTile()
{
    TileStore store;
    // A stack item that is not a tile, to show below that clearing leaves it in place.
    store.addStackItem(-1);
    store.clear(); // fresh: nothing to destroy
    QCOMPARE(store.tileCount(), 0);
    for (int i = 0; i < 5; ++i) {
        store.addTile();
        store.recordStackingChange(qint16(store.tileCount()));
    }
    store.clear();
    QCOMPARE(store.tileCount(), 0);
    QCOMPARE(store.orderCount(), 0);
    QVERIFY(store.exists(0));
    QVERIFY(!store.exists(1));
    // The template and the -1 item keep their places; only the keys of the five tiles are gone.
    QCOMPARE(store.stack(), (std::vector<int> {0, -1}));
    // Numbering starts again at 1 after a clear.
    QCOMPARE(store.addTile(), 1);
    store.recordStackingChange(1);
    QCOMPARE(history(store), QList<qint16> {1});
}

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
    // With distinct = 3 this records 1, 2, 3, 1, ... and entry 1000 is 999 % 3 + 1 = 1.
    for (int k = 1; k <= 1000; ++k)
        store.recordStackingChange(qint16((k - 1) % distinct + 1));
    // Entry 1001 is the one that overflows the history.
    store.recordStackingChange(7);
    QCOMPARE(store.orderCount(), count);
    const QList<qint16> entries = history(store);
    // Compares only the end of the history; for three tiles the tail has four entries, which is
    // all of it.
    QCOMPARE(entries.mid(entries.size() - tail.size()), tail);
    // Entry 1 was dropped, while the earlier 7 stays beside the new one: 1000 - 1 + 1 = 1000.
    if (distinct == 1000)
        QCOMPARE(entries.first(), qint16(2));
}

void TestTileStore::stackingOrder()
{
    TileStore store; // the template, key 0
    store.addStackItem(-1);
    // The back of the vector is the front of the picture: {0, -1} becomes {-1, 0}.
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

QTEST_MAIN(TestTileStore)
#include "test_tilestore.moc"
