#include "app/widgets/ErrorDisplay.h"

#include "platform/ErrorText.h"
#include "platform/ErrorTexts.h"

#include <QApplication>
#include <QMessageBox>

namespace ErrorDisplay {

namespace {
Display &CurrentDisplay()
{
    static Display display;
    return display;
}

void ShowMessageBox(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
}  // namespace

QString DisplayText(const QString &errorText) { return ErrorTexts::Sentence(errorText); }

void SetDisplay(Display display) { CurrentDisplay() = std::move(display); }

void Show(const QString &errorText)
{
    const QString text = DisplayText(errorText);
    if (const Display &display = CurrentDisplay())
        display(text);
    else
        ShowMessageBox(text);
}

bool Guard(const std::function<void()> &handler)
{
    const std::optional<QString> error = ErrorTextOf(handler);
    if (error)
        Show(*error);
    return !error;
}

}  // namespace ErrorDisplay
