/*
 * Builds the paths of the program's files from one folder, which an override can replace, and
 * gives material paths forward slashes.
 */
#include "app/paths.h"

#include <QCoreApplication>

namespace App {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString programFolder()
{
    // An empty override means none, so setting an empty folder brings back the executable's own.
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
    // At the root, "/" and "source" give "/source" rather than "//source".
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

} // namespace App
