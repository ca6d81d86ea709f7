/*
 * Builds a window with a file list, a name box and three buttons, and passes the clicks on to the
 * window that Forms::form1() returns. The constructor only lays out and connects the controls; the
 * list gets its folder in Form_Load(), which has to be called separately. The controls are
 * children of the window and are destroyed with it.
 */
#include "designfiles/form2.h"

#include "app/application.h"
#include "app/forms.h"
#include "app/graphicalbutton.h"
#include "app/systemcolors.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "designfiles/filelistbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

QPushButton *graphicalButton(const QString &caption, QWidget *parent)
{
    // In the colour of the darkest shadow of three-dimensional elements.
    return new GraphicalButton(caption, SystemColors::darkShadow, parent);
}

} // namespace

Form2::Form2()
{
    // Closing destroys the object, so it must live on the heap, and a pointer kept past the close
    // dangles.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Файлы"));
    setWindowIcon(Forms::applicationIcon());
    setFont(App::font());
    // With CustomizeWindowHint the window gets just the decorations named here, so no minimise or
    // maximise button is asked for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    resize(twips::toPixels(2175), twips::toPixels(4665));
    m_background = QImage(QStringLiteral(":/form2-background.jpg"));

    m_label5 = new QLabel(QStringLiteral("Файлы:"), this);
    m_label5->setGeometry(twips::rect(240, 600, 1695, 255));
    m_label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A label leaves its background unpainted by default; without this the grey set below would
    // not show and the picture would lie behind the text.
    m_label5->setAutoFillBackground(true);
    QPalette labelPalette = m_label5->palette();
    labelPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    m_label5->setPalette(labelPalette);

    m_file1 = new FileListBox(this);
    m_file1->setGeometry(twips::rect(240, 840, 1695, 1650));
    m_file1->setPattern(QStringLiteral("*.txt"));

    m_command4 = graphicalButton(QStringLiteral("Загрузить"), this);
    m_command4->setGeometry(twips::rect(240, 2640, 1695, 375));
    m_command5 = graphicalButton(QStringLiteral("Удалить"), this);
    m_command5->setGeometry(twips::rect(240, 3000, 1695, 375));
    m_command3 = graphicalButton(QStringLiteral("Сохранить"), this);
    m_command3->setGeometry(twips::rect(240, 3360, 1695, 375));

    m_text1 = new QLineEdit(QStringLiteral("введите имя "), this);
    m_text1->setGeometry(twips::rect(240, 3960, 1695, 375));

    // Each call puts its second widget right after its first, so the calls have to follow the
    // chain from its start: delete, load, name box, list, save.
    setTabOrder(m_command5, m_command4);
    setTabOrder(m_command4, m_text1);
    setTabOrder(m_text1, m_file1);
    setTabOrder(m_file1, m_command3);

    connect(m_command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(m_command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(m_command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(m_file1, &QListWidget::itemDoubleClicked, this, &Form2::File1_DblClick);
}

void Form2::Form_Load()
{
    move(twips::toPixels(4000), twips::toPixels(3000));
    m_file1->setPath(App::designFolder());
}

void Form2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void Form2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once; the flag limits this to the first time, so that a
    // later show leaves the focus where the user had it.
    if (!m_focusSet) {
        m_focusSet = true;
        m_command5->setFocus(Qt::OtherFocusReason);
    }
}

void Form2::Command3_Click()
{
    Forms::form1()->Command3_Click();
}

void Form2::Command4_Click()
{
    Form1 *form1 = Forms::form1();
    // The clear has to come first: run after the load, it would wipe the design just read.
    form1->Command2_Click();
    form1->Command4_Click();
}

void Form2::Command5_Click()
{
    Forms::form1()->Command5_Click();
}

void Form2::File1_DblClick()
{
    Command4_Click();
}
