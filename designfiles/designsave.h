#pragma once

#include <QString>

class TileStore;

// The store-to-file step of a save: where a design of a given name goes in
// the design folder, and writing a tile store and its note there whole or
// not at all.
namespace designsave {

// The design file of that name: name + ".txt", unless the folder already
// holds the design under an extension that differs only in case (the list
// shows "PLAN.TXT" as a design too), so that a listed design is saved back
// into its own file and never gets a twin. Where twins stand already, the one
// selected in the list (the one just loaded) is the design of that name.
QString designFile(const QString &folder, const QString &name, const QString &selected = QString());

// Writes the store's tiles and history and the note into the file; returns
// why it failed in the interface's language, or an empty string. A file that
// is a symbolic link leading out of the folder is refused: a save writes
// nowhere but in the design folder. The earlier file stays whole when the
// write fails (it is written aside and put in place at the end).
QString write(const QString &folder, const QString &path, const TileStore &store, const QString &note);

} // namespace designsave
