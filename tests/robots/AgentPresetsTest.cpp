// The crawler groups offered beside the user-agent field: the file shipped,
// a file of the user's own in its place, and files that are missing or hold
// lines that are no crawler's.

#include "robots/AgentPresets.h"
#include "robots/AgentNames.h"
#include "support/Fixtures.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Names(const AgentPresets &presets, AgentGroup group)
{
    QStringList names;
    for (const AgentPreset &preset : presets.Group(group))
        names.append(preset.name);
    return names;
}

QString ShippedFile() { return qEnvironmentVariable("PEMBROOK_SOURCE_DIR") + QStringLiteral("/data/agents.ini"); }
}  // namespace

class AgentPresetsTest : public QObject {
    Q_OBJECT
private slots:
    // Every group of the file shipped has names, each a valid token with
    // what it is, none in two groups; the file is dated.
    void shippedFile()
    {
        const AgentPresets presets = ReadAgentPresets(ShippedFile());
        QVERIFY(presets.checked.isValid());
        QCOMPARE(Names(presets, AgentGroup::AllCrawlers), QStringList{"*"});
        QStringList seen;
        for (int group = 0; group < AgentGroupCount; ++group) {
            const QList<AgentPreset> &presetsOfGroup = presets.groups[size_t(group)];
            QVERIFY2(!presetsOfGroup.isEmpty(), qPrintable(AgentGroupSection(AgentGroup(group))));
            for (const AgentPreset &preset : presetsOfGroup) {
                QVERIFY2(IsAgentName(preset.name), qPrintable(preset.name));
                QVERIFY2(!preset.description.isEmpty(), qPrintable(preset.name));
                QVERIFY2(!seen.contains(preset.name, Qt::CaseInsensitive), qPrintable(preset.name));
                seen.append(preset.name);
            }
            // What a group puts in the field is taken as it stands.
            const AgentNames field = ParseAgentNames(presets.FieldText(AgentGroup(group)));
            QVERIFY(!field.error);
            QCOMPARE(field.names, Names(presets, AgentGroup(group)));
        }
        for (const char *name : {"GPTBot", "ClaudeBot", "CCBot", "Google-Extended"})
            QVERIFY(Names(presets, AgentGroup::AiTraining).contains(QLatin1String(name)));
        for (const char *name : {"OAI-SearchBot", "ChatGPT-User", "PerplexityBot"})
            QVERIFY(Names(presets, AgentGroup::AiAssistants).contains(QLatin1String(name)));
        for (const char *name : {"Googlebot", "Bingbot"})
            QVERIFY(Names(presets, AgentGroup::SearchEngines).contains(QLatin1String(name)));
    }

    // The build tree holds the file where the program looks for it.
    void shippedFileLiesWhereTheProgramLooks()
    {
        QFile shipped(ShippedAgentPresetsPath()), source(ShippedFile());
        QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(shipped.readAll(), source.readAll());
    }

    void missingFile()
    {
        WorkingDirectory dir;
        const AgentPresets presets = ReadAgentPresets(dir.FilePath(QStringLiteral("agents.ini")));
        QVERIFY(!presets.checked.isValid());
        for (const QList<AgentPreset> &group : presets.groups)
            QVERIFY(group.isEmpty());
        QCOMPARE(presets.FieldText(AgentGroup::AiTraining), QString());
    }

    void malformedLinesPassedOver()
    {
        WorkingDirectory dir;
        const QString path = dir.FilePath(QStringLiteral("agents.ini"));
        Write(path, "GPTBot=before any section\r\n"
                    "[Agents]\r\n"
                    "Checked=last spring\r\n"
                    "[AiTraining]\r\n"
                    "GPTBot=OpenAI\r\n"
                    "just text\r\n"
                    "=no name\r\n"
                    "; CCBot=a comment\r\n"
                    "Googlebot/2.1=a version\r\n"
                    "AI2Bot=a digit\r\n"
                    "Claude Bot=a blank\r\n"
                    "gptbot=twice\r\n"
                    "[Unknown]\r\n"
                    "Unknownbot=a group the program does not offer\r\n"
                    "[aitraining]\r\n"
                    "ClaudeBot=\"Anthropic\"\r\n"
                    "[AiAssistants\r\n"  // no header: the lines after it stay in the section before
                    "Stray=no header\r\n"
                    "\xFF\xFE\x00binary\n"
                    "[SearchEngines]\n"
                    "Bingbot\n"
                    "Yeti=Naver");
        const AgentPresets presets = ReadAgentPresets(path);
        QVERIFY(!presets.checked.isValid());
        QCOMPARE(Names(presets, AgentGroup::AiTraining), (QStringList{"GPTBot", "ClaudeBot", "Stray"}));
        QCOMPARE(presets.Group(AgentGroup::AiTraining).at(1).description, QStringLiteral("Anthropic"));
        QCOMPARE(Names(presets, AgentGroup::SearchEngines), QStringList{"Yeti"});
        QVERIFY(presets.Group(AgentGroup::AllCrawlers).isEmpty());
        QVERIFY(presets.Group(AgentGroup::AiAssistants).isEmpty());
    }

    // A file of the user's own in the working directory is read in place of
    // the one shipped; without it, the shipped one is.
    void ownFileTakesPrecedence()
    {
        WorkingDirectory dir;
        const QString shipped = ShippedFile();
        QCOMPARE(AgentPresetsPath(shipped), shipped);
        Write(dir.FilePath(QStringLiteral("agents.ini")), "[Agents]\nChecked=2030-01-31\n[AiTraining]\nMyBot=mine\n");
        QCOMPARE(AgentPresetsPath(shipped), QStringLiteral("agents.ini"));
        const AgentPresets presets = ReadAgentPresets(AgentPresetsPath(shipped));
        QCOMPARE(presets.checked, QDate(2030, 1, 31));
        QCOMPARE(Names(presets, AgentGroup::AiTraining), QStringList{"MyBot"});
        QVERIFY(presets.Group(AgentGroup::SearchEngines).isEmpty());
    }

    // A folder of that name is no file of the user's.
    void folderNamedLikeTheFileIsPassedOver()
    {
        WorkingDirectory dir;
        QVERIFY(QDir(dir.Path()).mkdir(QStringLiteral("agents.ini")));
        QCOMPARE(AgentPresetsPath(ShippedFile()), ShippedFile());
    }
};

PEMBROOK_TEST(AgentPresetsTest)
#include "AgentPresetsTest.moc"
