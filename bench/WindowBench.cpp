#include "WindowBench.h"

#include "BenchError.h"
#include "Timing.h"
#include "support/PyFtpd.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

WindowBench::WindowBench(const QString &host, quint16 port, const QString &user, const QString &password)
{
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
    TForm1 &form = Form();
    QAction *item = mode == FtpTransferMode::Passive  ? form.Passziv1
                    : mode == FtpTransferMode::Active ? form.Aktiv1
                                                      : form.Automatikus1;
    item->trigger();
    Require(item->isChecked() && form.IdFTP1.TransferMode == mode, QStringLiteral("Choosing the transfer mode"));
}

void WindowBench::Choose(ListingMode mode, bool upload)
{
    TForm1 &form = Form();
    QRadioButton *button = mode == ListingMode::FilesAndDirs ? form.RadioButton1
                           : mode == ListingMode::OnlyFiles  ? form.RadioButton2
                                                             : form.RadioButton3;
    if (!button->isChecked())
        WindowFixture::Click(button);
    if (form.CheckBox2->isChecked() != upload)
        WindowFixture::Click(form.CheckBox2);
    Require(button->isChecked() && form.CheckBox2->isChecked() == upload, QStringLiteral("Choosing the mode"));
}

double WindowBench::List(int expectedEntries)
{
    TForm1 &form = Form();
    // Every listing logs in anew, as curl does.
    form.IdFTP1.Disconnect();
    Settle();
    const double milliseconds = TimeMilliseconds([&] { WindowFixture::Click(form.Button2); });
    Require(window_.VisiblePages() == QLatin1String("3"), QStringLiteral("Page 2's Next"));
    Require(form.CheckList.Count() == expectedEntries,
            QStringLiteral("The listing (%1 entries instead of %2)").arg(form.CheckList.Count()).arg(expectedEntries));
    form.Timer1Timer();
    Settle();
    Require(window_.VisiblePages() == QLatin1String("4"), QStringLiteral("The timer's tick"));
    return milliseconds;
}

double WindowBench::ClickSelectAll(bool expectTicked)
{
    TForm1 &form = Form();
    const double milliseconds = TimeMilliseconds([&] {
        WindowFixture::Click(form.CheckBox4);
        Settle();
    });
    const int count = form.CheckList.Count();
    Require(form.CheckBox4->isChecked() == expectTicked && count > 0
                && form.CheckList.Checked(0) == expectTicked && form.CheckList.Checked(count - 1) == expectTicked,
            QStringLiteral("Select all"));
    return milliseconds;
}

double WindowBench::Publish()
{
    TForm1 &form = Form();
    const double milliseconds = TimeMilliseconds([&] { WindowFixture::Click(form.Button4); });
    Require(window_.VisiblePages() == QLatin1String("5"), QStringLiteral("Page 4's Next"));
    return milliseconds;
}

void WindowBench::Back()
{
    WindowFixture::Click(Form().Button7);
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Page 4's Back"));
}

void WindowBench::StartOver()
{
    // A click on page 5 at once would be taken for a double click's second half.
    QTest::qWait(QApplication::doubleClickInterval());
    WindowFixture::Click(Form().Button6);
    WindowFixture::Click(Form().Button1);
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Starting over"));
}

void WindowBench::SwitchTo(const PyFtpd &server)
{
    WindowFixture::Click(Form().Button3);
    window_.FillPage1(server.User(), server.Password(), server.Host(), server.Port());
    Settle();
    Require(window_.VisiblePages() == QLatin1String("2"), QStringLiteral("Changing the server"));
}
