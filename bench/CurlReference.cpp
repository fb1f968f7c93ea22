#include "CurlReference.h"

#include "BenchError.h"
#include "Timing.h"
#include "support/Fixtures.h"
#include "support/PyFtpd.h"

#include <QProcess>

namespace {
constexpr int CurlLimitMs = 120000;
}

CurlReference::CurlReference(const PyFtpd &server, bool tls) : server_(server), tls_(tls)
{
    if (!output_.isValid())
        throw BenchError(QStringLiteral("Cannot make a temporary directory for curl's output"));
}

double CurlReference::Run(const QStringList &arguments, bool passive)
{
    // -P with our address: active mode, the server connects back to us;
    // --disable-eprt: PORT, as the program sends. --ftp-pasv: EPSV, as the
    // program sends in passive mode.
    const QString url = QStringLiteral("ftp://%1:%2/").arg(server_.Host()).arg(server_.Port());
    QStringList all = {QStringLiteral("-s"), QStringLiteral("-S")};
    if (tls_)
        all << QStringLiteral("--ssl-reqd") << QStringLiteral("-k");
    if (passive)
        all << QStringLiteral("--ftp-pasv");
    else
        all << QStringLiteral("-P") << server_.Host() << QStringLiteral("--disable-eprt");
    all << QStringLiteral("-u") << server_.User() + QLatin1Char(':') + server_.Password();
    all += arguments;
    all.replaceInStrings(QStringLiteral("{url}"), url);

    QProcess curl;
    curl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    curl.setStandardOutputFile(QProcess::nullDevice());
    const BenchClock::time_point start = BenchClock::now();
    curl.start(QStringLiteral("curl"), all);
    if (!curl.waitForFinished(CurlLimitMs) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        throw BenchError(QStringLiteral("curl %1 failed: %2 (exit code %3)")
                             .arg(all.join(QLatin1Char(' ')), curl.errorString())
                             .arg(curl.exitCode()));
    return MillisecondsSince(start);
}

double CurlReference::List(bool passive)
{
    return Run({QStringLiteral("-o"), output_.filePath(QStringLiteral("list.txt")), QStringLiteral("{url}")}, passive);
}

double CurlReference::NameList(bool passive)
{
    return Run({QStringLiteral("-l"), QStringLiteral("-o"), output_.filePath(QStringLiteral("nlst.txt")),
                QStringLiteral("{url}")},
               passive);
}

double CurlReference::Store(const QString &localPath, const QString &remoteName)
{
    return Run({QStringLiteral("-T"), localPath, QStringLiteral("{url}") + remoteName});
}

double CurlReference::Fetch(const QString &remoteName, const QString &localPath)
{
    return Run({QStringLiteral("-o"), localPath, QStringLiteral("{url}") + remoteName});
}

QByteArray CurlReference::LastListing() const { return ReadFileBytes(output_.filePath(QStringLiteral("list.txt"))); }
