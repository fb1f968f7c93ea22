#include "platform/ErrorDisplay.h"

#include "platform/Errors.h"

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
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
}  // namespace

QString DisplayText(const QString &errorText)
{
    if (!errorText.isEmpty() && errorText.back().unicode() > u'.')
        return errorText + QLatin1Char('.');
    return errorText;
}

void SetDisplay(Display display) { CurrentDisplay() = std::move(display); }

void Show(const QString &errorText)
{
    const QString text = DisplayText(errorText);
    if (const Display &display = CurrentDisplay())
        display(text);
    else
        ShowMessageBox(text);
}

std::optional<QString> ErrorText(const std::function<void()> &handler)
{
    try {
        handler();
        return std::nullopt;
    } catch (const PembrookError &error) {
        return error.Text();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}

bool Guard(const std::function<void()> &handler)
{
    const std::optional<QString> error = ErrorText(handler);
    if (error)
        Show(*error);
    return !error;
}

}  // namespace ErrorDisplay
