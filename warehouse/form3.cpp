/*
 * Builds the materials window from materialTable and passes the chosen material to Form1. The
 * constructor creates the banner and a thumbnail per table entry, each connected to
 * chooseMaterial(). Form_Load() then starts the banner movie and positions the window, so it must
 * be called separately after construction.
 */
#include "warehouse/form3.h"

#include "app/application.h"
#include "app/forms.h"
#include "app/twips.h"
#include "canvas/form1.h"
#include "canvas/picture.h"
#include "movie/shockwaveflash.h"
#include "warehouse/materialtable.h"
#include "warehouse/thumbnail.h"

#include <QPainter>

Form3::Form3()
{
    // Qt deletes the window when it closes: create it with new, and do not use a kept pointer
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Склад стройматириалов"));
    setWindowIcon(Forms::applicationIcon());
    setFont(App::font());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    resize(twips::toPixels(9600), twips::toPixels(7845));
    m_background = QImage(QStringLiteral(":/form3-background.jpg"));

    m_flash = new ShockwaveFlash(this, ShockwaveFlash::Settings());
    // Reaches from -240 to 9975 twips in a window 9600 wide, so both ends of the banner are cut
    // off.
    m_flash->setGeometry(twips::rect(-240, 0, 10215, 2415));

    for (const Material &material : materialTable) {
        auto *thumbnail = new Thumbnail(this);
        // The control name is both the key for thumbnail() and the resource file's name.
        thumbnail->setObjectName(QString::fromLatin1(material.control));
        thumbnail->setPixmap(
            QPixmap(QStringLiteral(":/thumbnails/%1.gif").arg(QLatin1String(material.control))));
        thumbnail->setGeometry(twips::rect(material.left, material.top, material.width, material.height));
        thumbnail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (*material.tooltip)
            thumbnail->setToolTip(QString::fromUtf16(material.tooltip));
        // Capturing by reference works because material refers into the static materialTable,
        // which outlives every window.
        connect(thumbnail, &Thumbnail::clicked, this, [this, &material] { chooseMaterial(material); });
        m_thumbnails.push_back(thumbnail);
    }
}

void Form3::Form_Load()
{
    m_flash->setMovie(App::joinPath(App::designFolder(), QStringLiteral("Material.swf")));
    move(twips::toPixels(4000), twips::toPixels(3000));
}

// Returns null when no thumbnail has that name.
Thumbnail *Form3::thumbnail(const char *control) const
{
    for (Thumbnail *thumbnail : m_thumbnails) {
        if (thumbnail->objectName() == QLatin1String(control))
            return thumbnail;
    }
    return nullptr;
}

void Form3::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}

void Form3::chooseMaterial(const Material &material)
{
    // Read on every click: the file may have changed since the last one.
    const QString path = QString::fromUtf16(material.path);
    QString error;
    const QImage image = picture::load(App::platformPath(path), &error);
    // On failure Form1 is left untouched and keeps its previous material.
    if (image.isNull()) {
        App::message(QStringLiteral("Не удалось прочитать рисунок \"%1\": %2").arg(path, error));
        return;
    }
    Form1 *form1 = Forms::form1();
    form1->setTemplatePicture(image);
    // The tag gets the path as the table spells it, not the converted one used for loading.
    form1->setTemplateTag(path);
}
