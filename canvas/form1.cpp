/*
 * Builds the main window and turns canvas presses, moves and releases into tile drags and label
 * clicks. A press on a tile starts the DragController, whose release comes back through
 * deliverDrop, which picks a drop handler by what lies under the pointer. The handlers work in
 * twips: they subtract the grab offset recorded by the last mouse move before the drag and write
 * the place to the tile store. Element 0 is the template: dropping it adds a copy, while dropping
 * another tile moves that tile.
 */
#include "canvas/form1.h"

#include "app/application.h"
#include "app/forms.h"
#include "app/graphicalbutton.h"
#include "app/systemcolors.h"
#include "app/twips.h"
#include "canvas/notebox.h"
#include "canvas/picture.h"
#include "canvas/placement.h"
#include "designfiles/designprocedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QIcon>
#include <QPushButton>

namespace {

const QColor backColor(0, 192, 0);
const QColor noteStoredColor(192, 192, 192);
const QColor noteColor(202, 201, 197);

void placeControl(QWidget *control, double left, double top, double width, double height)
{
    control->setGeometry(twips::rect(left, top, width, height));
}

void setBackColor(QWidget *control, const QColor &color, QPalette::ColorRole role)
{
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

} // namespace

// Order matters here: the canvas is handed the store and its listener, and the trash button must
// exist before the drag controller watches it. Element 0 can be filled at once, because the
// store's own constructor has made it.
Form1::Form1()
{
    setWindowTitle(QStringLiteral("ФАСАД"));
    setWindowIcon(Forms::applicationIcon());
    setFont(App::font());
    // The restored client area; the window opens maximized.
    setGeometry(twips::rect(255, 255, 14790, 11010));
    setWindowState(Qt::WindowMaximized);

    m_canvas = new CanvasView(&m_store, this);
    m_canvas->setListener(this);
    m_canvas->setBackground(backColor, QImage(QStringLiteral(":/form1-background.jpg")));

    m_text2 = new NoteBox(this);
    placeControl(m_text2, 960, 8040, 1935, 1095);
    m_text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text2->setTabChangesFocus(true);
    setBackColor(m_text2, noteStoredColor, QPalette::Base);

    m_command2 = new GraphicalButton(QStringLiteral("ОЧИСТИТЬ"), SystemColors::applicationWorkspace, this);
    placeControl(m_command2, 960, 9360, 1935, 255);
    connect(m_command2, &QPushButton::clicked, this, &Form1::Command2_Click);

    m_check1 = new QCheckBox(QStringLiteral(" прикреплять к сетке"), this);
    placeControl(m_check1, 960, 9120, 1935, 255);
    m_check1->setAutoFillBackground(true);
    // The style fills a check box with the Button role, not with Window.
    setBackColor(m_check1, QColor(192, 192, 192), QPalette::Button);
    m_check1->setChecked(true);

    m_command1 = new GraphicalButton(QStringLiteral("мусор"), SystemColors::applicationWorkspace, this);
    placeControl(m_command1, 960, 9600, 1935, 1095);

    setTabOrder(m_command1, m_check1);
    setTabOrder(m_check1, m_command2);
    setTabOrder(m_command2, m_text2);

    // The lightweight items, back to front: the sidebar, the template tile, the labels.
    CanvasView::Item sidebar;
    sidebar.rect = twips::rect(0, 1920, 3855, 8775);
    sidebar.picture = QImage(QStringLiteral(":/sidebar.gif"))
                          .scaled(sidebar.rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_canvas->setItem(keyImage2, sidebar);

    m_store.setPosition(0, 960, 4440);
    m_store.setPicture(0, picture::load(QStringLiteral(":/template-brick.gif")));

    CanvasView::Item label;
    label.kind = CanvasView::Item::Kind::Label;
    label.color = palette().color(QPalette::WindowText);
    label.font = App::font(12);
    label.text = QStringLiteral("Работа с файлами -->");
    label.rect = twips::rect(720, 3360, 2775, 375);
    m_canvas->setItem(keyLabel1, label);
    label.text = QStringLiteral("Cклад -->"); // the C is Latin
    label.rect = twips::rect(600, 2880, 2775, 375);
    label.alignment = Qt::AlignHCenter | Qt::AlignTop;
    m_canvas->setItem(keyLabel2, label);
    label.text = QStringLiteral("Label3");
    label.rect = twips::rect(600, 840, 2535, 495);
    label.alignment = Qt::AlignLeft | Qt::AlignTop;
    label.font = App::font(13.5);
    label.color = Qt::white;
    label.visible = false;
    m_canvas->setItem(keyLabel3, label);

    // The store starts with the template tile: the sidebar goes behind it, the labels in front.
    m_store.addStackItem(keyImage2);
    // The stack begins as [0]; adding the sidebar gives [0, -1], and raising the template gives
    // [-1, 0]. The labels then follow as [-1, 0, -2, -3, -4]. Without this call the sidebar would
    // cover the template.
    m_store.bringToFront(0);
    m_store.addStackItem(keyLabel1);
    m_store.addStackItem(keyLabel2);
    m_store.addStackItem(keyLabel3);

    m_drag = new DragController(
        this, [this](const DragSource &source, QPoint globalPos) { deliverDrop(source, globalPos); });
    m_drag->watchButton(m_command1, DragSource {DragSource::Kind::TrashButton, 0});
    // A clear, and so every load, takes the dragged tile away: the drag ends with it.
    connect(&m_store, &TileStore::cleared, m_drag, &DragController::cancel);

    m_canvas->lower();
}

Form1::~Form1() = default;

void Form1::Form_Load()
{
    Forms::showFiles();

    const QString path = QString::fromUtf16(defaultMaterial);
    QString error;
    // Only the read goes through App::platformPath; the tag set below keeps the path as written,
    // with its backslash.
    const QImage brick = picture::load(App::platformPath(path), &error);
    // Unreadable, the default material leaves the template with the brick it
    // was built with, which is this material's picture: the path still names
    // what the tiles show, and no tile is made without a picture.
    if (brick.isNull())
        App::message(QStringLiteral("Не удалось прочитать рисунок \"%1\": %2").arg(path, error));
    else
        setTemplatePicture(brick);
    setTemplateTag(path);

    // Both steps are 0 until now, and placement::offset divides by the step when snapping is on,
    // so this has to come before the first snapped drop.
    m_gridStepX = placement::gridStepX;
    m_gridStepY = placement::gridStepY;

    setBackColor(m_text2, noteColor, QPalette::Base);
}

// The canvas shares the window's origin, so canvas coordinates double as window coordinates in the
// drop handlers.
void Form1::resizeEvent(QResizeEvent *)
{
    m_canvas->setGeometry(rect());
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Form_Unload: closing the main window ends the whole program, never refused.
    event->accept();
    Forms::endProgram();
}

// A load may be yielding to the event loop when the click arrives, so it is stopped before the
// store is emptied. The clear keeps element 0, and with it the template's picture and tag.
void Form1::Command2_Click()
{
    designprocedures::stopLoad(*this);
    m_store.clear();
    m_text2->setNote(QString());
}

void Form1::Command3_Click()
{
    designprocedures::save(*this);
}

void Form1::Command4_Click()
{
    designprocedures::load(*this);
}

void Form1::Command5_Click()
{
    designprocedures::remove(*this);
}

void Form1::Label1_Click()
{
    Forms::showFiles();
}

void Form1::Label2_Click()
{
    Forms::showMaterials();
}

// Remembers where inside the tile the pointer is, in twips. canvasMoved does not call this while a
// drag is active, so the drop handlers find the offset from before it.
void Form1::Image1_MouseMove(int, int, int, float X, float Y)
{
    m_grabX = X;
    m_grabY = Y;
}

bool Form1::snapping() const
{
    return m_check1->checkState() == Qt::Checked;
}

// The kind has to be tested too: the trash button is registered with index 0, which is also the
// template's, and element 0 exists even after a clear. By index alone, a dropped trash button
// would add a tile.
bool Form1::isElement(const DragSource &source) const
{
    return source.kind == DragSource::Kind::Element && m_store.exists(source.index);
}

bool Form1::isTruthy(const DragSource &source) const
{
    // A picture control is true when it shows a picture; the trash button is
    // its pressed state, which is false while it is being dragged.
    return isElement(source) && !m_store.element(source.index).picture.isNull();
}

// Returns the new tile's index, or 0 when the canvas is full. 0 can stand for failure because it
// is the template's index and addTile counts from 1.
int Form1::addTileForDrop()
{
    if (!m_store.canAddTile()) {
        App::message(QStringLiteral("Холст заполнен: на нём уже %1 плиток, больше добавить нельзя.")
                         .arg(TileStore::maxTiles));
        return 0;
    }
    return m_store.addTile();
}

// X and Y are the pointer's place on the canvas. With snapping, X 1000 and a grab offset of 200
// leave 800, and floor(800 / 450) = 1 puts the left edge at 450; without it the edge is at 800.
void Form1::Form_DragDrop(const DragSource &source, float X, float Y)
{
    // The trash button belongs to no array, and a tile gone with a clear is no
    // element any more: neither changes anything.
    if (!isElement(source))
        return;
    if (source.index == 0) {
        const int index = addTileForDrop();
        if (index == 0)
            return;
        const bool snap = snapping();
        // addTile makes a hidden copy of the template, position included, so the copy is placed
        // first and shown second; the other order would announce it as visible at the template's
        // place.
        m_store.setPosition(index, placement::offset(X, m_grabX, m_gridStepX, snap),
            placement::offset(Y, m_grabY, m_gridStepY, snap));
        m_store.setVisible(index, true);
        m_store.recordStackingChange(qint16(index));
        m_store.bringToFront(index);
        return;
    }
    const bool snap = snapping();
    m_store.setPosition(source.index, placement::offset(X, m_grabX, m_gridStepX, snap),
        placement::offset(Y, m_grabY, m_gridStepY, snap));
    m_store.bringToFront(source.index);
    m_store.recordStackingChange(qint16(source.index));
}

// X and Y count from the target tile's corner, and so does the grid. With the target at 960, X 540
// and a grab offset of 60, the remaining 480 snaps to 450 and the tile lands at 1410. If the grab
// offset is the larger, 100 - 200 floors to -450 and the tile lands at 510.
void Form1::Image1_DragDrop(int index, const DragSource &source, float X, float Y)
{
    if (!isElement(source) || !m_store.exists(index))
        return;
    // The target's place from before the drop, also when it is the dragged tile itself.
    const float targetLeft = m_store.element(index).left;
    // Plain copies, since addTileForDrop can grow the element vector and would leave a reference
    // into it dangling.
    const float targetTop = m_store.element(index).top;
    if (source.index == 0) {
        const int added = addTileForDrop();
        if (added == 0)
            return;
        const bool snap = snapping();
        m_store.setPosition(added, placement::onTile(targetLeft, X, m_grabX, m_gridStepX, snap),
            placement::onTile(targetTop, Y, m_grabY, m_gridStepY, snap));
        m_store.setVisible(added, true);
        m_store.bringToFront(added);
        m_store.recordStackingChange(qint16(added));
        return;
    }
    const bool snap = snapping();
    m_store.setPosition(source.index, placement::onTile(targetLeft, X, m_grabX, m_gridStepX, snap),
        placement::onTile(targetTop, Y, m_grabY, m_gridStepY, snap));
    m_store.bringToFront(source.index);
    m_store.recordStackingChange(qint16(source.index));
}

// Parks the tile at the fixed trashLeft and keeps only the height of the drop. It stays an element
// with its index, so the tile count does not go down.
void Form1::Command1_DragDrop(const DragSource &source, float, float Y)
{
    if (!isTruthy(source))
        return;
    const float buttonTop = twips::fromPixels(m_command1->y());
    // Y is measured from the button's top, so the button's own place is added: a button at 9600, Y
    // 300 and a grab offset of 100 give 9800.
    const float trashTop = float(buttonTop + Y) - m_grabY;
    if (source.index == 0) {
        const int index = addTileForDrop();
        if (index == 0)
            return;
        m_store.setPosition(index, float(trashLeft), trashTop);
        m_store.setVisible(index, false);
        m_store.bringToFront(index);
        m_store.recordStackingChange(qint16(index));
        return;
    }
    m_store.setPosition(source.index, float(trashLeft), trashTop);
    m_store.bringToFront(source.index);
    m_store.recordStackingChange(qint16(source.index));
}

// Keys from 0 up are tiles, the template included, and start a drag at once. A press on a link
// label is only remembered until canvasReleased decides whether it was a click.
void Form1::canvasPressed(int key, QPoint globalPos)
{
    if (key >= 0) {
        m_drag->begin(DragSource {DragSource::Kind::Element, key}, m_canvas->elementRect(key), globalPos);
    } else if (key == keyLabel1 || key == keyLabel2) {
        m_pressedLabel = key;
    }
}

void Form1::canvasMoved(int key, QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    if (m_drag->active()) {
        m_drag->move(m_canvas->mapToGlobal(pos.toPoint()));
        return;
    }
    if (key < 0)
        return;
    const TileStore::Tile &tile = m_store.element(key);
    Image1_MouseMove(key, int(buttons), int(mods), twips::fromPixels(pos.x()) - tile.left,
        twips::fromPixels(pos.y()) - tile.top);
}

void Form1::canvasReleased(int key, QPoint globalPos)
{
    if (m_drag->active()) {
        m_drag->end(globalPos);
        return;
    }
    // The remembered label is cleared before the comparison, so a release elsewhere cannot leave
    // it behind for the next one. A click needs press and release on the same label.
    const int pressed = m_pressedLabel;
    m_pressedLabel = CanvasView::noItem;
    if (key != pressed)
        return;
    if (key == keyLabel1)
        Label1_Click();
    else if (key == keyLabel2)
        Label2_Click();
}

// Each handler gets coordinates from its own receiver's corner: the trash button, the tile hit or
// the canvas. A drop on another window or on a lightweight item such as the sidebar changes
// nothing.
void Form1::deliverDrop(const DragSource &source, QPoint globalPos)
{
    QWidget *receiver = QApplication::widgetAt(globalPos);
    if (!receiver || receiver->window() != this)
        return;
    if (receiver == m_command1) {
        const QPoint local = m_command1->mapFromGlobal(globalPos);
        Command1_DragDrop(source, twips::fromPixels(local.x()), twips::fromPixels(local.y()));
        return;
    }
    if (receiver != m_canvas)
        return; // the note box, the snap box and the clear button take no drops
    const QPoint local = m_canvas->mapFromGlobal(globalPos);
    const int key = m_canvas->itemAt(local);
    const float x = twips::fromPixels(local.x());
    const float y = twips::fromPixels(local.y());
    if (key >= 0) {
        const TileStore::Tile &target = m_store.element(key);
        Image1_DragDrop(key, source, x - target.left, y - target.top);
    } else if (key == CanvasView::noItem) {
        Form_DragDrop(source, x, y);
    }
}

QString Form1::label3Caption() const
{
    return m_canvas->item(keyLabel3).text;
}

void Form1::setLabel3Caption(const QString &caption)
{
    CanvasView::Item label = m_canvas->item(keyLabel3);
    if (label.text == caption)
        return;
    label.text = caption;
    m_canvas->setItem(keyLabel3, label);
}

bool Form1::label3Visible() const
{
    return m_canvas->item(keyLabel3).visible;
}

void Form1::setLabel3Visible(bool visible)
{
    CanvasView::Item label = m_canvas->item(keyLabel3);
    if (label.visible == visible)
        return;
    label.visible = visible;
    m_canvas->setItem(keyLabel3, label);
}

// createElement copies element 0, so a new picture shows on tiles added from now on; those already
// made keep their own.
void Form1::setTemplatePicture(const QImage &picture)
{
    m_store.setPicture(0, picture);
}

void Form1::setTemplateTag(const QString &tag)
{
    m_store.setTag(0, tag);
}
