#pragma once
// The real main window in a fresh working directory, with the error display
// recorded, for tests that drive it through key and mouse events. The
// window's client speaks plain FTP unless asked otherwise; the log line that
// says so is PlainFtpMessage.

#include "support/Fixtures.h"
#include "support/MainWindowProbe.h"

#include <QString>
#include <memory>

inline const QString PlainFtpMessage =
    QStringLiteral("A kapcsolat NEM titkosított: a jelszó és a lista titkosítatlanul megy át.");

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;

class WindowFixture {
public:
    // Files put into the working directory before the window is created.
    using Prepare = std::function<void(const WorkingDirectory &)>;
    // `plainFtp` sets the window's client to plain FTP after start-up, as
    // the scripted servers speak no TLS; false leaves what settings.ini says.
    explicit WindowFixture(const Prepare &prepare = {}, bool plainFtp = true);
    ~WindowFixture();

    MainWindow &window() { return *form_; }
    // The window's controls and state, as tests reach them.
    MainWindowProbe &form() { return *probe_; }
    MainWindowProbe *operator->() { return probe_.get(); }
    const WorkingDirectory &dir() const { return dir_; }
    QStringList &errors() { return errors_.shown; }
    // The encryption questions asked: "unencrypted host:port" or
    // "certificate host:port" (with " changed" when another one was
    // trusted). Each is answered as set below; no dialog blocks.
    QStringList &questions() { return questions_; }
    struct Answers {
        bool continueUnencrypted = false;
        bool dontAskAgain = false;
        bool trustCertificate = false;
    };
    Answers &answers() { return answers_; }

    // The visible pages in stacking order, e.g. "1" or "2,4"; "6" is the
    // review page.
    QString VisiblePages() const;

    // The object names of the controls whose text does not fit them whole.
    QStringList TextsThatDoNotFit() const;

    // Types into a field as a user would: click into it, select all, type.
    static void TypeInto(QLineEdit *field, const QString &text);
    // Clicks, then waits (bounded) until the network work that the click
    // started has ended and its end has been shown. A button of a page
    // that has only just appeared is clicked once it takes clicks, as a
    // user who has seen the page would.
    static void Click(QAbstractButton *button, Qt::MouseButton mouseButton = Qt::LeftButton);
    // The same, without waiting for the work the click starts.
    static void ClickAndGoOn(QAbstractButton *button, Qt::MouseButton mouseButton = Qt::LeftButton);
    static void WaitForWorkOf(QWidget *control);
    static void WaitUntilItTakesInput(QWidget *control);
    // Page 4's Next, then the review page's Next, each clicked as a user
    // does; waits (bounded) until publishing has ended.
    static void Publish(const MainWindowProbe &form);
    // Fills page 1 and presses its Next.
    void FillPage1(const QString &user, const QString &password, const QString &host, int port);
    // Presses Next on page 2 and waits (bounded) until page 4 shows.
    bool ListAndWaitForPage4();

    // Opens `menu` of the window's menu bar as a user does and clicks `item`.
    static void ChooseFromMenu(const MainWindowProbe &form, QMenu *menu, QAction *item);

    // Ticks or clears one row of page 4 as a user does: make it current,
    // press Space.
    void ToggleRow(int row);
    // The row of page 4's list that shows `name`, or -1.
    int RowOf(const QByteArray &name) const;
    // Opens the folder of that row with a double click, as the system
    // delivers one, and waits (bounded) until its listing has ended.
    void DoubleClickRow(const QByteArray &name);
    // The messages of the log lines, without their timestamps.
    QStringList LogMessages() const;

private:
    WorkingDirectory dir_;
    ErrorRecorder errors_;
    QStringList questions_;
    Answers answers_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<MainWindowProbe> probe_;
};
