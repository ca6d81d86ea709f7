#pragma once

#include <QString>

// Where the program's files are: the program folder, the design folder beside
// it, and the platform's form of a material path. Widget-free, so that the
// load and the save use it without a window.
namespace App {

// The folder that holds the program, without a separator at its end.
QString programFolder();
void setProgramFolder(const QString &folder); // tests point it elsewhere

// folder + separator + name, with one separator also at the root of a file system.
QString joinPath(const QString &folder, const QString &name);

// The folder "source" beside the program: designs and movies live there.
QString designFolder();

// A material path keeps its backslash ("source\кирпич1.gif") in tags and in
// files; only opening the file turns it into a path of this platform.
QString platformPath(const QString &materialPath);

} // namespace App
