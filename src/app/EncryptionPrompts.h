#pragma once
// The FTP client's questions about encryption, answered from what
// settings.ini remembers or by the user in a dialog: whether to go on with a
// server that offers no encryption, and whether to trust a certificate that
// did not pass verification. Tests replace the dialogs so that nothing
// blocks, or drive the dialogs themselves.

#include "app/PromptTexts.h"
#include "ftp/ServerCertificate.h"

#include <functional>

class ProfileFile;
class QMessageBox;
class QWidget;

namespace EncryptionPrompts {

struct UnencryptedAnswer {
    bool proceed = false;
    bool dontAskAgain = false;
};

using AskUnencrypted = std::function<UnencryptedAnswer(const QString &host, qint32 port)>;
using AskCertificate = std::function<bool(const ServerCertificate &certificate, bool changed)>;
// An empty function restores the dialog.
void SetUnencryptedQuestion(AskUnencrypted ask);
void SetCertificateQuestion(AskCertificate ask);

// Yes without asking for a server the user chose so for before with "don't
// ask again"; that choice is remembered only with a yes.
bool ContinueWithoutEncryption(QWidget *parent, ProfileFile &settings, const PromptTexts &texts, const QString &host,
                               qint32 port);
// Yes without asking when the certificate is the one trusted for the server;
// otherwise asked, saying so when another one was trusted. Trusting stores
// the fingerprint.
bool AcceptCertificate(QWidget *parent, ProfileFile &settings, const PromptTexts &texts,
                       const ServerCertificate &certificate);

// The dialogs, built but not shown.
QMessageBox *UnencryptedDialog(QWidget *parent, const PromptTexts &texts);
QMessageBox *CertificateDialog(QWidget *parent, const PromptTexts &texts, const ServerCertificate &certificate,
                               bool changed);

}  // namespace EncryptionPrompts
