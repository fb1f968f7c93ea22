#pragma once
// The default error display: every handler runs inside one guard that catches
// what it throws and shows it in a message box titled with the application
// title. Tests replace the display so that nothing blocks.

#include <QString>
#include <functional>
#include <optional>

namespace ErrorDisplay {

// The text shown for an error: ended as a sentence (ErrorTexts::Sentence).
QString DisplayText(const QString &errorText);

using Display = std::function<void(const QString &shownText)>;
// An empty function restores the message box.
void SetDisplay(Display display);
void Show(const QString &errorText);

// Runs one handler; an error that leaves it is shown. Returns whether the
// handler ran to its end.
bool Guard(const std::function<void()> &handler);

}  // namespace ErrorDisplay
