#pragma once
// A self-signed server certificate made for one test by the openssl
// command: an EC key and certificate in one PEM file, for the given names
// (DNS names and IP addresses; the first is the common name), valid for a
// week.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestCertificate {
public:
    explicit TestCertificate(const QStringList &names = {QStringLiteral("127.0.0.1")});

    bool Made() const { return error_.isEmpty(); }
    QString Error() const { return error_; }
    QString PemPath() const { return dir_.filePath(QStringLiteral("server.pem")); }
    QString Sha256() const { return sha256_; }  // 64 lowercase hex digits

private:
    QTemporaryDir dir_;
    QString error_;
    QString sha256_;
};
