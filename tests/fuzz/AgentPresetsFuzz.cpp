// Reading agents.ini, whatever it holds, and the user-agent field, whatever
// is typed: every name offered is one the field takes as it stands.

#include "FuzzInput.h"
#include "robots/AgentNames.h"
#include "robots/AgentPresets.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
QString FilePath()
{
    static QTemporaryDir directory;
    FuzzCheck(directory.isValid(), "a temporary directory");
    return directory.filePath(QStringLiteral("agents.ini"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    QFile file(FilePath());
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the file opens");
    file.write(bytes);
    file.close();

    const AgentPresets presets = ReadAgentPresets(file.fileName());
    for (int group = 0; group < AgentGroupCount; ++group) {
        const AgentNames field = ParseAgentNames(presets.FieldText(AgentGroup(group)));
        FuzzCheck(!field.error, "a group's names are taken by the field");
        FuzzCheck(field.names.size() == presets.groups[size_t(group)].size() || presets.groups[size_t(group)].isEmpty(),
                  "each name of a group once");
    }

    const AgentNames typed = ParseAgentNames(QString::fromUtf8(bytes));
    FuzzCheck(typed.error.has_value() == typed.names.isEmpty(), "names or a refusal");
    for (const QString &name : typed.names)
        FuzzCheck(IsAgentName(name), "every name taken is a token");
    return 0;
}
