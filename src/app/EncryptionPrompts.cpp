#include "app/EncryptionPrompts.h"

#include "app/widgets/ErrorDisplay.h"
#include "platform/ErrorTexts.h"
#include "platform/Errors.h"
#include "settings/ServerTrust.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace EncryptionPrompts {

namespace {

AskUnencrypted &UnencryptedQuestion()
{
    static AskUnencrypted ask;
    return ask;
}

AskCertificate &CertificateQuestion()
{
    static AskCertificate ask;
    return ask;
}

// Continue and Cancel, or Trust and Cancel; Cancel is the default, so that
// Enter does not give the password away.
QMessageBox *TwoButtonBox(QWidget *parent, const QString &title, const QString &yes, const QString &cancel)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, QString(), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("EncryptionQuestion"));
    QPushButton *yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    yesButton->setObjectName(QStringLiteral("Yes"));
    QPushButton *cancelButton = box->addButton(cancel, QMessageBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("Cancel"));
    box->setDefaultButton(cancelButton);
    box->setEscapeButton(cancelButton);
    return box;
}

bool Accepted(QMessageBox &box)
{
    return box.clickedButton() && box.buttonRole(box.clickedButton()) == QMessageBox::AcceptRole;
}

QString Day(const QDateTime &time) { return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat); }

}  // namespace

void SetUnencryptedQuestion(AskUnencrypted ask) { UnencryptedQuestion() = std::move(ask); }

void SetCertificateQuestion(AskCertificate ask) { CertificateQuestion() = std::move(ask); }

QMessageBox *UnencryptedDialog(QWidget *parent, const PromptTexts &texts)
{
    QMessageBox *box = TwoButtonBox(parent, texts[PromptText::UnencryptedTitle], texts[PromptText::Continue],
                                    texts[PromptText::Cancel]);
    box->setText(texts[PromptText::UnencryptedQuestion]);
    box->setCheckBox(new QCheckBox(texts[PromptText::UnencryptedDontAsk], box));
    return box;
}

QMessageBox *CertificateDialog(QWidget *parent, const PromptTexts &texts, const ServerCertificate &certificate,
                               bool changed)
{
    QMessageBox *box =
        TwoButtonBox(parent, texts[PromptText::CertificateTitle], texts[PromptText::Trust], texts[PromptText::Cancel]);
    QStringList lines;
    if (changed)
        lines << texts[PromptText::CertificateChanged] << QString();
    lines << texts[PromptText::CertificateIntro].arg(ErrorTexts::HostAndPort(certificate.host, certificate.port))
          << QString() << texts[PromptText::CertificateSubject].arg(certificate.subject)
          << texts[PromptText::CertificateIssuer].arg(certificate.issuer)
          << texts[PromptText::CertificateValidity].arg(Day(certificate.validFrom), Day(certificate.validUntil))
          << texts[PromptText::CertificateFingerprint].arg(certificate.sha256) << QString()
          << texts[PromptText::CertificateProblems];
    for (const QString &problem : certificate.problems)
        lines << QStringLiteral("• ") + problem;
    box->setTextFormat(Qt::PlainText);
    box->setText(lines.join(QLatin1Char('\n')));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return box;
}

bool ContinueWithoutEncryption(QWidget *parent, ProfileFile &settings, const PromptTexts &texts, const QString &host,
                               qint32 port)
{
    if (UnencryptedAllowed(settings, host, port))
        return true;
    UnencryptedAnswer answer;
    if (UnencryptedQuestion()) {
        answer = UnencryptedQuestion()(host, port);
    } else {
        std::unique_ptr<QMessageBox> box(UnencryptedDialog(parent, texts));
        box->exec();
        answer = {Accepted(*box), box->checkBox()->isChecked()};
    }
    if (answer.proceed && answer.dontAskAgain)
        AllowUnencrypted(settings, host, port);
    return answer.proceed;
}

bool AcceptCertificate(QWidget *parent, ProfileFile &settings, const PromptTexts &texts,
                       const ServerCertificate &certificate)
{
    const CertificateStanding standing = StandingOf(settings, certificate.host, certificate.port, certificate.sha256);
    if (standing == CertificateStanding::Trusted)
        return true;
    const bool changed = standing == CertificateStanding::Changed;
    bool trusted = false;
    if (CertificateQuestion()) {
        trusted = CertificateQuestion()(certificate, changed);
    } else {
        std::unique_ptr<QMessageBox> box(CertificateDialog(parent, texts, certificate, changed));
        box->exec();
        trusted = Accepted(*box);
    }
    if (!trusted)
        return false;
    // Asked in the middle of the handshake: a settings file that cannot be
    // written is told, and the certificate holds for this connection.
    try {
        TrustCertificate(settings, certificate.host, certificate.port, certificate.sha256);
    } catch (const PembrookError &error) {
        ErrorDisplay::Show(error.Text());
    }
    return true;
}

}  // namespace EncryptionPrompts
