// Whole sessions through the real window against the servers people run, as
// Debian ships them (vsftpd, ProFTPD, Pure-FTPd), each started on 127.0.0.1
// with its own configuration: page 1 to page 5 twice, the site folder
// listed, a folder opened on page 4, robots.txt published first keeping the
// old one ("Replace existing?" unticked), then replacing it; in each
// transfer mode, plain and with TLS forced by the server's defaults, against
// a server that refuses PORT, and behind a firewall that drops the server's
// connection back, with the settings a user starts with. Each session ends
// within 15 s.

#include "robots/ActivityLog.h"
#include "support/InteropServers.h"
#include "support/RobotsExpectations.h"
#include "support/TestRegistry.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(FtpdKind)
Q_DECLARE_METATYPE(FtpdVariant)
Q_DECLARE_METATYPE(FtpTransferMode)

namespace {

constexpr qint64 SessionLimitMs = 15000;
const QByteArray OldRobotsTxt = "User-agent: *\r\nDisallow: /old/\r\n";

// The names in a folder of the server's disk, sorted by their code points.
QStringList EntriesOf(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end());
    return names;
}

// The window's worker thread, where the client makes its sockets, inside
// the namespace of the servers that never connect back while this lives.
class ClientBehindRouter {
public:
    ClientBehindRouter(const MainWindowProbe &form, const NetworkNamespace &space) : form_(form)
    {
        form_.OnClient([&](FtpClient &) { inside_ = std::make_unique<NetworkNamespace::Inside>(space); });
    }
    ~ClientBehindRouter()
    {
        form_.OnClient([this](FtpClient &) { inside_.reset(); });
    }
    bool Entered() const { return inside_ && inside_->Entered(); }

private:
    const MainWindowProbe &form_;
    std::unique_ptr<NetworkNamespace::Inside> inside_;
};

}  // namespace

class InteropWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { servers_.reset(); }

    void vsftpd_data() { Rows(FtpdKind::Vsftpd); }
    void vsftpd() { WholeSessions(FtpdKind::Vsftpd); }
    void proftpd_data() { Rows(FtpdKind::ProFtpd); }
    void proftpd() { WholeSessions(FtpdKind::ProFtpd); }
    void pureFtpd_data() { Rows(FtpdKind::PureFtpd); }
    void pureFtpd() { WholeSessions(FtpdKind::PureFtpd); }

private:
    static void Rows(FtpdKind kind);
    void WholeSessions(FtpdKind kind);
    // Page 1 to page 5 once, keeping (the first session) or replacing the
    // old robots.txt, with `folder` opened and its `ticked` ticked; `took`
    // is the time from page 2's Next to page 5.
    void Session(WindowFixture &w, const DebianFtpd &server, FtpdVariant variant, const QString &site, bool replace,
                 const QByteArray &folder, const QByteArray &ticked, qint64 &took);

    std::unique_ptr<InteropServers> servers_ = std::make_unique<InteropServers>();
};

void InteropWindowTest::Rows(FtpdKind kind)
{
    QTest::addColumn<FtpdVariant>("variant");
    QTest::addColumn<FtpTransferMode>("mode");
    const auto row = [](FtpdVariant variant, FtpTransferMode mode) {
        QTest::addRow("%s, %s", qPrintable(InteropServers::VariantName(variant)), qPrintable(TransferModeName(mode)))
            << variant << mode;
    };
    for (const FtpTransferMode mode : {FtpTransferMode::Active, FtpTransferMode::Passive, FtpTransferMode::Automatic})
        row(FtpdVariant::Plain, mode);
    // TLS with the settings a user starts with (encryption when offered,
    // the automatic mode), and in passive mode.
    row(FtpdVariant::Tls, FtpTransferMode::Automatic);
    row(FtpdVariant::Tls, FtpTransferMode::Passive);
    if (kind != FtpdKind::PureFtpd)  // it has no setting that refuses PORT
        row(FtpdVariant::RefusesActiveMode, FtpTransferMode::Automatic);
    row(FtpdVariant::TlsNeverConnectsBack, FtpTransferMode::Automatic);
}

void InteropWindowTest::WholeSessions(FtpdKind kind)
{
    QFETCH(FtpdVariant, variant);
    QFETCH(FtpTransferMode, mode);
    QString whyNot;
    const DebianFtpd *server = servers_->Server(kind, variant, whyNot);
    REQUIRE_STARTED(server, whyNot);
    const QString site = servers_->NewFolder();
    server->WriteFile(site + QStringLiteral("/index.html"), "<html></html>\n");
    server->WriteFile(site + QStringLiteral("/robots.txt"), OldRobotsTxt);
    server->WriteFile(site + QStringLiteral("/images/logo.png"), "png");
    server->MakeFolder(site + QStringLiteral("/images/private"));

    WindowFixture w({}, false);
    MainWindowProbe &f = w.form();
    std::unique_ptr<ClientBehindRouter> behindRouter;
    if (InteropServers::BehindRouter(variant)) {
        behindRouter = std::make_unique<ClientBehindRouter>(f, servers_->BehindRouter());
        QVERIFY(behindRouter->Entered());
    }
    // Encryption when offered and the automatic mode are where a user
    // starts; anything else is chosen from the Connection menu.
    if (!InteropServers::Encrypted(variant))
        WindowFixture::ChooseFromMenu(f, f.connectionMenu(), f.encryptionAction(FtpEncryption::None));
    if (mode != FtpTransferMode::Automatic)
        WindowFixture::ChooseFromMenu(f, f.connectionMenu(), f.transferModeAction(mode));
    w.answers().trustCertificate = true;
    f.SetClientLimits(InteropClientLimits());

    qint64 took = 0;
    Session(w, *server, variant, site, false, "images", "private", took);
    if (QTest::currentTestFailed())
        return;
    const QString sitePath = server->FilePath(site);
    QCOMPARE(ReadFileBytes(sitePath + QStringLiteral("/robots.txt")),
             QByteArray("User-agent: *\r\nDisallow: /images/private/\r\n"));
    QStringList entries = EntriesOf(sitePath);
    const QStringList backups = entries.filter(QRegularExpression(QStringLiteral("^robots\\[\\d{5}\\]\\.txt$")));
    QCOMPARE(backups.size(), 1);
    QCOMPARE(ReadFileBytes(sitePath + QLatin1Char('/') + backups.first()), OldRobotsTxt);
    QCOMPARE(entries, (QStringList{"images", "index.html", "robots.txt", backups.first()}));
    QCOMPARE(EntriesOf(sitePath + QStringLiteral("/images")), (QStringList{"logo.png", "private"}));
    QVERIFY2(took < SessionLimitMs, qPrintable(QString::number(took)));
    QCOMPARE(w.questions(), InteropServers::Encrypted(variant)
                                ? QStringList{QStringLiteral("certificate 127.0.0.1:%1").arg(server->Port())}
                                : QStringList());

    // New listing, and the same again replacing robots.txt: the backup
    // stays as it was, and no other is made.
    QTest::qWait(QApplication::doubleClickInterval());  // a click on a page just shown does nothing
    WindowFixture::Click(f.newListingButton());
    QCOMPARE(w.VisiblePages(), QStringLiteral("1"));
    Session(w, *server, variant, site, true, "images", "logo.png", took);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ReadFileBytes(sitePath + QStringLiteral("/robots.txt")),
             QByteArray("User-agent: *\r\nDisallow: /images/logo.png\r\n"));
    QCOMPARE(EntriesOf(sitePath), entries);
    QCOMPARE(ReadFileBytes(sitePath + QLatin1Char('/') + backups.first()), OldRobotsTxt);
    QVERIFY2(took < SessionLimitMs, qPrintable(QString::number(took)));
    // The trusted certificate is not asked about again; the login folder
    // holds nothing but the sites.
    QCOMPARE(w.questions().size(), InteropServers::Encrypted(variant) ? 1 : 0);
    QVERIFY(!QFile::exists(server->FilePath(QStringLiteral("robots.txt"))));
}

void InteropWindowTest::Session(WindowFixture &w, const DebianFtpd &server, FtpdVariant variant, const QString &site,
                                bool replace, const QByteArray &folder, const QByteArray &ticked, qint64 &took)
{
    MainWindowProbe &f = w.form();
    WindowFixture::TypeInto(f.siteFolderEdit(), site);
    w.FillPage1(server.User(), server.Password(), server.Host(), server.Port());
    QCOMPARE(w.VisiblePages(), QStringLiteral("2"));
    // The file of the ticks alone, whose bytes these sessions check; each
    // server's robots.txt is fetched by FtpInteropTest.
    WindowFixture::Click(f.keepCurrentRulesCheckBox());
    QVERIFY(!f.keepCurrentRulesCheckBox()->isChecked());
    WindowFixture::Click(f.uploadCheckBox());
    if (f.overwriteCheckBox()->isChecked() != replace)
        WindowFixture::Click(f.overwriteCheckBox());
    QVERIFY(f.uploadCheckBox()->isChecked());
    QCOMPARE(f.overwriteCheckBox()->isChecked(), replace);

    QElapsedTimer session;
    session.start();
    WindowFixture::Click(f.optionsNextButton());
    QTRY_VERIFY_WITH_TIMEOUT(w.VisiblePages() == QLatin1String("4") || !w.errors().isEmpty(), 3000);
    QVERIFY2(w.errors().isEmpty(),
             qPrintable(QStringLiteral("after %1 ms: %2").arg(session.elapsed()).arg(w.errors().join('\n'))));
    // Whatever the site folder holds (the servers list in an order of their
    // own), but robots.txt, which is seen, not offered.
    QByteArrayList rows = CheckListNames(f.checkList());
    std::sort(rows.begin(), rows.end());
    QByteArrayList onDisk;
    for (const QString &name : EntriesOf(server.FilePath(site)))
        if (name != QLatin1String("robots.txt"))
            onDisk << name.toUtf8();
    QCOMPARE(rows, onDisk);
    QVERIFY(f.serverDirectory().RobotsTxtListed());
    w.DoubleClickRow(folder);
    QVERIFY2(w.errors().isEmpty(),
             qPrintable(QStringLiteral("after %1 ms: %2").arg(session.elapsed()).arg(w.errors().join('\n'))));
    QCOMPARE(f.named<QLabel>("Label13")->text(), QStringLiteral("/%1/").arg(QString::fromUtf8(folder)));
    w.ToggleRow(w.RowOf(ticked));
    WindowFixture::Publish(f);
    took = session.elapsed();
    QVERIFY2(w.errors().isEmpty(), qPrintable(QStringLiteral("after %1 ms: %2").arg(took).arg(w.errors().join('\n'))));
    QCOMPARE(w.VisiblePages(), QStringLiteral("5"));

    // The log, line by line. Where the automatic mode moves to passive mode
    // it says so once, right after the first listing was asked for; the
    // next session with the server starts in passive mode.
    const ActivityLog &log = f.activityLog();
    QStringList expected = {
        LoggedText(LogSlot::ConnectFTP),
        LoggedText(InteropServers::Encrypted(variant) ? LogSlot::ConnectionEncrypted : LogSlot::ConnectionNotEncrypted),
        log.Message(LogSlot::ChangeToSiteFolder, site),
        LoggedText(LogSlot::QueryList),
        LoggedText(LogSlot::BuildList),
        LoggedText(LogSlot::ListFilesAndDirs),
        log.Message(LogSlot::OpenFolder, QStringLiteral("/%1/").arg(QString::fromUtf8(folder))),
        LoggedText(LogSlot::QueryList),
        LoggedText(LogSlot::BuildList),
        LoggedText(LogSlot::ListFilesAndDirs),
        LoggedText(LogSlot::QueryUserAgent),
        LoggedText(LogSlot::AddUserAgent),
        LoggedText(LogSlot::BuildRobotsTxt),
        LoggedText(LogSlot::SaveRobotsTxt),
        LoggedText(replace ? LogSlot::LastRobotsTxtDelete : LogSlot::LastRobotsTxtRename),
        LoggedText(LogSlot::NewRobotsTxtUpload),
        LoggedText(LogSlot::CheckUploadedRobotsTxt),
        LoggedText(LogSlot::DisconnectFTP)};
    QStringList messages = w.LogMessages();
    const QString switched = LoggedText(LogSlot::SwitchToPassive);
    const bool movesToPassive =
        !replace && (variant == FtpdVariant::RefusesActiveMode || InteropServers::BehindRouter(variant));
    if (movesToPassive) {
        const qsizetype at = expected.indexOf(LoggedText(LogSlot::QueryList)) + 1;
        QVERIFY2(messages.size() > at && messages.at(at).startsWith(switched), qPrintable(messages.join('\n')));
        messages.removeAt(at);
    }
    QVERIFY2(messages == expected, qPrintable(messages.join(QLatin1Char('\n'))));
}

PEMBROOK_TEST(InteropWindowTest)
#include "InteropWindowTest.moc"
