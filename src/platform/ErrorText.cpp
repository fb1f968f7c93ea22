#include "platform/ErrorText.h"

#include "platform/Errors.h"

std::optional<QString> ErrorTextOf(const std::function<void()> &work)
{
    try {
        work();
        return std::nullopt;
    } catch (const PembrookError &error) {
        return error.Text();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}
