#pragma once
// What the user has decided about servers, kept in settings.ini by host and
// port: certificates trusted although they did not pass verification
// ([TrustedCertificates] host:port=SHA-256 fingerprint in lowercase hex), and
// servers without encryption where the user chose not to be asked again
// ([UnencryptedServers] host:port=1).

#include "files/ProfileFile.h"

enum class CertificateStanding {
    Unknown,  // nothing trusted for this server
    Trusted,  // the fingerprint the user trusted
    Changed,  // another certificate was trusted for this server
};

CertificateStanding StandingOf(const ProfileFile &settings, const QString &host, qint32 port, const QString &sha256);
void TrustCertificate(ProfileFile &settings, const QString &host, qint32 port, const QString &sha256);

bool UnencryptedAllowed(const ProfileFile &settings, const QString &host, qint32 port);
void AllowUnencrypted(ProfileFile &settings, const QString &host, qint32 port);
