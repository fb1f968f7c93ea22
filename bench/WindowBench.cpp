#include "WindowBench.h"

#include "BenchError.h"
#include "Timing.h"
#include "support/PyFtpd.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>

WindowBench::WindowBench(const QString &host, quint16 port, const QString &user, const QString &password)
{
    window_.answers().trustCertificate = true;
    window_.FillPage1(user, password, host, port);
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("page 1's Next"));
}

WindowBench::WindowBench(const PyFtpd &server)
    : WindowBench(server.Host(), server.Port(), server.User(), server.Password())
{
}

void WindowBench::Require(bool condition, const QString &what)
{
    if (!condition || !window_.errors().isEmpty())
        throw BenchError(QStringLiteral("%1 went wrong: pages %2 shown, errors: %3")
                             .arg(what, window_.VisiblePages(), window_.errors().join(QStringLiteral("; "))));
}

// Layout and painting that a step posted happen before the next step.
void WindowBench::Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void WindowBench::ChooseTransferMode(FtpTransferMode mode)
{
    MainWindowProbe &form = Form();
    QAction *item = form.transferModeAction(mode);
    item->trigger();
    Require(item->isChecked() && form.client().TransferMode == mode, QStringLiteral("Choosing the transfer mode"));
}

void WindowBench::ChooseEncryption(FtpEncryption encryption)
{
    MainWindowProbe &form = Form();
    QAction *item = form.encryptionAction(encryption);
    item->trigger();
    Require(item->isChecked() && form.client().Encryption == encryption, QStringLiteral("Choosing the encryption"));
}

void WindowBench::Choose(ListingMode mode, bool upload)
{
    MainWindowProbe &form = Form();
    QRadioButton *button = form.listingModeRadio(mode);
    if (!button->isChecked())
        WindowFixture::Click(button);
    if (form.uploadCheckBox()->isChecked() != upload)
        WindowFixture::Click(form.uploadCheckBox());
    Require(button->isChecked() && form.uploadCheckBox()->isChecked() == upload, QStringLiteral("Choosing the mode"));
}

double WindowBench::List(int expectedEntries)
{
    MainWindowProbe &form = Form();
    // Every listing logs in anew, as curl does.
    form.DisconnectClient();
    Settle();
    WindowFixture::WaitUntilItTakesInput(form.optionsNextButton());
    const double milliseconds = TimeMilliseconds([&] { WindowFixture::Click(form.optionsNextButton()); });
    // A listing that took longer than page 3's period shows page 4 as it ends.
    const QString shown = window_.VisiblePages();
    Require(shown == QLatin1String("3") || shown == QLatin1String("4"), QStringLiteral("Page 2's Next"));
    Require(
        form.checkList().Count() == expectedEntries,
        QStringLiteral("The listing (%1 entries instead of %2)").arg(form.checkList().Count()).arg(expectedEntries));
    if (shown == QLatin1String("3"))
        form.TickFetchingTimer();
    Settle();
    Require(window_.VisiblePages() == QLatin1String("4"), QStringLiteral("The timer's tick"));
    return milliseconds;
}

double WindowBench::ClickSelectAll(bool expectTicked)
{
    MainWindowProbe &form = Form();
    WindowFixture::WaitUntilItTakesInput(form.selectAllCheckBox());
    const double milliseconds = TimeMilliseconds([&] {
        WindowFixture::Click(form.selectAllCheckBox());
        Settle();
    });
    const int count = form.checkList().Count();
    Require(form.selectAllCheckBox()->isChecked() == expectTicked && count > 0
                && form.checkList().Checked(0) == expectTicked && form.checkList().Checked(count - 1) == expectTicked,
            QStringLiteral("Select all"));
    return milliseconds;
}

double WindowBench::Publish()
{
    MainWindowProbe &form = Form();
    WindowFixture::WaitUntilItTakesInput(form.selectionNextButton());
    // Page 4's Next builds the file the review page shows; its Next publishes it.
    const double milliseconds = TimeMilliseconds([&] { WindowFixture::Publish(form); });
    Require(window_.VisiblePages() == QLatin1String("5"), QStringLiteral("Page 4's Next"));
    return milliseconds;
}

void WindowBench::Back()
{
    WindowFixture::Click(Form().selectionBackButton());
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Page 4's Back"));
}

void WindowBench::StartOver()
{
    WindowFixture::Click(Form().newListingButton());
    WindowFixture::Click(Form().connectionNextButton());
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Starting over"));
}

void WindowBench::SwitchTo(const PyFtpd &server)
{
    WindowFixture::Click(Form().optionsBackButton());
    window_.FillPage1(server.User(), server.Password(), server.Host(), server.Port());
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Changing the server"));
}
