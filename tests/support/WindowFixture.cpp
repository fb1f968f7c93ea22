#include "support/WindowFixture.h"

#include "app/EncryptionPrompts.h"
#include "support/RobotsExpectations.h"

#include "app/widgets/KeyHookLineEdit.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

WindowFixture::WindowFixture(const Prepare &prepare, bool plainFtp)
{
    if (prepare)
        prepare(dir_);
    EncryptionPrompts::SetUnencryptedQuestion([this](const QString &host, qint32 port) {
        questions_.append(QStringLiteral("unencrypted %1:%2").arg(host).arg(port));
        return EncryptionPrompts::UnencryptedAnswer{answers_.continueUnencrypted, answers_.dontAskAgain};
    });
    EncryptionPrompts::SetCertificateQuestion([this](const ServerCertificate &certificate, bool changed) {
        questions_.append(QStringLiteral("certificate %1:%2%3")
                              .arg(certificate.host)
                              .arg(certificate.port)
                              .arg(changed ? QStringLiteral(" changed") : QString()));
        return answers_.trustCertificate;
    });
    form_ = std::make_unique<MainWindow>();
    probe_ = std::make_unique<MainWindowProbe>(*form_);
    if (plainFtp)
        probe_->SetClientEncryption(FtpEncryption::None);
    form_->show();
    form_->activateWindow();
    if (!QTest::qWaitForWindowExposed(form_.get()))
        qWarning("the main window was not exposed");
}

WindowFixture::~WindowFixture()
{
    probe_.reset();
    form_.reset();
    EncryptionPrompts::SetUnencryptedQuestion({});
    EncryptionPrompts::SetCertificateQuestion({});
}

QString WindowFixture::VisiblePages() const
{
    QStringList pages;
    const std::pair<QFrame *, const char *> stacking[] = {
        {probe_->fetchingPage(), "3"},  {probe_->connectionPage(), "1"}, {probe_->optionsPage(), "2"},
        {probe_->selectionPage(), "4"}, {probe_->reviewPage(), "6"},     {probe_->resultsPage(), "5"}};
    for (const auto &[panel, number] : stacking)
        if (panel->isVisible())
            pages << QString::fromLatin1(number);
    return pages.join(QLatin1Char(','));
}

void WindowFixture::TypeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar typed : text) {
        if (typed.unicode() < 128) {
            QTest::keyClick(field, typed.toLatin1());
        } else {
            // QTest types ASCII only; other letters come as their own text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }
}

void WindowFixture::Click(QAbstractButton *button, Qt::MouseButton mouseButton)
{
    ClickAndGoOn(button, mouseButton);
    WaitForWorkOf(button);
}

void WindowFixture::ClickAndGoOn(QAbstractButton *button, Qt::MouseButton mouseButton)
{
    WaitUntilItTakesInput(button);
    QTest::mouseClick(button, mouseButton);
}

void WindowFixture::WaitUntilItTakesInput(QWidget *control)
{
    if (auto *window = qobject_cast<MainWindow *>(control->window()))
        MainWindowProbe(*window).WaitUntilItTakesInput(control);
}

void WindowFixture::WaitForWorkOf(QWidget *control)
{
    if (auto *window = qobject_cast<MainWindow *>(control->window()))
        if (!MainWindowProbe(*window).WaitForWork())
            qFatal("The window's work did not end");
}

void WindowFixture::FillPage1(const QString &user, const QString &password, const QString &host, int port)
{
    TypeInto(probe_->userNameEdit(), user);
    TypeInto(probe_->passwordEdit(), password);
    TypeInto(probe_->hostEdit(), host);
    TypeInto(probe_->portEdit(), QString::number(port));
    Click(probe_->connectionNextButton());
}

bool WindowFixture::ListAndWaitForPage4()
{
    Click(probe_->optionsNextButton());
    return QTest::qWaitFor([this] { return VisiblePages() == QLatin1String("4"); }, 5000);
}

void WindowFixture::ToggleRow(int row)
{
    probe_->entryList()->setFocus();
    probe_->entryList()->setCurrentIndex(probe_->checkList().index(row));
    QTest::keyClick(probe_->entryList(), Qt::Key_Space);
}

void WindowFixture::ChooseFromMenu(const MainWindowProbe &form, QMenu *menu, QAction *item)
{
    menu->popup(form.window().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY_WITH_TIMEOUT(!menu->isVisible(), 2000);
}

int WindowFixture::RowOf(const QByteArray &name) const
{
    return static_cast<int>(CheckListNames(probe_->checkList()).indexOf(name));
}

void WindowFixture::DoubleClickRow(const QByteArray &name)
{
    QListView *list = probe_->entryList();
    const QRect rect = list->visualRect(probe_->checkList().index(RowOf(name)));
    const QPoint at(rect.right() - 4, rect.center().y());
    // A click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    WaitForWorkOf(list);
}

QStringList WindowFixture::LogMessages() const { return MessagesOf(probe_->activityLog()); }

QStringList WindowFixture::TextsThatDoNotFit() const
{
    // Judged by Qt's own size hints, independently of how the window chose
    // its scale.
    QStringList cut;
    for (QWidget *widget : form_->findChildren<QWidget *>()) {
        bool fits = true;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                     : label->sizeHint().width() <= label->width();
        } else if (qobject_cast<QAbstractButton *>(widget)) {
            fits = widget->sizeHint().width() <= widget->width() && widget->sizeHint().height() <= widget->height() + 2;
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            fits = group->fontMetrics().horizontalAdvance(group->title()) + 16 <= group->width();
        }
        if (!fits)
            cut << widget->objectName() + QStringLiteral(": ") + widget->property("text").toString();
    }
    return cut;
}

void WindowFixture::Publish(const MainWindowProbe &form)
{
    Click(form.selectionNextButton());
    if (form.reviewPage()->isVisible())
        Click(form.reviewNextButton());
}
