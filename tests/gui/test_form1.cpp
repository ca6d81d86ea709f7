// The main window driven by real mouse events: drops onto the canvas, onto
// tiles and into the trash, the grab offset, clearing.
#include "canvas/form1.h"
#include "guitest.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Pixels of the canvas; 15 twips each.
constexpr QPoint templateAt(64 + 20, 296 + 10); // 20, 10 px into the template tile: grab 300, 150
// The drop point less the grab of 300, 150 gives a top left of 5700, 4350 with snapping off.
constexpr QPoint bare(400, 300); // 6000, 4500 twips, nothing there
} // namespace

// Qt Test runs each private slot as a test, except init(), cleanup() and the _data() slots, which
// supply rows to the test of the same name. init() and cleanup() surround every row, so no test
// sees tiles, history or messages left by another.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadSetsDefaults();
    void tabOrder();
    void templateDropOntoCanvas_data();
    void templateDropOntoCanvas();
    void movingTileKeepsIndex();
    void grabOffsetFollowsElementsOnly_data();
    void grabOffsetFollowsElementsOnly();
    void dropsOnOtherControlsChangeNothing_data();
    void dropsOnOtherControlsChangeNothing();
    void clearing();
    void newTileTakesTemplateSizeAtThatMoment();
    void dropOntoTileWorkedExample_data();
    void dropOntoTileWorkedExample();
    void tileDroppedOntoTemplate_data();
    void tileDroppedOntoTemplate();
    void tileNudgedOntoItself_data();
    void tileNudgedOntoItself();
    void clickOnTemplateAddsTileOverIt();
    void trashDrop_data();
    void trashDrop();
    void trashThroughRealEvents();
    void trashIgnoresButtonAndEmptyPictures();
    void fullHistoryKeepsStacking();
    void fullCanvasRefusesTile();

private:
    Form1 &form() { return *m_form; }
    TileStore &store() { return m_form->store(); }
    QWidget *canvas() { return m_form->canvas(); }
    QList<qint16> history();
    // Adds a tile at a given place with a real drag of the template, snapping off.
    int placeTile(QPoint at);

    // Declared in the order init() builds them. Members are destroyed in reverse, so the window
    // goes before the messages and the folder even if cleanup() is not reached.
    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
    std::unique_ptr<Form1> m_form;
};

// Runs before every test and every data row. The folder and the message catcher come first so that
// they are in place while the window is built and loaded.
void TestForm1::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    m_form = std::make_unique<Form1>();
    m_form->Form_Load();
    m_form->show();
    // Later tests send mouse events to this window, so it has to be on screen before they start. A
    // failure here makes Qt Test skip the test body.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

// Tears down in the reverse order of init(), so the folder and the message catcher outlast the
// window.
void TestForm1::cleanup()
{
    m_form.reset();
    m_messages.reset();
    m_folder.reset();
}

// Copies the order entries out, oldest first, so that a test can compare the whole list at once.
// Entries are numbered from 1, hence the loop bounds.
QList<qint16> TestForm1::history()
{
    QList<qint16> entries;
    for (int k = 1; k <= store().orderCount(); ++k)
        entries.append(store().orderEntry(k));
    return entries;
}

// The tile lands at the drop point less the template's grab: 400, 300 px is 6000, 4500 twips and
// gives 5700, 4350. The returned count is also the new tile's index, as tiles count from 1. The
// template must be uncovered at templateAt, or the drag picks up what lies over it.
int TestForm1::placeTile(QPoint at)
{
    form().check1()->setChecked(false);
    guitest::drag(canvas(), templateAt, at);
    // Snapping is left on whatever it was before, so a test that wants it off must untick the box
    // after calling this, not before.
    form().check1()->setChecked(true);
    return store().tileCount();
}

void TestForm1::loadSetsDefaults()
{
    const TileStore::Tile &templ = store().element(0);
    QCOMPARE(templ.tag, QStringLiteral("source\\кирпич1.gif"));
    QVERIFY(!templ.picture.isNull());
    QCOMPARE(templ.width, float(templ.picture.width() * 15));
    // 960, 4440 twips is 64, 296 px, the corner that templateAt is built on. If the template
    // moves, that constant has to move too.
    QCOMPARE(QPointF(templ.left, templ.top), QPointF(960, 4440));
    // The steps fit the 60 x 23 px default picture: 450 twips is half its width of 900, and 345 is
    // its full height of 23 * 15.
    QCOMPARE(form().gridStepX(), qint16(450));
    QCOMPARE(form().gridStepY(), qint16(345));
    QVERIFY(form().text2()->toPlainText().isEmpty());
    QCOMPARE(form().text2()->palette().color(QPalette::Base), QColor(202, 201, 197));
    QVERIFY(form().check1()->isChecked());
    QVERIFY(!form().label3Visible());
    QCOMPARE(store().tileCount(), 0);
    QVERIFY(m_messages->texts.isEmpty());
    QVERIFY(form().isMaximized());
}

void TestForm1::tabOrder()
{
    // Keyboard focus exists only in an active window; without this QApplication::focusWidget()
    // could be null and the key click would have no target.
    form().activateWindow();
    form().command1()->setFocus();
    // Starts from command1 and ends on it again, so the list covers the full circle including the
    // wrap from the last control to the first.
    const QList<QWidget *> order = {form().check1(), form().command2(), form().text2(), form().command1()};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestForm1::templateDropOntoCanvas_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPointF>("expected");
    // Grabbed at 300, 150 and dropped at 6000, 4500.
    QTest::newRow("not ticked") << false << QPointF(5700, 4350);
    // Snapping rounds down to the grid: 5700 / 450 is 12.67, so 12 * 450 = 5400, and 4350 / 345 is
    // 12.6, so 12 * 345 = 4140.
    QTest::newRow("ticked") << true << QPointF(5400, 4140);
}

void TestForm1::templateDropOntoCanvas()
{
    QFETCH(bool, snap);
    QFETCH(QPointF, expected);
    form().check1()->setChecked(snap);
    guitest::drag(canvas(), templateAt, bare);

    QCOMPARE(store().tileCount(), 1);
    const TileStore::Tile &tile = store().element(1);
    QCOMPARE(QPointF(tile.left, tile.top), expected);
    QVERIFY(tile.visible);
    QCOMPARE(tile.tag, store().element(0).tag);
    QCOMPARE(history(), QList<qint16> {1});
    // The back of the stack is the element drawn in front, so a dropped tile must end up there.
    QCOMPARE(store().stack().back(), 1);
    // The template stays where it is.
    QCOMPARE(QPointF(store().element(0).left, store().element(0).top), QPointF(960, 4440));
}

void TestForm1::movingTileKeepsIndex()
{
    placeTile(QPoint(400, 300));
    placeTile(QPoint(600, 300));
    QCOMPARE(store().tileCount(), 2);
    // Tile 1 stands at 5700, 4350 (px 380, 290); grab it 5 px in and drop on bare canvas.
    form().check1()->setChecked(false);
    guitest::drag(canvas(), QPoint(385, 295), QPoint(500, 500));
    QCOMPARE(store().tileCount(), 2);
    // The grab is 5 px, or 75 twips, on both axes, and the drop is at 7500, 7500, which leaves
    // 7425, 7425.
    QCOMPARE(QPointF(store().element(1).left, store().element(1).top), QPointF(7425, 7425));
    // A move appends another entry for the tile and keeps the older one, so an index may occur
    // several times in the history.
    QCOMPARE(history(), (QList<qint16> {1, 2, 1}));
    QCOMPARE(store().stack().back(), 1);
}

void TestForm1::grabOffsetFollowsElementsOnly_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("records");
    QTest::newRow("template") << QPoint(70, 300) << true;
    QTest::newRow("tile") << QPoint(383, 293) << true;
    QTest::newRow("sidebar") << QPoint(30, 600) << false;
    QTest::newRow("label") << QPoint(100, 200) << false;
    QTest::newRow("trash button") << QPoint(100, 680) << false;
    QTest::newRow("note box") << QPoint(100, 560) << false;
    QTest::newRow("bare canvas") << QPoint(700, 700) << false;
}

// Hovering over the template or a tile records where in it the pointer is; hovering over anything
// else must leave the last recorded offset alone. A drag crosses other controls on its way, and
// its drop still needs the offset taken at the grab.
void TestForm1::grabOffsetFollowsElementsOnly()
{
    QFETCH(QPoint, at);
    QFETCH(bool, records);
    placeTile(QPoint(400, 300)); // tile 1 at 5700, 4350: px 380, 290
    // Sets a known offset of 30, 15 first, so that the rows which must not record have a value to
    // be compared with.
    QTest::mouseMove(canvas(), QPoint(66, 297)); // 2, 1 px into the template
    QCOMPARE(QPointF(form().grabX(), form().grabY()), QPointF(30, 15));

    QTest::mouseMove(canvas(), at);
    if (!records) {
        QCOMPARE(QPointF(form().grabX(), form().grabY()), QPointF(30, 15));
        return;
    }
    // The key found under the pointer is also the store index, with 0 for the template. For the
    // tile row, 383, 293 px lies 3, 3 px inside tile 1, so the expected offset is 45, 45.
    const int key = form().canvas()->itemAt(at);
    const TileStore::Tile &tile = store().element(key);
    QCOMPARE(
        QPointF(form().grabX(), form().grabY()), QPointF(at.x() * 15 - tile.left, at.y() * 15 - tile.top));
}

void TestForm1::dropsOnOtherControlsChangeNothing_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("sidebar") << QPoint(30, 600);
    QTest::newRow("label") << QPoint(100, 200);
    QTest::newRow("note box") << QPoint(100, 560);
    QTest::newRow("snap box") << QPoint(100, 615);
    QTest::newRow("clear button") << QPoint(100, 630);
}

void TestForm1::dropsOnOtherControlsChangeNothing()
{
    QFETCH(QPoint, at);
    placeTile(QPoint(400, 300));
    // A copy, not a reference, since a reference would follow any move and make the comparison
    // below pass regardless.
    const TileStore::Tile before = store().element(1);
    // Both kinds of drag are tried on each control: the template could wrongly add a tile, and
    // tile 1 could wrongly move.
    guitest::drag(canvas(), templateAt, at);
    guitest::drag(canvas(), QPoint(385, 295), at);
    QCOMPARE(store().tileCount(), 1);
    QCOMPARE(QPointF(store().element(1).left, store().element(1).top), QPointF(before.left, before.top));
    QCOMPARE(history(), QList<qint16> {1});
}

void TestForm1::clearing()
{
    // A fresh window first.
    form().text2()->setPlainText(QStringLiteral("заметка"));
    QTest::mouseClick(form().command2(), Qt::LeftButton);
    QCOMPARE(store().tileCount(), 0);
    QCOMPARE(store().orderCount(), 0);
    QVERIFY(form().text2()->toPlainText().isEmpty());

    placeTile(QPoint(400, 300));
    placeTile(QPoint(600, 300));
    guitest::drag(canvas(), QPoint(385, 295), QPoint(100, 680)); // tile 1 into the trash
    guitest::drag(canvas(), templateAt, QPoint(100, 690)); // a hidden trashed tile
    // Trashing removes nothing from the count: tile 1 is still one of the three, and dropping the
    // template into the trash added the third.
    QCOMPARE(store().tileCount(), 3);
    form().check1()->setChecked(false);

    QTest::mouseClick(form().command2(), Qt::LeftButton);
    QCOMPARE(store().tileCount(), 0);
    QCOMPARE(store().orderCount(), 0);
    for (int i = 1; i <= 3; ++i)
        QVERIFY(!store().exists(i));
    // Clearing drops the tiles and the history but spares the template at index 0 and the snap
    // setting.
    QCOMPARE(store().element(0).tag, QStringLiteral("source\\кирпич1.gif"));
    QVERIFY(!form().check1()->isChecked());

    QTest::mouseClick(form().command2(), Qt::LeftButton); // twice in a row
    QCOMPARE(store().tileCount(), 0);

    guitest::drag(canvas(), templateAt, bare);
    QCOMPARE(store().tileCount(), 1);
    // Numbering restarts after clearing, so the first new tile is index 1 again.
    QCOMPARE(history(), QList<qint16> {1});
}

void TestForm1::newTileTakesTemplateSizeAtThatMoment()
{
    placeTile(QPoint(400, 300));
    // Half the default width at the same height: 30 * 15 = 450 and 23 * 15 = 345 twips. The grab 6
    // px into the template below still falls inside this narrower picture.
    QImage half(30, 23, QImage::Format_RGB32);
    half.fill(Qt::red);
    form().setTemplatePicture(half);
    QCOMPARE(store().element(0).width, 450.0f);
    // Tile 1 was made before the change and keeps 60 px, or 900 twips, so a tile's size must not
    // be tied to the template's current one.
    QCOMPARE(store().element(1).width, 900.0f);
    guitest::drag(canvas(), QPoint(70, 300), QPoint(700, 300));
    QCOMPARE(store().element(2).width, 450.0f);
    QCOMPARE(store().element(2).height, 345.0f);
}

void TestForm1::dropOntoTileWorkedExample_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPointF>("onTile");
    QTest::addColumn<QPointF>("onCanvas");
    QTest::newRow("off") << false << QPointF(1400, 2365) << QPointF(1400, 2365);
    // On a tile, the grid starts at that tile's corner. The offset 500 - 300, 100 - 150 is 200,
    // -50, which rounds down to 0 and -1 steps: 1200, 2415 - 345 = 2070. On the canvas the grid
    // starts at zero, so 1400 becomes 3 * 450 = 1350 and 2365 becomes 6 * 345 = 2070.
    QTest::newRow("on") << true << QPointF(1200, 2070) << QPointF(1350, 2070);
}

void TestForm1::dropOntoTileWorkedExample()
{
    QFETCH(bool, snap);
    QFETCH(QPointF, onTile);
    QFETCH(QPointF, onCanvas);
    // Target at 1200, 2415, grab 300, 150, drop 500, 100 on the target (1700, 2515 in the window).
    const DragSource templ {DragSource::Kind::Element, 0};
    form().check1()->setChecked(snap);
    // Only creates tile 1; where it lands does not matter because the next line sets its position.
    form().Form_DragDrop(templ, 1500, 2565);
    store().setPosition(1, 1200, 2415); // off the canvas grid on X
    // The handlers are called directly here, with no mouse events, so the grab offset they
    // subtract has to be set by hand.
    form().Image1_MouseMove(1, 0, 0, 300, 150);

    form().Image1_DragDrop(1, templ, 500, 100);
    QCOMPARE(QPointF(store().element(2).left, store().element(2).top), onTile);
    QCOMPARE(store().tileCount(), 2);

    // The same drop with tile 2 as the source moves it instead of adding a tile, and must give the
    // same place.
    form().Image1_DragDrop(1, DragSource {DragSource::Kind::Element, 2}, 500, 100);
    QCOMPARE(QPointF(store().element(2).left, store().element(2).top), onTile);
    QCOMPARE(store().tileCount(), 2);

    form().Form_DragDrop(DragSource {DragSource::Kind::Element, 2}, 1700, 2515);
    QCOMPARE(QPointF(store().element(2).left, store().element(2).top), onCanvas);
    QCOMPARE(history(), (QList<qint16> {1, 2, 2, 2}));
}

void TestForm1::tileDroppedOntoTemplate_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("off") << false << QPointF(1260, 4490);
    // 600 - 300, 200 - 150 is an offset of 300, 50 from the template's corner. Both are less than
    // one step, so with snapping on the tile lands exactly on the template; otherwise they are
    // added to 960, 4440.
    QTest::newRow("on") << true << QPointF(960, 4440);
}

void TestForm1::tileDroppedOntoTemplate()
{
    QFETCH(bool, snap);
    QFETCH(QPointF, expected);
    placeTile(QPoint(600, 300));
    // Grab the tile 20, 10 px in (300, 150 twips), drop it 40, 13.33 px into the template.
    form().check1()->setChecked(snap);
    form().Image1_MouseMove(1, 0, 0, 300, 150);
    form().Image1_DragDrop(0, DragSource {DragSource::Kind::Element, 1}, 600, 200);
    QCOMPARE(QPointF(store().element(1).left, store().element(1).top), expected);
    QCOMPARE(QPointF(store().element(0).left, store().element(0).top), QPointF(960, 4440));
}

void TestForm1::tileNudgedOntoItself_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<QPoint>("grab"); // pixels into the 60 x 23 tile
    QTest::addColumn<QPoint>("move"); // pixels, ending over the tile itself
    // The tile is its own drop target, so the snap steps count from its old corner and the shift
    // is the move rounded down to whole steps.
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("off, right 7") << false << QPoint(10, 11) << QPoint(7, 0) << QPointF(105, 0);
    QTest::newRow("off, up-left") << false << QPoint(10, 11) << QPoint(-3, -4) << QPointF(-45, -60);
    QTest::newRow("on, right 29 stays") << true << QPoint(10, 11) << QPoint(29, 0) << QPointF(0, 0);
    QTest::newRow("on, right 30: a step") << true << QPoint(10, 11) << QPoint(30, 0) << QPointF(450, 0);
    // Rounding down is not symmetric: 1 px left is -15 twips, which is already step -1, while 29
    // px right is 435 twips and still step 0.
    QTest::newRow("on, left 1: a step") << true << QPoint(40, 11) << QPoint(-1, 0) << QPointF(-450, 0);
    QTest::newRow("on, left 30: a step") << true << QPoint(40, 11) << QPoint(-30, 0) << QPointF(-450, 0);
    // -31 px is -465 twips, just past one step of 450, so it rounds down to -2 steps, or -900.
    QTest::newRow("on, left 31: two") << true << QPoint(40, 11) << QPoint(-31, 0) << QPointF(-900, 0);
    QTest::newRow("on, down 22 stays") << true << QPoint(10, 0) << QPoint(0, 22) << QPointF(0, 0);
    QTest::newRow("on, up 1: a step") << true << QPoint(10, 11) << QPoint(0, -1) << QPointF(0, -345);
    QTest::newRow("on, up 11: a step") << true << QPoint(10, 11) << QPoint(0, -11) << QPointF(0, -345);
}

void TestForm1::tileNudgedOntoItself()
{
    QFETCH(bool, snap);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, move);
    QFETCH(QPointF, shift);
    placeTile(QPoint(600, 400)); // 8700, 5850: px 580, 390
    const QPointF before(store().element(1).left, store().element(1).top);
    form().check1()->setChecked(snap);
    const QPoint press = QPoint(580, 390) + grab;
    guitest::drag(canvas(), press, press + move);
    QCOMPARE(QPointF(store().element(1).left, store().element(1).top), before + shift);
    // One entry for placing and one for the nudge, also in the rows where snapping leaves the tile
    // where it was.
    QCOMPARE(history(), (QList<qint16> {1, 1}));
}

void TestForm1::clickOnTemplateAddsTileOverIt()
{
    for (bool snap : {true, false}) {
        // Clears the tile of the previous pass, which would otherwise cover the template and take
        // the click.
        QTest::mouseClick(form().command2(), Qt::LeftButton);
        form().check1()->setChecked(snap);
        guitest::click(canvas(), templateAt);
        QCOMPARE(store().tileCount(), 1);
        const TileStore::Tile &tile = store().element(1);
        // Press and release at the same point cancel the grab offset, so the tile lies exactly
        // over the template with or without snapping.
        QCOMPARE(QPointF(tile.left, tile.top), QPointF(960, 4440));
        QCOMPARE(
            QSizeF(tile.width, tile.height), QSizeF(store().element(0).width, store().element(0).height));
        QVERIFY(tile.visible);
        QCOMPARE(store().stack().back(), 1);

        // The next click there hits the new tile, which only comes to the front again.
        guitest::click(canvas(), templateAt);
        QCOMPARE(store().tileCount(), 1);
        QCOMPARE(QPointF(store().element(1).left, store().element(1).top), QPointF(960, 4440));
        QCOMPARE(history(), (QList<qint16> {1, 1}));
    }
}

void TestForm1::trashDrop_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<float>("x");
    QTest::newRow("tile, ticked") << 1 << true << 0.0f;
    QTest::newRow("tile, not ticked") << 1 << false << 0.0f;
    QTest::newRow("tile, other X") << 1 << true << 1234.0f;
    QTest::newRow("template, ticked") << 0 << true << 0.0f;
    QTest::newRow("template, not ticked") << 0 << false << 700.0f;
}

void TestForm1::trashDrop()
{
    QFETCH(int, source);
    QFETCH(bool, snap);
    QFETCH(float, x);
    placeTile(QPoint(600, 300));
    form().check1()->setChecked(snap);
    // Sets the vertical grab to 100. The trash keeps height: the button's top at 9600, plus the
    // drop at 300, less 100, gives the 9800 expected below.
    form().Image1_MouseMove(0, 0, 0, 0, 100);
    form().Command1_DragDrop(DragSource {DragSource::Kind::Element, source}, x, 300);

    // Dropping the template makes a new tile 2, while dropping tile 1 moves that tile itself.
    const int index = source == 0 ? 2 : 1;
    QCOMPARE(store().tileCount(), source == 0 ? 2 : 1);
    const TileStore::Tile &tile = store().element(index);
    // X is fixed at -10000 whatever the drop's X, and 9800 is not a multiple of 345, so the snap
    // setting has no effect here either.
    QCOMPARE(QPointF(tile.left, tile.top), QPointF(-10000, 9800));
    // A tile that was on the canvas is only moved out of sight and stays visible; one made
    // straight from the template stays hidden.
    QCOMPARE(tile.visible, source != 0);
    QCOMPARE(store().stack().back(), index);
    QCOMPARE(history(), (QList<qint16> {1, qint16(index)}));
    QCOMPARE(QPointF(store().element(0).left, store().element(0).top), QPointF(960, 4440));
}

void TestForm1::trashThroughRealEvents()
{
    placeTile(QPoint(600, 300)); // 8700, 4350: px 580, 290
    // Grabbed 6 px below its top (90 twips), released 20 px below the button's top (640 px).
    guitest::drag(canvas(), QPoint(590, 296), QPoint(150, 660));
    QCOMPARE(QPointF(store().element(1).left, store().element(1).top), QPointF(-10000, 9600 + 300 - 90));
    QVERIFY(store().element(1).visible);

    guitest::drag(canvas(), templateAt, QPoint(120, 650));
    QCOMPARE(store().tileCount(), 2);
    // The template is grabbed 150 twips down and released at 650 px, 10 px or 150 twips below the
    // button's top, so the two cancel out.
    QCOMPARE(QPointF(store().element(2).left, store().element(2).top), QPointF(-10000, 9600 + 150 - 150));
    QVERIFY(!store().element(2).visible);
    QCOMPARE(history(), (QList<qint16> {1, 1, 2}));
}

void TestForm1::trashIgnoresButtonAndEmptyPictures()
{
    placeTile(QPoint(600, 300));
    // A plain click on the trash button is a drop of it onto itself.
    bool clicked = false;
    // The lambda refers to a local variable, which is fine only because cleanup() destroys the
    // button before another test could click it.
    connect(form().command1(), &QPushButton::clicked, this, [&clicked] { clicked = true; });
    guitest::click(form().command1(), QPoint(50, 30));
    // The button dragged onto the canvas, a tile and the template.
    guitest::drag(form().command1(), QPoint(50, 30), QPoint(50, 30) + (QPoint(700, 500) - QPoint(64, 640)));
    guitest::drag(form().command1(), QPoint(50, 30), QPoint(50, 30) + (QPoint(590, 300) - QPoint(64, 640)));
    guitest::drag(form().command1(), QPoint(50, 30), QPoint(50, 30) + (templateAt - QPoint(64, 640)));
    QVERIFY(!clicked);
    QCOMPARE(store().tileCount(), 1);
    QCOMPARE(history(), QList<qint16> {1});

    // A tile without a picture is not trashed.
    store().setPicture(1, QImage());
    form().Command1_DragDrop(DragSource {DragSource::Kind::Element, 1}, 0, 300);
    // The refused drop leaves both the position and the history untouched, so the empty picture
    // must be noticed before anything is written.
    QCOMPARE(store().element(1).left, 8700.0f);
    QCOMPARE(history(), QList<qint16> {1});
}

void TestForm1::fullHistoryKeepsStacking()
{
    placeTile(QPoint(400, 300));
    placeTile(QPoint(600, 300));
    placeTile(QPoint(800, 300));
    // Fill the history with moves of the three tiles.
    for (int k = 4; k <= 1000; ++k)
        form().Form_DragDrop(DragSource {DragSource::Kind::Element, 1 + k % 3}, 6000, 4500);
    QCOMPARE(store().orderCount(), 1000);
    // The three placements and 997 moves make 1000 entries. The last three, for k = 998, 999 and
    // 1000, name tiles 3, 1 and 2.
    QCOMPARE(store().orderEntry(1000), qint16(2));

    // Entry 1001 does not fit, so the history is first cut down to the last entry of each tile, 3,
    // 1, 2, and then takes the new 1.
    form().Form_DragDrop(DragSource {DragSource::Kind::Element, 1}, 6000, 4500);
    // The last naming of each tile, then the new entry: replaying it stacks the same.
    QCOMPARE(history(), (QList<qint16> {3, 1, 2, 1}));
    QCOMPARE(store().stack().back(), 1);
    QCOMPARE(store().tileCount(), 3);
}

void TestForm1::fullCanvasRefusesTile()
{
    // Sets the counter directly, as making that many tiles by dragging would take far too long.
    store().setTileCount(TileStore::maxTiles);
    guitest::drag(canvas(), templateAt, bare);
    QCOMPARE(store().tileCount(), TileStore::maxTiles);
    // The refusal comes before any history entry is made, and the user is told by a single
    // message.
    QCOMPARE(store().orderCount(), 0);
    QCOMPARE(m_messages->texts.size(), 1);
    QVERIFY(m_messages->texts.first().contains(QStringLiteral("32767")));
    // Puts the counter back before cleanup() destroys the window.
    store().setTileCount(0);
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a Q_OBJECT class defined in a .cpp file has its meta-object code compiled in there.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
