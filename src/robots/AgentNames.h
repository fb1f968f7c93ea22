#pragma once
// The crawlers typed in the user-agent field: names separated by commas, each
// one a crawler's product token as robots.txt names it (letters, "_" and "-",
// or "*" for every crawler).

#include "robots/LogSlots.h"

#include <QString>
#include <QStringList>
#include <optional>

// Why a typed name is refused.
struct AgentNameError {
    enum Kind : quint8 {
        Empty,  // nothing between two commas, or before or after one
        NotAToken,  // crawlers would read only `readAs` of it
        NoToken,  // crawlers would read nothing of it
    };
    Kind kind = Empty;
    QString typed;  // the name as typed, without the blanks around it
    QString readAs;  // NotAToken: the token crawlers read ("Googlebot" of "Googlebot/2.1")
};

struct AgentNames {
    // In the order typed, each once (letter case ignored; the first spelling
    // stays); "*" when nothing is typed. Empty when a name is refused.
    QStringList names;
    std::optional<AgentNameError> error;  // the first name refused
};

AgentNames ParseAgentNames(const QString &typed);

// Whether `name` is a whole product token, or "*".
bool IsAgentName(const QString &name);

// The refusal in the words of the language applied.
QString AgentNameErrorText(const AgentNameError &error, const LogMessages &messages);
