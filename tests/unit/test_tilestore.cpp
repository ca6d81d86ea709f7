// The tile store: elements as copies of the template, clearing, the z-order
// history and its limit, the stacking order, what it announces, and the
// indices that name nothing.
#include "canvas/tilestore.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>

using StoreAction = std::function<void(TileStore &)>;
Q_DECLARE_METATYPE(StoreAction)

class TestTileStore : public QObject
{
    Q_OBJECT
private slots:
    void addedTileCopiesTemplateHidden();
    void clearingRemovesEveryTile();
    void historyHoldsAThousand();
    void fullHistoryCompacts_data();
    void fullHistoryCompacts();
    void stackingOrder();
    void announcesChanges_data();
    void announcesChanges();
    void missingIndexIsRefused();
    void matchesPlainModel_data();
    void matchesPlainModel();
};

namespace {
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
    QCOMPARE(QSizeF(tile.width, tile.height), QSizeF(900, 345));
    QCOMPARE(tile.left, 960.0f);
    QVERIFY(!tile.visible);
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
        store.recordStackingChange(qint16(store.tileCount()));
    }
    store.clear();
    QCOMPARE(store.tileCount(), 0);
    QCOMPARE(store.orderCount(), 0);
    QVERIFY(store.exists(0));
    QVERIFY(!store.exists(1));
    QCOMPARE(store.stack(), (std::vector<int> {0, -1}));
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
    for (int k = 1; k <= 1000; ++k)
        store.recordStackingChange(qint16((k - 1) % distinct + 1));
    store.recordStackingChange(7);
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
QString elementLine(int index, TileStore::Change change, const QRectF &before)
{
    QString area = QStringLiteral("-");
    if (!before.isEmpty())
        area = QStringLiteral("%1,%2 %3x%4")
                   .arg(before.x())
                   .arg(before.y())
                   .arg(before.width())
                   .arg(before.height());
    return QStringLiteral("element %1 %2 %3")
        .arg(index)
        .arg(QString::fromLatin1(QMetaEnum::fromType<TileStore::Change>().valueToKey(int(change))))
        .arg(area);
}

// Every announcement of a store as one line of text.
class Announcements
{
public:
    explicit Announcements(TileStore &store)
    {
        QObject::connect(&store, &TileStore::elementChanged, &m_context,
            [this](int index, TileStore::Change change, const QRectF &before) {
                lines.append(elementLine(index, change, before));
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
    QObject m_context;
};

// The store as plain lists, for the model test: a vector of tiles, the
// stacking order as a list that a raise erases from and appends to, and the
// history as a list compacted the simple way.
class PlainStore
{
public:
    PlainStore()
    {
        tiles.resize(1);
        tiles[0].exists = true;
        tiles[0].visible = true;
        stack = {0};
    }

    bool exists(int index) const
    {
        return index >= 0 && index < int(tiles.size()) && tiles[size_t(index)].exists;
    }

    QRectF shown(int index) const
    {
        if (!exists(index))
            return {};
        const TileStore::Tile &t = tiles[size_t(index)];
        return t.visible && !t.picture.isNull() ? QRectF(t.left, t.top, t.width, t.height) : QRectF();
    }

    void announce(const QString &line)
    {
        if (holds > 0)
            changedInHold = true;
        else
            lines.append(line);
    }

    void raise(int key)
    {
        const auto it = std::find(stack.begin(), stack.end(), key);
        if (it != stack.end())
            stack.erase(it);
        stack.push_back(key);
    }

    void createElement(int n)
    {
        if (n < 1 || n > TileStore::maxTiles)
            return;
        const QRectF before = shown(n);
        if (n >= int(tiles.size()))
            tiles.resize(size_t(n) + 1);
        tiles[size_t(n)] = tiles[0];
        tiles[size_t(n)].visible = false;
        raise(n);
        announce(elementLine(n, TileStore::Change::Created, before));
    }

    void setPosition(int index, float left, float top)
    {
        if (!exists(index))
            return;
        const QRectF before = shown(index);
        tiles[size_t(index)].left = left;
        tiles[size_t(index)].top = top;
        announce(elementLine(index, TileStore::Change::Place, before));
    }

    void setVisible(int index, bool visible)
    {
        if (!exists(index) || tiles[size_t(index)].visible == visible)
            return;
        const QRectF before = shown(index);
        tiles[size_t(index)].visible = visible;
        announce(elementLine(index, TileStore::Change::Visibility, before));
    }

    void setPicture(int index, const QImage &picture)
    {
        if (!exists(index))
            return;
        const QRectF before = shown(index);
        TileStore::Tile &t = tiles[size_t(index)];
        t.picture = picture;
        if (!picture.isNull()) {
            t.width = float(picture.width() * 15);
            t.height = float(picture.height() * 15);
        }
        announce(elementLine(index, TileStore::Change::Picture, before));
    }

    void setTag(int index, const QString &tag)
    {
        if (!exists(index) || tiles[size_t(index)].tag == tag)
            return;
        tiles[size_t(index)].tag = tag;
        announce(elementLine(index, TileStore::Change::Tag, shown(index)));
    }

    void bringToFront(int key)
    {
        if (key >= 0 && !exists(key))
            return;
        if (std::find(stack.begin(), stack.end(), key) == stack.end() || stack.back() == key)
            return;
        raise(key);
        announce(QStringLiteral("stacking %1").arg(key));
    }

    void addStackItem(int key)
    {
        stack.push_back(key);
        announce(QStringLiteral("stacking %1").arg(key));
    }

    void clear()
    {
        tiles.resize(1);
        std::erase_if(stack, [](int key) { return key > 0; });
        history.clear();
        tileCount = 0;
        lines.append(QStringLiteral("cleared"));
    }

    void record(qint16 index)
    {
        if (history.size() >= size_t(TileStore::historySize)) {
            std::vector<qint16> kept;
            std::set<qint16> seen;
            for (auto it = history.rbegin(); it != history.rend(); ++it) {
                if (seen.insert(*it).second)
                    kept.push_back(*it);
            }
            std::reverse(kept.begin(), kept.end());
            while (kept.size() >= size_t(TileStore::historySize))
                kept.erase(kept.begin());
            history = kept;
        }
        history.push_back(index);
    }

    void hold() { ++holds; }
    void release()
    {
        if (--holds == 0 && changedInHold) {
            changedInHold = false;
            lines.append(QStringLiteral("reset"));
        }
    }

    std::vector<TileStore::Tile> tiles;
    std::vector<int> stack;
    std::vector<qint16> history;
    int tileCount = 0;
    int holds = 0;
    bool changedInHold = false;
    QStringList lines;
};

bool sameTile(const TileStore::Tile &a, const TileStore::Tile &b)
{
    return a.exists == b.exists && a.left == b.left && a.top == b.top && a.width == b.width
        && a.height == b.height && a.visible == b.visible && a.tag == b.tag
        && a.picture.cacheKey() == b.picture.cacheKey();
}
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
    QTest::newRow("place shown") << StoreAction([](TileStore &s) { s.setPosition(1, 300, 400); })
                                 << QStringList {QStringLiteral("element 1 Place ") + shown};
    QTest::newRow("place hidden") << StoreAction([](TileStore &s) { s.setPosition(2, 300, 400); })
                                  << QStringList {QStringLiteral("element 2 Place -")};
    QTest::newRow("hide, twice") << StoreAction([](TileStore &s) {
        s.setVisible(1, false);
        s.setVisible(1, false);
    }) << QStringList {QStringLiteral("element 1 Visibility ") + shown};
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
    store.setPicture(0, brick);
    store.setPosition(0, 960, 4440);
    store.addStackItem(-1);
    store.addTile();
    store.setPosition(1, 100, 200);
    store.setVisible(1, true);
    store.addTile();

    Announcements announcements(store);
    action(store);
    QCOMPARE(announcements.lines, expected);
}

void TestTileStore::missingIndexIsRefused()
{
    TileStore store;
    store.addTile();
    store.recordStackingChange(1);
    for (int index : {-1, 2, 40000, INT_MAX, INT_MIN}) {
        QVERIFY(!store.exists(index));
        QVERIFY(!store.element(index).exists);
        QVERIFY(store.element(index).picture.isNull());
        QVERIFY(store.shownArea(index).isEmpty());
        store.setPosition(index, 5, 5);
        QCOMPARE(store.element(index).left, 0.0f);
    }
    QCOMPARE(store.tileCount(), 1);
    // Positions of the history outside 1..orderCount read as the template's index.
    QCOMPARE(store.orderEntry(1), qint16(1));
    for (int k : {-1, 0, 2, 1001, 5000})
        QCOMPARE(store.orderEntry(k), qint16(0));
    store.setOrderEntry(5000, 3);
    store.setOrderCount(5000);
    QCOMPARE(store.orderCount(), TileStore::historySize);
    store.setOrderCount(-3);
    QCOMPARE(store.orderCount(), 0);
}

void TestTileStore::matchesPlainModel_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("indices"); // the history names indices 0..this; 0: a new one each time
    QTest::addColumn<int>("clearOneIn"); // operations per clear, on average
    QTest::addColumn<bool>("fills"); // the history overflows at least once
    QTest::addColumn<int>("steps");
    QTest::newRow("few indices, long history") << 1u << 12 << 100000 << true << 5000;
    QTest::newRow("over a thousand indices") << 2u << 1500 << 100000 << true << 4000;
    // Full of different indices, every further entry lets the oldest go.
    QTest::newRow("every entry new") << 5u << 0 << 100000 << true << 2800;
    QTest::newRow("clears now and then") << 3u << 40 << 400 << false << 5000;
    QTest::newRow("another seed") << 4u << 300 << 2000 << false << 5000;
}

void TestTileStore::matchesPlainModel()
{
    QFETCH(quint32, seed);
    QFETCH(int, indices);
    QFETCH(int, clearOneIn);
    QFETCH(bool, fills);
    QFETCH(int, steps);
    std::mt19937 random(seed);
    auto below = [&random](int n) { return int(random() % quint32(n)); };
    QList<QImage> pictures = {QImage()};
    for (const QSize size : {QSize(60, 23), QSize(30, 23), QSize(19, 35)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::red);
        pictures.append(picture);
    }
    const QStringList tags
        = {QString(), QStringLiteral("source\\кирпич1.gif"), QStringLiteral("source\\роза.gif")};

    TileStore store;
    PlainStore plain;
    Announcements announcements(store);
    std::vector<std::unique_ptr<TileStore::Hold>> holds;
    int items = 0;
    int overflows = 0;
    int newEntry = 0;
    for (int step = 0; step < steps; ++step) {
        const int tiles = int(plain.tiles.size());
        const int index = below(tiles + 2) - 1; // now and then one that names nothing
        const float left = float(below(40000) - 10000);
        const float top = float(below(20000));
        const int op = below(100);
        if (below(clearOneIn) == 0) {
            store.clear();
            plain.clear();
        } else if (op < 10) {
            if (store.canAddTile()) {
                QCOMPARE(store.addTile(), ++plain.tileCount);
                plain.createElement(plain.tileCount);
            }
        } else if (op < 12) {
            store.createElement(index); // as the load makes its elements
            plain.createElement(index);
        } else if (op < 25) {
            store.setPosition(index, left, top);
            plain.setPosition(index, left, top);
        } else if (op < 33) {
            const bool visible = below(3) != 0;
            store.setVisible(index, visible);
            plain.setVisible(index, visible);
        } else if (op < 38) {
            const QImage &picture = pictures[below(int(pictures.size()))];
            store.setPicture(index, picture);
            plain.setPicture(index, picture);
        } else if (op < 41) {
            const QString &tag = tags[below(int(tags.size()))];
            store.setTag(index, tag);
            plain.setTag(index, tag);
        } else if (op < 55) {
            const int key = below(8) == 0 ? -1 - below(items + 1) : index;
            store.bringToFront(key);
            plain.bringToFront(key);
        } else if (op < 56) {
            store.addStackItem(-1 - items);
            plain.addStackItem(-1 - items);
            ++items;
        } else if (op < 58) {
            if (holds.empty() || below(2) == 0) {
                holds.push_back(std::make_unique<TileStore::Hold>(store));
                plain.hold();
            } else {
                holds.pop_back();
                plain.release();
            }
        } else {
            const qint16 entry = indices > 0 ? qint16(below(indices + 1)) : qint16(++newEntry % 30000);
            overflows += store.orderCount() == TileStore::historySize;
            store.recordStackingChange(entry);
            plain.record(entry);
        }

        QCOMPARE(announcements.lines, plain.lines);
        QCOMPARE(store.tileCount(), plain.tileCount);
        QCOMPARE(store.exists(index), plain.exists(index));
        if (plain.exists(index))
            QVERIFY(sameTile(store.element(index), plain.tiles[size_t(index)]));
        if (step % 50 != 0)
            continue;
        // Now and then all of it.
        QCOMPARE(store.stack(), plain.stack);
        QCOMPARE(store.orderCount(), int(plain.history.size()));
        for (int k = 1; k <= store.orderCount(); ++k)
            QCOMPARE(store.orderEntry(k), plain.history[size_t(k - 1)]);
        for (int i = -1; i <= std::max(tiles, int(plain.tiles.size())) + 1; ++i) {
            QCOMPARE(store.exists(i), plain.exists(i));
            if (plain.exists(i))
                QVERIFY2(sameTile(store.element(i), plain.tiles[size_t(i)]), qPrintable(QString::number(i)));
        }
    }
    while (!holds.empty()) {
        holds.pop_back();
        plain.release();
    }
    QCOMPARE(announcements.lines, plain.lines);
    QCOMPARE(overflows > 0, fills);
}

QTEST_MAIN(TestTileStore)
#include "test_tilestore.moc"
