// A drag that outlives its tile: the canvas cleared or a design loaded while
// the mouse button still holds a tile, then the release over the canvas, a
// tile or the trash. Driven through the main window and the Files window.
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

#include <memory>

namespace {

constexpr QPoint templateAt(64 + 20, 296 + 10);

// What a drop could change, to compare before and after.
struct Snapshot
{
    int tileCount = 0;
    QList<qint16> history;
    QList<QPointF> places;
    std::vector<int> stack;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const TileStore &store)
{
    Snapshot s;
    s.tileCount = store.tileCount();
    for (int k = 1; k <= store.orderCount(); ++k)
        s.history.append(store.orderEntry(k));
    for (int i = 1; i <= store.tileCount(); ++i)
        s.places.append(QPointF(store.element(i).left, store.element(i).top));
    s.stack = store.stack();
    return s;
}

char *toString(const Snapshot &s)
{
    QString text = QStringLiteral("%1 tiles, history").arg(s.tileCount);
    for (qint16 entry : s.history)
        text += QStringLiteral(" %1").arg(entry);
    return qstrdup(qPrintable(text));
}

QByteArray twoTileDesign()
{
    designcodec::Design d;
    d.tiles.append({5700, 4350, QStringLiteral("source\\кирпич1.gif")}); // px 380, 290
    d.tiles.append({8700, 4350, QStringLiteral("source\\кирпич1.gif")});
    d.history = {2, 1};
    return guitest::designBytes(d);
}

} // namespace

class TestDrag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dragOutlivesItsTile_data();
    void dragOutlivesItsTile();

private:
    Form1 *form1() { return Forms::form1(); }
    Form2 *form2() { return Forms::form2(); }
    QWidget *canvas() { return form1()->canvas(); }
    void placeTile(QPoint at);

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestDrag::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(form1()));
    form1()->check1()->setChecked(false);
    form2()->move(1500, 600); // off the tiles' way
}

void TestDrag::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

void TestDrag::placeTile(QPoint at)
{
    guitest::drag(canvas(), templateAt, at);
}

void TestDrag::dragOutlivesItsTile_data()
{
    QTest::addColumn<bool>("load"); // else the clear button, by the keyboard
    QTest::addColumn<QPoint>("release");
    QTest::newRow("clear, released on the canvas") << false << QPoint(900, 600);
    QTest::newRow("clear, released where a tile was") << false << QPoint(390, 296);
    QTest::newRow("clear, released on the trash") << false << QPoint(100, 680);
    QTest::newRow("load, released on the canvas") << true << QPoint(900, 600);
    QTest::newRow("load, released on a loaded tile") << true << QPoint(390, 296);
    QTest::newRow("load, released on the trash") << true << QPoint(100, 680);
}

void TestDrag::dragOutlivesItsTile()
{
    QFETCH(bool, load);
    QFETCH(QPoint, release);
    m_folder->putDesign(QStringLiteral("two.txt"), twoTileDesign());
    guitest::selectEntry(form2()->file1(), QStringLiteral("two.txt"));

    placeTile(QPoint(400, 300));
    placeTile(QPoint(600, 300));
    placeTile(QPoint(800, 300)); // tile 3 at px 780, 290
    QCOMPARE(form1()->store().tileCount(), 3);

    // Seize tile 3 and keep the button down while the canvas is emptied.
    const QPoint press(790, 296);
    QTest::mouseMove(canvas(), press);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
    QTest::mouseMove(canvas(), QPoint(700, 450));
    if (load) {
        form2()->command4()->setFocus();
        QTest::keyClick(form2()->command4(), Qt::Key_Space);
        QCOMPARE(form1()->store().tileCount(), 2);
    } else {
        form1()->command2()->setFocus();
        QTest::keyClick(form1()->command2(), Qt::Key_Space);
        QCOMPARE(form1()->store().tileCount(), 0);
    }
    const Snapshot interrupted = snapshot(form1()->store());
    QTest::mouseMove(canvas(), release);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, release);
    // The drag ended with its tile: the release drops nothing.
    QCOMPARE(snapshot(form1()->store()), interrupted);

    // What is saved next loads again, with the history as the canvas made it.
    placeTile(QPoint(1000, 500));
    placeTile(QPoint(1200, 500));
    QList<qint16> expected = interrupted.history;
    expected << qint16(interrupted.tileCount + 1) << qint16(interrupted.tileCount + 2);
    QCOMPARE(snapshot(form1()->store()).history, expected);
    form2()->text1()->setText(QStringLiteral("after"));
    QTest::mouseClick(form2()->command3(), Qt::LeftButton);
    QFile saved(m_folder->designFolder() + QStringLiteral("/after.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    designcodec::Design read;
    QString error;
    QVERIFY2(designcodec::readDesign(&saved, &read, &error), qPrintable(error));
    QCOMPARE(read.history, expected);
    saved.close();

    form2()->file1()->refresh();
    guitest::selectEntry(form2()->file1(), QStringLiteral("after.txt"));
    QTest::mouseClick(form2()->command4(), Qt::LeftButton);
    QCOMPARE(m_messages->texts, QStringList());
    QCOMPARE(form1()->store().tileCount(), interrupted.tileCount + 2);
}

QTEST_MAIN(TestDrag)
#include "test_drag.moc"
