#pragma once

#include "platform/connectivity.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace core {

// The server URL kept in the preferences ("server_url"), and which URL is effective now: a
// server in a local network is used only while there is a Wi-Fi or Ethernet link.
class SettingsService {
public:
    SettingsService() = delete;

    // The effective server URL. The link kinds are asked for unless connectivityOverride is given.
    static QCoro::Task<QString> getServerUrl(
        std::optional<QList<platform::ConnectivityResult>> connectivityOverride = std::nullopt);
    // The stored URL, normalised; the default server URL when none is stored.
    static QCoro::Task<QString> getStoredServerUrl();
    static QCoro::Task<> setServerUrl(QString url);

private:
    // Tells a session that waits for its local server from a missing one.
    friend class ApiService;

    static QString _normalizeUrl(const std::optional<QString>& url);
    static bool _isLocalUrl(const QString& url);
    static bool _isLocalHost(const QString& host);
    static bool _supportsLocalNetworking(const QList<platform::ConnectivityResult>& kinds);
};

} // namespace core
