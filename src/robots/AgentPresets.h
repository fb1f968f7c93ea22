#pragma once
// The groups of crawlers offered beside the user-agent field, read from
// agents.ini: a file of the user's own in the working directory, or else the
// one shipped with the program. Each group is a section of lines
// "name=what it is"; [Agents] Checked= gives the date (YYYY-MM-DD) the lists
// were last checked. Lines that are no "name=…", names that are no crawler's
// product token and names given twice (letter case ignored) are passed over.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

enum class AgentGroup : quint8 { AllCrawlers, AiTraining, AiAssistants, SearchEngines };
inline constexpr int AgentGroupCount = 4;

struct AgentPreset {
    QString name;
    QString description;
};

struct AgentPresets {
    QDate checked;  // invalid when the file gives no date
    std::array<QList<AgentPreset>, AgentGroupCount> groups;  // by AgentGroup

    const QList<AgentPreset> &Group(AgentGroup group) const { return groups[size_t(group)]; }
    // What the group puts in the user-agent field: its names, comma-separated.
    QString FieldText(AgentGroup group) const;
};

// The section a group is read from ("AiTraining").
QString AgentGroupSection(AgentGroup group);

// The presets a file gives; none when it is missing or cannot be read.
AgentPresets ReadAgentPresets(const QString &path);
// The file read: "agents.ini" in the working directory when it is a file,
// else `shippedPath`.
QString AgentPresetsPath(const QString &shippedPath);
// Where the program's own agents.ini lies: relative to the program, as it is
// installed (and as the build tree copies it).
QString ShippedAgentPresetsPath();
