/*
 * Keeps the server URL in the preferences and works out which URL to use now. Every read and write
 * goes through _normalizeUrl, which fills in the default URL and adds a scheme. getServerUrl then
 * sends a local-network URL back only while a Wi-Fi or Ethernet link exists; otherwise it logs the
 * reason and returns the default URL.
 */
#include "core/services/settings_service.h"

#include "core/services/debug_log_service.h"
#include "core/services/default_server_url.h"
#include "platform/preferences.h"

#include <QUrl>

namespace core {

namespace {
const QString kServerUrlKey = QStringLiteral("server_url");

bool hasScheme(const QString& url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}
} // namespace

QCoro::Task<QString> SettingsService::getServerUrl(
    std::optional<QList<platform::ConnectivityResult>> connectivityOverride)
{
    const platform::Preferences preferences;
    const std::optional<QString> stored = co_await preferences.getString(kServerUrlKey);
    const QString url = _normalizeUrl(stored);
    QList<platform::ConnectivityResult> kinds;
    if (connectivityOverride) {
        kinds = *connectivityOverride;
    } else {
        const platform::Connectivity connectivity;
        kinds = co_await connectivity.checkConnectivity();
    }
    if (!_isLocalUrl(url) || _supportsLocalNetworking(kinds))
        co_return url;

    QStringList names;
    for (const platform::ConnectivityResult kind : kinds)
        names.append(platform::toWireName(kind));
    DebugLogService::instance().log(
        QStringLiteral(
            "Detected %1 connection. Local server \"%2\" is not reachable – falling back to default cloud URL.")
            .arg(names.join(QStringLiteral(", ")), QUrl(url).toDisplayString(QUrl::RemoveUserInfo)));
    co_return defaultServerUrl();
}

QCoro::Task<QString> SettingsService::getStoredServerUrl()
{
    const platform::Preferences preferences;
    const std::optional<QString> stored = co_await preferences.getString(kServerUrlKey);
    co_return _normalizeUrl(stored);
}

QCoro::Task<> SettingsService::setServerUrl(QString url)
{
    const platform::Preferences preferences;
    co_await preferences.setString(kServerUrlKey, _normalizeUrl(url));
}

QString SettingsService::_normalizeUrl(const std::optional<QString>& url)
{
    // Absent, empty and whitespace-only values all become the default URL.
    const QString trimmed = url ? url->trimmed() : QString();
    if (trimmed.isEmpty())
        return defaultServerUrl();
    if (hasScheme(trimmed))
        return trimmed;
    // A local server on a port speaks plain http too: the port takes no part in locality.
    QString host = trimmed.section(QLatin1Char('/'), 0, 0);
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // A bracketed address keeps its colons, since they belong to the address.
    if (colon >= 0 && !host.startsWith(QLatin1Char('[')))
        host.truncate(colon);
    return (_isLocalHost(host) ? QStringLiteral("http://") : QStringLiteral("https://")) + trimmed;
}

bool SettingsService::_isLocalUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return false;
    // An unparseable URL is never local; when no host was parsed, the authority is tested instead.
    return _isLocalHost(parsed.host().isEmpty() ? parsed.authority() : parsed.host());
}

bool SettingsService::_isLocalHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    const QString lowered = host.toLower();
    if (lowered == QLatin1String("localhost") || lowered == QLatin1String("127.0.0.1") ||
        lowered.startsWith(QLatin1String("10.")) || lowered.startsWith(QLatin1String("192.168.")))
        return true;
    if (lowered.startsWith(QLatin1String("172."))) {
        const QStringList parts = lowered.split(QLatin1Char('.'));
        bool isNumber = false;
        const int second = parts.size() >= 2 ? parts[1].toInt(&isNumber) : 0;
        return isNumber && second >= 16 && second <= 31;
    }
    return false;
}

bool SettingsService::_supportsLocalNetworking(const QList<platform::ConnectivityResult>& kinds)
{
    return kinds.contains(platform::ConnectivityResult::wifi) || kinds.contains(platform::ConnectivityResult::ethernet);
}

} // namespace core
