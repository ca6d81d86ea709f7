#include "app/application.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace App {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

MessageHook &messageHook()
{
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

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString designFolder()
{
    return joinPath(programFolder(), QStringLiteral("source"));
}

QString platformPath(const QString &materialPath)
{
    QString path = materialPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

Answer message(const QString &text, Buttons buttons)
{
    if (messageHook())
        return messageHook()(text, buttons);

    QMessageBox box(QMessageBox::NoIcon, title, text);
    if (buttons == Buttons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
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
