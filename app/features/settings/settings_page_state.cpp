/*
 * Backs the server-setup page. On init it loads the stored URL into the field. On save it
 * validates the field, points the ApiService singleton at the typed URL and stores it, then
 * re-reads the effective URL and points the client at that. After every await, each coroutine
 * re-checks a QPointer and mounted(), because the page may close while storage runs. Leaving pops
 * back with true or, with nothing to pop, replaces the page with sign-in.
 */
#include "features/settings/settings_page_state.h"

#include "core/services/api_service.h"
#include "core/services/default_server_url.h"
#include "core/services/settings_service.h"
#include "features/app/app_pages.h"
#include "features/settings/server_url_check.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"
#include "platform/failure_text.h"

#include <QDebug>
#include <QPointer>

namespace settings {

SettingsPageState::SettingsPageState(QObject* parent) : ScreenState(parent) {}

QString SettingsPageState::defaultUrl() { return core::defaultServerUrl(); }

QCoro::Task<> SettingsPageState::_loadCurrentUrl()
{
    QPointer<SettingsPageState> self(this);
    try {
        QCoro::Task<QString> stored = core::SettingsService::getStoredServerUrl();
        const QString url = co_await std::move(stored);
        // The page may be destroyed or unmounted during the read, and then the field is left
        // untouched.
        if (!self || !mounted())
            co_return;
        url_ = url;
        emit urlChanged();
    } catch (const std::exception& error) {
        qWarning() << "The stored server URL could not be read:" << error.what();
    }
}

QCoro::Task<> SettingsPageState::_saveServerUrl()
{
    // The error is set and announced even when it is empty, which clears the message from an
    // earlier attempt.
    urlError_ = checkServerUrl(url_);
    emit urlErrorChanged();
    if (!urlError_.isEmpty())
        co_return;
    QPointer<SettingsPageState> self(this);
    // Copied before any await, so edits to the field made while storing don't change what is
    // stored or applied.
    const QString url = url_;
    try {
        core::ApiService::instance().setBaseUrl(url);
        QCoro::Task<> storing = core::SettingsService::setServerUrl(url);
        co_await std::move(storing);
        // The client follows the stored form at once, so a local server typed without a
        // scheme is reached over http by the sign-in that comes next.
        QCoro::Task<QString> effective = core::SettingsService::getServerUrl();
        const QString effectiveUrl = co_await std::move(effective);
        if (!self || !mounted())
            co_return;
        core::ApiService::instance().setBaseUrl(effectiveUrl);
        messenger().showSnackBar(material::plainSnackBar(QStringLiteral("Server URL updated successfully")));
        leave();
    } catch (const std::exception& error) {
        if (self && mounted())
            messenger().showSnackBar(
                material::plainSnackBar(QStringLiteral("Error updating server URL: ") + platform::failureText(error)));
    }
}

void SettingsPageState::leave()
{
    if (navigator().canPop()) {
        navigator().pop(true);
        return;
    }
    replaceWith(app::pages::loginScreen());
}

} // namespace settings

#include "moc_settings_page_state.cpp"
