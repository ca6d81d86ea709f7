#pragma once

#include "app/paths.h"

#include <QString>
#include <functional>

// What every window shares: the application title that captions every message
// box, the program folder with its design folder (app/paths.h), and the
// message boxes themselves. Tests answer message boxes through setMessageHook() instead of
// clicking a modal dialog.
namespace App {

inline const QString title = QStringLiteral("Telvora");

enum class Answer { Ok, Cancel };
enum class Buttons { Ok, OkCancel };

// A modal message box with the title as caption and no icon; OK is the default.
Answer message(const QString &text, Buttons buttons = Buttons::Ok);

using MessageHook = std::function<Answer(const QString &text, Buttons buttons)>;
void setMessageHook(MessageHook hook);

} // namespace App
