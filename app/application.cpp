/*
 * Supplies the interface font and the modal message box, which a replaceable hook can answer in
 * place of the user.
 */
#include "app/application.h"

#include <QMessageBox>

namespace App {

namespace {
MessageHook &messageHook()
{
    // Built on first use, so there is no start-up order to mind; an empty hook means that a real
    // box is shown.
    static MessageHook hook;
    return hook;
}
} // namespace

QFont font(double points)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}

Answer message(const QString &text, Buttons buttons)
{
    if (messageHook())
        return messageHook()(text, buttons);

    QMessageBox box(QMessageBox::NoIcon, title, text);
    // Messages quote file names and paths, which may look like markup.
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        // Escape and the title bar's close box count as this button, so dismissing the question
        // never means consent.
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

} // namespace App
