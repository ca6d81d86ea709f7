// Where a dropped tile lands: the offset rule on both axes, and the drop onto a tile.
#include "canvas/placement.h"

#include <QTest>

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void snapsDownToTheGrid_data();
    void snapsDownToTheGrid();
    void onTile_data();
    void onTile();
};

void TestPlacement::snapsDownToTheGrid_data()
{
    QTest::addColumn<float>("difference");
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("snapped");
    const struct
    {
        float d;
        float x;
        float dy;
        float y;
    } rows[] = {
        {0, 0, 0, 0},
        {449, 0, 344, 0},
        {450, 450, 345, 345},
        {899, 450, 689, 345},
        {-1, -450, -1, -345},
        {-450, -450, -345, -345},
        {-451, -900, -346, -690},
        {900, 900, 690, 690},
        {28799, 28350, 16199, 15870},
    };
    for (const auto &row : rows) {
        QTest::addRow("x %g", double(row.d)) << row.d << 450 << row.x;
        QTest::addRow("y %g", double(row.dy)) << row.dy << 345 << row.y;
    }
}

void TestPlacement::snapsDownToTheGrid()
{
    QFETCH(float, difference);
    QFETCH(int, step);
    QFETCH(float, snapped);
    // The same difference from a drop point and a grab offset, snapped and not.
    QCOMPARE(placement::offset(difference + 300, 300, qint16(step), true), snapped);
    QCOMPARE(placement::offset(difference + 300, 300, qint16(step), false), difference);
}

void TestPlacement::onTile_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<float>("target");
    QTest::addColumn<float>("drop");
    QTest::addColumn<float>("grab");
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("expected");
    // A target at 1200, 2415, grabbed at 300, 150, dropped at 500, 100 on it.
    QTest::newRow("x, off") << false << 1200.0f << 500.0f << 300.0f << 450 << 1400.0f;
    QTest::newRow("y, off") << false << 2415.0f << 100.0f << 150.0f << 345 << 2365.0f;
    QTest::newRow("x, on") << true << 1200.0f << 500.0f << 300.0f << 450 << 1200.0f;
    QTest::newRow("y, on") << true << 2415.0f << 100.0f << 150.0f << 345 << 2070.0f;
    // The template at 960, 4440 as the target: grabbed 300, 150, dropped 600, 200.
    QTest::newRow("template x, off") << false << 960.0f << 600.0f << 300.0f << 450 << 1260.0f;
    QTest::newRow("template y, off") << false << 4440.0f << 200.0f << 150.0f << 345 << 4490.0f;
    QTest::newRow("template x, on") << true << 960.0f << 600.0f << 300.0f << 450 << 960.0f;
    QTest::newRow("template y, on") << true << 4440.0f << 200.0f << 150.0f << 345 << 4440.0f;
    // Near the left edge the result goes negative, without a bound.
    QTest::newRow("negative, on") << true << 0.0f << 10.0f << 300.0f << 450 << -450.0f;
    // Unsnapped, the sum is formed left to right in single precision.
    QTest::newRow("fraction, off") << false << 16777216.0f << 1.0f << 1.0f << 450 << 16777215.0f;
}

void TestPlacement::onTile()
{
    QFETCH(bool, snap);
    QFETCH(float, target);
    QFETCH(float, drop);
    QFETCH(float, grab);
    QFETCH(int, step);
    QFETCH(float, expected);
    QCOMPARE(placement::onTile(target, drop, grab, qint16(step), snap), expected);
}

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
