#pragma once
// Every text a language file sets, in the order in which it is read: the
// section and key, the built-in Hungarian text (which is also the control's
// design text) and what it sets, a control of the main window by object name
// or a log message.

#include "robots/LogSlots.h"

#include <QString>
#include <array>
#include <optional>

struct LanguageRow {
    const char *section;
    const char *key;
    const char *builtInText;  // UTF-8
    const char *objectName;   // the control; nullptr for a log message
    std::optional<LogSlot> logSlot;
    bool inParentheses = false;  // shown as "(" + text + ")"

    const char *BuiltIn() const
    {
        return logSlot ? LogSlotBuiltInTexts[static_cast<int>(*logSlot)] : builtInText;
    }

    // The text as the control shows it.
    QString Shown(const QString &text) const
    {
        return inParentheses ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    }
};

inline constexpr int LanguageRowCount = 56;
extern const std::array<LanguageRow, LanguageRowCount> LanguageTable;

// The design text of a control: its built-in text as the control shows it.
QString BuiltInText(const char *objectName);
