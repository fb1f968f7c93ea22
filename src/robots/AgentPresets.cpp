#include "robots/AgentPresets.h"

#include "files/ProfileFile.h"
#include "robots/AgentNames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const QString HeaderSection = QStringLiteral("Agents");
}

QString AgentGroupSection(AgentGroup group)
{
    switch (group) {
    case AgentGroup::AllCrawlers:
        return QStringLiteral("AllCrawlers");
    case AgentGroup::AiTraining:
        return QStringLiteral("AiTraining");
    case AgentGroup::AiAssistants:
        return QStringLiteral("AiAssistants");
    case AgentGroup::SearchEngines:
        return QStringLiteral("SearchEngines");
    }
    return {};
}

QString AgentPresets::FieldText(AgentGroup group) const
{
    QStringList names;
    for (const AgentPreset &preset : Group(group))
        names.append(preset.name);
    return names.join(QStringLiteral(", "));
}

AgentPresets ReadAgentPresets(const QString &path)
{
    QStringList sections{HeaderSection};
    for (int group = 0; group < AgentGroupCount; ++group)
        sections.append(AgentGroupSection(AgentGroup(group)));
    const QList<QList<ProfileFile::Entry>> read = ProfileFile(path).ReadSections(sections);

    AgentPresets presets;
    for (const ProfileFile::Entry &entry : read[0])
        if (entry.key.compare(QLatin1String("Checked"), Qt::CaseInsensitive) == 0)
            presets.checked = QDate::fromString(entry.value, Qt::ISODate);
    for (int group = 0; group < AgentGroupCount; ++group) {
        QList<AgentPreset> &presetsOfGroup = presets.groups[size_t(group)];
        QStringList names;
        for (const ProfileFile::Entry &entry : read[group + 1]) {
            if (!IsAgentName(entry.key) || names.contains(entry.key, Qt::CaseInsensitive))
                continue;
            names.append(entry.key);
            presetsOfGroup.append({entry.key, entry.value});
        }
    }
    return presets;
}

QString AgentPresetsPath(const QString &shippedPath)
{
    const QString own = QStringLiteral("agents.ini");
    return QFileInfo(own).isFile() ? own : shippedPath;
}

QString ShippedAgentPresetsPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" PEMBROOK_DATA_FROM_PROGRAM "/agents.ini");
}
