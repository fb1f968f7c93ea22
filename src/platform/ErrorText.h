#pragma once
// The text of the error that ends a piece of work, as every error display
// shows it: the program's errors by their text, others by what they say.

#include <QString>
#include <functional>
#include <optional>

// Runs `work`; returns the text of an error that leaves it, nothing when it
// ran to its end.
std::optional<QString> ErrorTextOf(const std::function<void()> &work);
