/*
 * Checks a typed server URL by parsing it strictly, first as given and then with a scheme in
 * front.
 */
#include "features/settings/server_url_check.h"

#include <QUrl>

namespace settings {

namespace {
bool hasAuthority(const QString& candidate)
{
    const QUrl url(candidate, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}
} // namespace

QString checkServerUrl(const QString& text)
{
    // Only a truly empty text gets this message; whitespace-only text trims to empty and fails
    // below as invalid.
    if (text.isEmpty())
        return QStringLiteral("Please enter server URL");
    const QString trimmed = text.trimmed();
    if (hasAuthority(trimmed) || hasAuthority(QStringLiteral("https://") + trimmed) ||
        hasAuthority(QStringLiteral("http://") + trimmed))
        return {};
    return QStringLiteral("Please enter a valid URL");
}

} // namespace settings
