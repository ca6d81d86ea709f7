// How the windows' controls look, read from offscreen grabs: the colour of
// each control's face or background, the raised and the sunken edge of the
// flat graphical buttons, and captions that lie wholly inside their controls.
#include "app/forms.h"
#include "canvas/form1.h"
#include "designfiles/filelistbox.h"
#include "designfiles/form2.h"
#include "guitest.h"
#include "warehouse/form3.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The raised edge of a button, outside in: light and highlight at the top
// and left, dark shadow and shadow at the bottom and right.
const QColor highlight(255, 255, 255);
const QColor light(227, 227, 227);
const QColor shadow(160, 160, 160);
const QColor darkShadow(105, 105, 105);

// Returns the colour without its alpha, so that it compares equal to the opaque colours of the
// tables.
QColor pixel(const QImage &image, QPoint at)
{
    return QColor(image.pixel(at));
}

// The smallest rectangle holding every pixel in which two pictures differ.
QRect differingPixels(const QImage &a, const QImage &b)
{
    // Starts out null, and uniting a null rectangle with another gives the other. Two equal
    // pictures therefore give an empty rectangle, which the tests take as "no caption was drawn".
    // Both pictures must have the same size.
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// A check box counts as a button here. What is neither a button nor a label is taken for a line
// edit without a check, so callers pass only these three kinds.
QString caption(QWidget *control)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return qobject_cast<QLineEdit *>(control)->text();
}

void setCaption(QWidget *control, const QString &text)
{
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else
        qobject_cast<QLineEdit *>(control)->setText(text);
}

// Where a control's caption would be drawn if it had room to spare: the
// control is widened on the side(s) its caption grows to, grabbed with and
// without the caption, and the text pixels are given in the coordinates of
// the control at its own size.
QRect captionExtent(QWidget *control, Qt::Alignment alignment)
{
    constexpr int room = 80;
    // Size and text are both put back before returning, so the caller finds the control as it was.
    const QRect geometry = control->geometry();
    // A centred caption grows to both sides, so the control is widened by 80 px on each and the
    // caption's centre stays put. A left-aligned one grows to the right only.
    const int grownLeft = alignment & Qt::AlignHCenter ? room : 0;
    control->setGeometry(geometry.adjusted(-grownLeft, 0, room, 0));
    const QString text = caption(control);
    const QImage withCaption = control->grab().toImage();
    setCaption(control, QString());
    const QImage without = control->grab().toImage();
    setCaption(control, text);
    control->setGeometry(geometry);
    // Takes the widening on the left out again: in a centred control, text found at x = 90 of the
    // wide grab lies at 90 - 80 = 10. A caption too long for its control shows as a negative left
    // or as a right beyond the width.
    return differingPixels(withCaption, without).translated(-grownLeft, 0);
}

} // namespace

// The data functions run before init() has made the windows for a row, so the tables hold the
// controls' names and not pointers. control() turns a name into the widget once the windows stand.
class TestLooks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backColours_data();
    void backColours();
    void buttonEdges_data();
    void buttonEdges();
    void captionsFit_data();
    void captionsFit();
    void labelCaptionsFit_data();
    void labelCaptionsFit();
    void oneFaceForEveryWindow();

private:
    QWidget *control(const QString &name);

    std::unique_ptr<guitest::ProgramFolder> m_folder;
    std::unique_ptr<guitest::Messages> m_messages;
};

void TestLooks::init()
{
    m_folder = std::make_unique<guitest::ProgramFolder>();
    m_messages = std::make_unique<guitest::Messages>();
    Forms::showMain();
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form1()));
    // Controls of both windows are grabbed, so both have to be on screen and laid out before a
    // test starts.
    QVERIFY(QTest::qWaitForWindowExposed(Forms::form2()));
}

void TestLooks::cleanup()
{
    Forms::unloadAll();
    m_messages.reset();
    m_folder.reset();
}

QWidget *TestLooks::control(const QString &name)
{
    Form1 *form1 = Forms::form1();
    Form2 *form2 = Forms::form2();
    // Built anew at each call, because cleanup() unloads the windows and pointers kept from an
    // earlier row would be stale. A name not listed gives null, which the tests check for.
    const QHash<QString, QWidget *> controls = {
        {QStringLiteral("Form1.Command1"), form1->command1()},
        {QStringLiteral("Form1.Command2"), form1->command2()},
        {QStringLiteral("Form1.Check1"), form1->check1()},
        {QStringLiteral("Form1.Text2"), form1->text2()},
        {QStringLiteral("Form2.Label5"), form2->findChild<QLabel *>()},
        {QStringLiteral("Form2.File1"), form2->file1()},
        {QStringLiteral("Form2.Command4"), form2->command4()},
        {QStringLiteral("Form2.Command5"), form2->command5()},
        {QStringLiteral("Form2.Command3"), form2->command3()},
        {QStringLiteral("Form2.Text1"), form2->text1()},
    };
    return controls.value(name);
}

void TestLooks::backColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<QPointF>>("points"); // fractions of the control's size, away from text and edges
    QTest::addColumn<QColor>("colour");

    const QColor workspace(171, 171, 171);
    // Left and right of a centred caption, at half height, where only the face shows.
    const QList<QPointF> beside = {{0.12, 0.5}, {0.88, 0.5}};
    // The trash button is probed above and below its middle as well, so its face is checked on all
    // four sides.
    QTest::newRow("trash") << "Form1.Command1" << (beside + QList<QPointF> {{0.5, 0.15}, {0.5, 0.85}})
                           << workspace;
    QTest::newRow("clear") << "Form1.Command2" << beside << workspace;
    QTest::newRow("snap box") << "Form1.Check1" << QList<QPointF> {{0.5, 0.06}, {0.99, 0.5}}
                              << QColor(192, 192, 192);
    QTest::newRow("note box") << "Form1.Text2" << QList<QPointF> {{0.2, 0.5}, {0.8, 0.8}}
                              << QColor(202, 201, 197);
    QTest::newRow("list label") << "Form2.Label5" << QList<QPointF> {{0.1, 0.5}, {0.9, 0.5}}
                                << QColor(192, 192, 192);
    QTest::newRow("list") << "Form2.File1" << QList<QPointF> {{0.5, 0.5}, {0.8, 0.8}} << QColor(Qt::white);
    QTest::newRow("load") << "Form2.Command4" << beside << darkShadow;
    QTest::newRow("delete") << "Form2.Command5" << beside << darkShadow;
    QTest::newRow("save") << "Form2.Command3" << beside << darkShadow;
    QTest::newRow("name box") << "Form2.Text1" << QList<QPointF> {{0.9, 0.5}} << QColor(Qt::white);
}

void TestLooks::backColours()
{
    QFETCH(QString, control);
    QFETCH(QList<QPointF>, points);
    QFETCH(QColor, colour);

    // The fetched column is a local variable that hides the member function of the same name,
    // hence the this->.
    QWidget *widget = this->control(control);
    QVERIFY(widget);
    const QImage image = widget->grab().toImage();
    for (const QPointF &point : points) {
        // Scaled by size less one, so that every fraction from 0 to 1 falls on a pixel of the
        // picture: in a width of 101, 0.5 gives x = 50 and 1 would give 100, the last column.
        const QPoint at(int(point.x() * (image.width() - 1)), int(point.y() * (image.height() - 1)));
        QCOMPARE(pixel(image, at), colour);
    }
}

void TestLooks::buttonEdges_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("trash") << "Form1.Command1";
    QTest::newRow("clear") << "Form1.Command2";
    QTest::newRow("load") << "Form2.Command4";
    QTest::newRow("delete") << "Form2.Command5";
    QTest::newRow("save") << "Form2.Command3";
}

// Reads the two outermost pixels in the middle of each side, first at rest, then held down, then
// let go. The lists follow the order top, left, bottom, right, each with the outer pixel before
// the inner one.
void TestLooks::buttonEdges()
{
    QFETCH(QString, control);
    auto *button = qobject_cast<QPushButton *>(this->control(control));
    QVERIFY(button);
    const int w = button->width();
    const int h = button->height();
    // Halfway along each side, outside in.
    auto edges = [w, h](const QImage &image) {
        return QList<QColor> {pixel(image, {w / 2, 0}), pixel(image, {w / 2, 1}), pixel(image, {0, h / 2}),
            pixel(image, {1, h / 2}), pixel(image, {w / 2, h - 1}), pixel(image, {w / 2, h - 2}),
            pixel(image, {w - 1, h / 2}), pixel(image, {w - 2, h / 2})};
    };
    // Grabs the button with and without its text and puts the text back. Edge and face are the
    // same in both grabs, so only the caption differs; this works for the button held down too.
    auto captionAt = [button] {
        const QString text = button->text();
        const QImage withCaption = button->grab().toImage();
        button->setText(QString());
        const QImage without = button->grab().toImage();
        button->setText(text);
        return differingPixels(withCaption, without);
    };

    const QList<QColor> raised = {light, highlight, light, highlight, darkShadow, shadow, darkShadow, shadow};
    QCOMPARE(edges(button->grab().toImage()), raised);
    const QRect up = captionAt();
    QVERIFY(!up.isEmpty());

    // A press with the space bar holds the button down as a press of the mouse does.
    QTest::keyPress(button, Qt::Key_Space);
    QVERIFY(button->isDown());
    // Sunken is not raised with its ends swapped line by line: the top and left get shadow outside
    // and dark shadow inside, the bottom and right highlight outside and light inside.
    const QList<QColor> sunken = {shadow, darkShadow, shadow, darkShadow, highlight, light, highlight, light};
    QCOMPARE(edges(button->grab().toImage()), sunken);
    // Pressing moves the caption one pixel right and one down and must not change its extent.
    QCOMPARE(captionAt(), up.translated(1, 1));
    // Letting the space bar go is a full click, so the button's action runs here as well, and any
    // message it gives goes to m_messages.
    QTest::keyRelease(button, Qt::Key_Space);
    QCOMPARE(edges(button->grab().toImage()), raised);
}

void TestLooks::captionsFit_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QMargins>("edges"); // that the caption must keep clear of

    const int left = Qt::AlignLeft;
    const int centre = Qt::AlignHCenter;
    // As wide as the two lines of the raised edge that buttonEdges() checks, so a caption that
    // passes does not touch them.
    const QMargins buttonEdge(2, 2, 2, 2);
    QTest::newRow("trash") << "Form1.Command1" << centre << buttonEdge;
    QTest::newRow("clear") << "Form1.Command2" << centre << buttonEdge;
    QTest::newRow("snap box") << "Form1.Check1" << left << QMargins(0, 0, 1, 0);
    QTest::newRow("list label") << "Form2.Label5" << centre << QMargins(1, 0, 1, 0);
    QTest::newRow("load") << "Form2.Command4" << centre << buttonEdge;
    QTest::newRow("delete") << "Form2.Command5" << centre << buttonEdge;
    QTest::newRow("save") << "Form2.Command3" << centre << buttonEdge;
    QTest::newRow("name box") << "Form2.Text1" << left << QMargins(2, 2, 2, 2);
}

// Measures the caption with room to spare and then holds the result against the control's real
// size. Measuring at the real size would not do, since text that is cut off leaves no pixels
// outside to find.
void TestLooks::captionsFit()
{
    QFETCH(QString, control);
    QFETCH(int, alignment);
    QFETCH(QMargins, edges);

    QWidget *widget = this->control(control);
    QVERIFY(widget);
    const QRect extent = captionExtent(widget, Qt::Alignment(alignment));
    QVERIFY(!extent.isEmpty());
    // A button 100 px wide with edges of 2 leaves the columns 2 to 97: a caption reaching from 1
    // to 98 fails although it lies inside the button.
    const QRect room = widget->rect().marginsRemoved(edges);
    QVERIFY2(room.contains(extent),
        qPrintable(QStringLiteral("caption at %1..%2 of %3 px")
                       .arg(extent.left())
                       .arg(extent.right())
                       .arg(widget->width())));
}

void TestLooks::labelCaptionsFit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Files link") << Form1::keyLabel1 << "Работа с файлами -->";
    QTest::newRow("materials link") << Form1::keyLabel2 << "Cклад -->";
    // The longest caption the progress label gets: 100% has a digit more than the percentages
    // before it.
    QTest::newRow("progress") << Form1::keyLabel3 << "загрузка  = 100%";
}

// The labels are items drawn by the canvas and not widgets of their own, so captionExtent() cannot
// widen them. The same measurement is made by changing a copy of the item, setting it and grabbing
// that part of the canvas.
void TestLooks::labelCaptionsFit()
{
    QFETCH(int, key);
    QFETCH(QString, caption);

    CanvasView *canvas = Forms::form1()->canvas();
    CanvasView::Item label = canvas->item(key);
    const QRect rect = label.rect;
    // Room to spare on the side(s) the caption grows to, as in captionExtent(),
    // within the canvas.
    const bool centred = label.alignment & Qt::AlignHCenter;
    // A centred label near the left border gets only as much room as lies left of it, and the same
    // on the right to keep its centre: with rect.left() at 50 it grows by 50 px on each side.
    const int room = centred ? qMin(80, rect.left()) : 80;
    const int grownLeft = centred ? room : 0;
    const QRect around = rect.adjusted(-grownLeft, 0, room, 0);
    label.rect = around;
    // The progress label is hidden except during a load and would otherwise leave both grabs
    // without text. The changed item is not put back, as cleanup() unloads the window after each
    // row.
    label.visible = true;
    auto draw = [&](const QString &text) {
        label.text = text;
        canvas->setItem(key, label);
        return canvas->grab(around).toImage();
    };
    const QImage withCaption = draw(caption);
    const QImage without = draw(QString());
    // The grab starts at the widened rectangle's corner, so the shift brings the extent back to
    // the label's own coordinates, in which its rectangle starts at (0, 0).
    const QRect extent = differingPixels(withCaption, without).translated(-grownLeft, 0);
    QVERIFY(!extent.isEmpty());
    QVERIFY2(QRect(QPoint(0, 0), rect.size()).marginsRemoved(QMargins(0, 0, 1, 0)).contains(extent),
        qPrintable(QStringLiteral("caption at %1..%2 of %3 px")
                       .arg(extent.left())
                       .arg(extent.right())
                       .arg(rect.width())));
}

void TestLooks::oneFaceForEveryWindow()
{
    // The controls and the labels of every window share one face, the stand-in for the
    // sans-serif the windows were laid out for; only the labels' sizes differ.
    const QString family = QFontInfo(Forms::form1()->font()).family();
    QCOMPARE(QFontInfo(Forms::form2()->font()).family(), family);
    QCOMPARE(QFontInfo(Forms::form3()->font()).family(), family);
    CanvasView *canvas = Forms::form1()->canvas();
    for (int key : {Form1::keyLabel1, Form1::keyLabel2, Form1::keyLabel3})
        QCOMPARE(QFontInfo(canvas->item(key).font).family(), family);
    // The two windows must agree in the whole font, size and weight included, and not just in the
    // family.
    QCOMPARE(Forms::form2()->font(), Forms::form1()->font());
}

QTEST_MAIN(TestLooks)
#include "test_looks.moc"
