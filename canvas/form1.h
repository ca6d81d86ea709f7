#pragma once

#include "canvas/canvasview.h"
#include "canvas/dragcontroller.h"
#include "canvas/notebox.h"
#include "canvas/tilestore.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class DesignLoad;

// The main window "ФАСАД": the canvas with its tile store, the template tile,
// the sidebar, the trash, the snap box, the note box and the links to the other
// windows. Its handlers are thin: they decode the drop, compute the place with
// the placement arithmetic and update the store, which the view follows. The
// procedures that the Files window calls (save, load, delete) are members too,
// since they work on this window's state.
class Form1 : public QWidget, private CanvasListener
{
    Q_OBJECT
public:
    // Keys of the lightweight items that share the stacking order with the tiles.
    static constexpr int keyImage2 = -1;
    static constexpr int keyLabel1 = -2;
    static constexpr int keyLabel2 = -3;
    static constexpr int keyLabel3 = -4;
    static constexpr int trashLeft = -10000;
    static constexpr char16_t defaultMaterial[] = u"source\\кирпич1.gif";

    Form1();
    ~Form1() override;

    void Form_Load();

    // Public procedures, called by the Files window too. No control of this
    // window bears the names of the three design-file procedures.
    void Command5_Click(); // deletes the design selected in the Files window, after a question
    void Command2_Click(); // clears the canvas and the note; the clear button's click too
    void Command3_Click(); // saves the canvas under the name in the Files window's name box
    void Command4_Click(); // clears the canvas and loads the design selected in the Files window

    // Event handlers of the window's controls; public so the wiring can be tested.
    void Form_DragDrop(const DragSource &source, float X, float Y);
    void Image1_DragDrop(int index, const DragSource &source, float X, float Y);
    void Image1_MouseMove(int index, int button, int shift, float X, float Y);
    void Command1_DragDrop(const DragSource &source, float X, float Y);
    void Label1_Click();
    void Label2_Click();

    TileStore &store() { return m_store; }
    CanvasView *canvas() const { return m_canvas; }
    QPushButton *command1() const { return m_command1; }
    QPushButton *command2() const { return m_command2; }
    QCheckBox *check1() const { return m_check1; }
    NoteBox *text2() const { return m_text2; }
    float grabX() const { return m_grabX; }
    float grabY() const { return m_grabY; }
    qint16 gridStepX() const { return m_gridStepX; }
    qint16 gridStepY() const { return m_gridStepY; }

    // The progress label, drawn on the canvas.
    QString label3Caption() const;
    void setLabel3Caption(const QString &caption);
    bool label3Visible() const;
    void setLabel3Visible(bool visible);

    // The template tile's material: its picture and tag.
    void setTemplatePicture(const QImage &picture);
    void setTemplateTag(const QString &tag);

    // The design load that is yielding to the event loop, if any.
    DesignLoad *activeLoad() const { return m_activeLoad; }
    void setActiveLoad(DesignLoad *load) { m_activeLoad = load; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void canvasPressed(int key, QPoint globalPos) override;
    void canvasMoved(int key, QPointF pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) override;
    void canvasReleased(int key, QPoint globalPos) override;

    void deliverDrop(const DragSource &source, QPoint globalPos);
    bool snapping() const;
    // The dragged control is an element of the tile array that still exists.
    bool isElement(const DragSource &source) const;
    bool isTruthy(const DragSource &source) const;
    // Adds a tile for a drop of the template, or says that the canvas is full.
    int addTileForDrop();

    TileStore m_store;
    CanvasView *m_canvas = nullptr;
    DragController *m_drag = nullptr;
    NoteBox *m_text2 = nullptr;
    QPushButton *m_command2 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QPushButton *m_command1 = nullptr;
    float m_grabX = 0;
    float m_grabY = 0;
    qint16 m_gridStepX = 0;
    qint16 m_gridStepY = 0;
    int m_pressedLabel = CanvasView::noItem;
    DesignLoad *m_activeLoad = nullptr;
};
