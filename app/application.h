#pragma once

#include "app/paths.h"

#include <QFont>
#include <QString>
#include <functional>

// What every window shares: the application title that captions every message
// box, the face of every caption, the program folder with its design folder
// (app/paths.h), and the message boxes themselves. Tests answer message boxes
// through setMessageHook() instead of clicking a modal dialog.
namespace App {

inline const QString title = QStringLiteral("Telvora");

// The face of every window and control, at the given size in points; 8 points
// is the size of a window's own font, which its controls share. The windows
// were laid out for the platform's narrow bitmap sans-serif: Liberation Sans
// has the widths of that platform's standard sans-serif, close enough that
// every caption fits its control as it did there, and Cyrillic letters.
QFont font(double points = 8);

enum class Answer { Ok, Cancel };
enum class Buttons { Ok, OkCancel };

// A modal message box with the title as caption and no icon; OK is the default.
Answer message(const QString &text, Buttons buttons = Buttons::Ok);

using MessageHook = std::function<Answer(const QString &text, Buttons buttons)>;
void setMessageHook(MessageHook hook);

} // namespace App
