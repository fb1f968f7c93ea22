// Every design name of the window is the object name of exactly one control,
// of the expected class, in the expected place, playing the role its C++
// member names; the language table sets it under the expected key. Language
// files, the language table and the documentation refer to controls by these
// names, so the link between them and the code is checked here.

#include "app/LanguageTable.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace {
using Role = std::function<const QObject *(const MainWindowProbe &)>;

// One row of the expected layout; the test checks each field of a row on its own, so a row with an
// empty role and no language key still pins the class and the place of its control.
struct DesignName {
    // Must match the objectName of exactly one object below the window; a name used twice fails
    // the size check in the test.
    const char *objectName;
    // Compared with metaObject()->className(), which gives the most derived class that declares
    // Q_OBJECT, so a subclass without that macro would report its base class instead.
    const char *className;
    const char *container;  // the nearest named object that holds it; "" for the window itself
    Role role;  // the control in the role the window gives it; empty for a text only
    const char *languageKey = nullptr;  // "Section/Key" of the text the language table sets on it
};

// The object name of the nearest ancestor that has one.
QString ContainerOf(const QObject *object)
{
    // Walks up from the parent and stops at the first ancestor with a name, or at the topmost one
    // even if unnamed, so unnamed holder widgets in between are skipped. A stop at ClientArea
    // gives an empty string: Panel1 held there is reported as lying in the window itself, which
    // matches its container "".
    for (const QObject *parent = object->parent(); parent; parent = parent->parent())
        if (!parent->objectName().isEmpty() || !parent->parent())
            return parent->objectName() == QLatin1String("ClientArea") ? QString() : parent->objectName();
    // Reached only when the object has no parent at all.
    return QString();
}

// Gathers every table row that names the object, in table order; a control set by two rows gives
// two keys and so fails the comparison with the single expected key. Rows with a null objectName
// never match.
QStringList LanguageKeysOf(const QString &objectName)
{
    QStringList keys;
    for (const LanguageRow &row : LanguageTable)
        if (row.objectName && objectName == QLatin1String(row.objectName))
            keys << QString::fromLatin1(row.section) + QLatin1Char('/') + QString::fromLatin1(row.key);
    return keys;
}

// Turns a pointer to a getter of MainWindowProbe into a Role; the pointer is a template argument,
// so the lambda captures nothing and each getter gets its own instantiation.
template <auto Accessor>
Role Member()
{
    return [](const MainWindowProbe &probe) -> const QObject * { return (probe.*Accessor)(); };
}

// Captures the mode by value, so each row's Role keeps its own radio button; TransferMode and
// Encryption below follow the same pattern.
Role Radio(ListingMode mode)
{
    return [mode](const MainWindowProbe &probe) -> const QObject * { return probe.listingModeRadio(mode); };
}

Role TransferMode(FtpTransferMode mode)
{
    return [mode](const MainWindowProbe &probe) -> const QObject * { return probe.transferModeAction(mode); };
}

Role Encryption(FtpEncryption encryption)
{
    return [encryption](const MainWindowProbe &probe) -> const QObject * { return probe.encryptionAction(encryption); };
}

// Reaches the menu bar through the probe's window rather than through a getter of the probe.
Role MenuBar()
{
    return [](const MainWindowProbe &probe) -> const QObject * { return probe.window().menuBar(); };
}

using P = MainWindowProbe;
// Rows are checked one by one, in any order. A row with {} as role checks only class, place and
// language key; a row without a fifth field expects the language table to set no text on that
// control.
const DesignName DesignNames[] = {
    // The pages, stacked in the client area
    {"Panel1", "QFrame", "", Member<&P::connectionPage>()},
    {"Panel2", "QFrame", "", Member<&P::optionsPage>()},
    {"Panel3", "QFrame", "", Member<&P::fetchingPage>()},
    {"Panel4", "QFrame", "", Member<&P::selectionPage>()},
    {"Panel6", "QFrame", "", Member<&P::reviewPage>()},
    {"Panel5", "QFrame", "", Member<&P::resultsPage>()},
    // Page 1: connection data
    {"Label6", "QLabel", "Panel1", {}, "Step1/Caption"},
    {"Label1", "QLabel", "Panel1", {}, "Step1/Username"},
    {"Edit1", "KeyHookLineEdit", "Panel1", Member<&P::userNameEdit>()},
    {"Label2", "QLabel", "Panel1", {}, "Step1/Password"},
    {"Edit2", "KeyHookLineEdit", "Panel1", Member<&P::passwordEdit>()},
    {"Label3", "QLabel", "Panel1", {}, "Step1/Host"},
    {"Edit3", "KeyHookLineEdit", "Panel1", Member<&P::hostEdit>()},
    {"Label4", "QLabel", "Panel1", {}, "Step1/Port"},
    {"Edit4", "KeyHookLineEdit", "Panel1", Member<&P::portEdit>()},
    {"Label12", "QLabel", "Panel1", {}, "Step1/Folder"},
    {"Edit6", "KeyHookLineEdit", "Panel1", Member<&P::siteFolderEdit>()},
    {"Button1", "QPushButton", "Panel1", Member<&P::connectionNextButton>(), "GlobalStrings/Next"},
    // Page 2: options
    {"Label11", "QLabel", "Panel2", {}, "Step2/Caption"},
    {"CheckBox1", "QCheckBox", "Panel2", Member<&P::saveRobotsTxtCheckBox>(), "Step2/FileListToRobotsTxt"},
    {"CheckBox2", "QCheckBox", "Panel2", Member<&P::uploadCheckBox>(), "Step2/UploadRobotsTxt"},
    {"CheckBox5", "QCheckBox", "Panel2", Member<&P::overwriteCheckBox>(), "Step2/IfExistsThenOverwrite"},
    {"CheckBox3", "QCheckBox", "Panel2", Member<&P::saveLogCheckBox>(), "Step2/SaveLog"},
    {"CheckBox6", "QCheckBox", "Panel2", Member<&P::keepCurrentRulesCheckBox>(), "Step2/KeepCurrentRules"},
    {"GroupBox1", "QGroupBox", "Panel2", {}, "Step2/ListSettingsGroup"},
    {"RadioButton1", "QRadioButton", "GroupBox1", Radio(ListingMode::FilesAndDirs), "Step2/FilesAndDirs"},
    {"RadioButton2", "QRadioButton", "GroupBox1", Radio(ListingMode::OnlyFiles), "Step2/OnlyFiles"},
    {"RadioButton3", "QRadioButton", "GroupBox1", Radio(ListingMode::OnlyDirs), "Step2/OnlyDirs"},
    {"Label9", "QLabel", "Panel2", {}, "Step2/UserAgentBox"},
    {"Edit5", "KeyHookLineEdit", "Panel2", Member<&P::userAgentEdit>()},
    {"Label10", "QLabel", "Panel2", {}, "Step2/UserAgentBoxComment"},
    {"ComboBox1", "QComboBox", "Panel2", Member<&P::presetComboBox>()},
    {"Label23", "QLabel", "Panel2", {}, "Step2/Sitemap"},
    {"Edit7", "KeyHookLineEdit", "Panel2", Member<&P::sitemapEdit>()},
    {"Button3", "QPushButton", "Panel2", Member<&P::optionsBackButton>(), "GlobalStrings/Back"},
    {"Button2", "QPushButton", "Panel2", Member<&P::optionsNextButton>(), "GlobalStrings/Next"},
    // Page 3: fetching the list
    {"Label7", "QLabel", "Panel3", {}, "Step3/Caption"},
    {"Label14", "QLabel", "Panel3", {}},
    {"Label20", "QLabel", "Panel3", {}},
    {"Button9", "QPushButton", "Panel3", Member<&P::cancelButton>(), "GlobalStrings/Cancel"},
    // Page 4: selection
    {"Label8", "QLabel", "Panel4", {}, "Step4/Caption"},
    {"Button8", "QPushButton", "Panel4", Member<&P::upButton>(), "Step4/Up"},
    {"CheckBox4", "QCheckBox", "Panel4", Member<&P::selectAllCheckBox>(), "Step4/CheckAll"},
    {"CheckBox7", "QCheckBox", "Panel4", Member<&P::wholeSiteCheckBox>(), "Step4/WholeSite"},
    {"Label13", "QLabel", "Panel4", {}},
    {"Label15", "QLabel", "Panel4", {}},
    {"Label22", "QLabel", "Panel4", {}, "Step4/EmptyFolder"},
    {"CheckListBox1", "QListView", "Panel4", Member<&P::entryList>()},
    {"Button7", "QPushButton", "Panel4", Member<&P::selectionBackButton>(), "GlobalStrings/Back"},
    {"Button4", "QPushButton", "Panel4", Member<&P::selectionNextButton>(), "GlobalStrings/Next"},
    // The review page
    {"Label16", "QLabel", "Panel6", {}, "Review/Caption"},
    {"Memo1", "QPlainTextEdit", "Panel6", Member<&P::reviewFileView>()},
    {"Label17", "QLabel", "Panel6", {}},
    {"Label18", "QLabel", "Panel6", {}},
    {"ListBox1", "QListWidget", "Panel6", Member<&P::reviewNoticeList>()},
    {"CheckBox8", "QCheckBox", "Panel6", Member<&P::folderRulesCheckBox>(), "Review/FolderRules"},
    {"Button10", "QPushButton", "Panel6", Member<&P::reviewBackButton>(), "GlobalStrings/Back"},
    {"Button11", "QPushButton", "Panel6", Member<&P::reviewNextButton>(), "GlobalStrings/Next"},
    // Page 5: results
    {"Label5", "QLabel", "Panel5", {}, "Step5/Caption"},
    {"Label21", "QLabel", "Panel5", {}},
    {"Button12", "QPushButton", "Panel5", Member<&P::openFolderButton>(), "Step5/OpenFolder"},
    {"naplo", "QListView", "Panel5", Member<&P::logView>()},
    {"Button6", "QPushButton", "Panel5", Member<&P::newListingButton>(), "Step5/NewList"},
    {"Button5", "QPushButton", "Panel5", Member<&P::closeButton>(), "GlobalStrings/Close"},
    // The menu bar and the timer
    {"MainMenu1", "QMenuBar", "", MenuBar()},
    {"Fjl1", "QMenu", "MainMenu1", Member<&P::fileMenu>(), "Menu/File"},
    {"Kilps1", "QAction", "Fjl1", Member<&P::exitAction>(), "Menu/Exit"},
    {"Nyelv1", "QMenu", "MainMenu1", Member<&P::languageMenu>(), "Menu/Langs"},
    {"Kapcsolat1", "QMenu", "MainMenu1", Member<&P::connectionMenu>(), "Menu/Connection"},
    {"Automatikus1", "QAction", "Kapcsolat1", TransferMode(FtpTransferMode::Automatic), "Menu/TransferAutomatic"},
    {"Aktiv1", "QAction", "Kapcsolat1", TransferMode(FtpTransferMode::Active), "Menu/TransferActive"},
    {"Passziv1", "QAction", "Kapcsolat1", TransferMode(FtpTransferMode::Passive), "Menu/TransferPassive"},
    {"TitkositasHaVan1", "QAction", "Kapcsolat1", Encryption(FtpEncryption::IfAvailable), "Menu/EncryptionIfAvailable"},
    {"TitkositasKell1", "QAction", "Kapcsolat1", Encryption(FtpEncryption::Required), "Menu/EncryptionRequired"},
    {"TitkositasNelkul1", "QAction", "Kapcsolat1", Encryption(FtpEncryption::None), "Menu/EncryptionNone"},
    {"Honlap1", "QAction", "MainMenu1", Member<&P::websiteAction>(), "Menu/Website"},
    {"Timer1", "QTimer", "", Member<&P::fetchingTimer>()},
};
}  // namespace

class DesignNamesTest : public QObject {
    Q_OBJECT
private slots:
    // For each row, finds the single object of that name anywhere below the window, then compares
    // its class, its container, the object its role returns and the language keys that name it.
    void eachDesignNameIsTheControlOfItsRole()
    {
        // Every control is wired to what exists already: a list's row
        // delegate follows the list's model, so the model comes first.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QObject::connect")));
        // Made after failOnWarning, so a connect warning printed while the window is built fails
        // the test.
        WindowFixture w;
        for (const DesignName &expected : DesignNames) {
            const QString name = QString::fromLatin1(expected.objectName);
            // findChildren searches recursively by default, which also reaches actions inside
            // menus and the timer.
            const QList<QObject *> found = w.window().findChildren<QObject *>(name);
            QVERIFY2(found.size() == 1, qPrintable(name + QStringLiteral(": %1 objects").arg(found.size())));
            // Reached only with exactly one object found, since a failed QVERIFY2 returns from the
            // test.
            const QObject *control = found.constFirst();
            // QTest compares two const char * values by their text, not by pointer.
            QCOMPARE(control->metaObject()->className(), expected.className);
            QVERIFY2(ContainerOf(control) == QLatin1String(expected.container),
                     qPrintable(name + QStringLiteral(" lies in ") + ContainerOf(control)));
            // Roles are compared by identity: the probe must hand out this very object, not merely
            // one of the same name.
            if (expected.role)
                QVERIFY2(expected.role(w.form()) == control, qPrintable(name + QStringLiteral(": another role")));
            const QStringList keys = LanguageKeysOf(name);
            // A null languageKey expects an empty list, so a text the table sets on a control
            // marked as having none fails here.
            QCOMPARE(keys,
                     expected.languageKey ? QStringList{QString::fromLatin1(expected.languageKey)} : QStringList());
        }
        // No error may have been reported while the window was built and inspected.
        QCOMPARE(w.errors(), QStringList());
    }

    // Every control that the language table names carries that name.
    void everyNameOfTheLanguageTableIsInTheTable()
    {
        // The reverse check: names the language table uses but the expected layout lacks, gathered
        // in full so one failure lists them all.
        QStringList missing;
        for (const LanguageRow &row : LanguageTable) {
            // Rows with a null objectName are left out, as LanguageKeysOf also skips them.
            if (!row.objectName)
                continue;
            // Searches by text with qstrcmp, since pointer equality would miss equal strings held
            // at different addresses.
            const auto listed = std::find_if(std::begin(DesignNames), std::end(DesignNames), [&](const DesignName &n) {
                return qstrcmp(n.objectName, row.objectName) == 0;
            });
            if (listed == std::end(DesignNames))
                missing << QString::fromLatin1(row.objectName);
        }
        QCOMPARE(missing, QStringList());
    }
};
PEMBROOK_TEST(DesignNamesTest)
#include "DesignNamesTest.moc"
