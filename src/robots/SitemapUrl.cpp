#include "robots/SitemapUrl.h"

#include <QUrl>
#include <algorithm>

std::optional<QByteArray> SitemapUrl(const QString &typed)
{
    const bool blankOrControl = std::any_of(
        typed.begin(), typed.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
    if (typed.isEmpty() || blankOrControl)
        return std::nullopt;
    const QUrl url(typed, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()
        || url.hasFragment())
        return std::nullopt;
    return url.toEncoded();
}
