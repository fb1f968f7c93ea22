#pragma once
// A yes-or-no question to the user in a message box titled with the
// application title. Tests replace the box with an answer of their own so
// that nothing blocks.

#include <QString>
#include <functional>

namespace QuestionBox {

using Answerer = std::function<bool(const QString &question)>;
// An empty function restores the message box.
void SetAnswerer(Answerer answerer);
// True when the user answers yes; No is the default button.
bool Ask(const QString &question);

}  // namespace QuestionBox
