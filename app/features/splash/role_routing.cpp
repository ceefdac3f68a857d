#include "features/splash/role_routing.h"

#include "core/services/api_service.h"
#include "features/app/app_pages.h"
#include "features/app/debug_print.h"

#include <QPointer>

namespace splash {

QUrl screenForRole(std::optional<qint64> role)
{
    return role == kAdminRole ? app::pages::adminMainScreen() : app::pages::mainScreen();
}

QCoro::Task<> routeByRole(app::ScreenState& screen, QString screenName)
{
    QPointer<app::ScreenState> self(&screen);
    core::ApiService& api = screen.providers().read<core::ApiService>();
    QCoro::Task<std::optional<qint64>> reading = api.getUserRole();
    const std::optional<qint64> role = co_await std::move(reading);

    const QString roleText = role ? QString::number(*role) : QStringLiteral("null");
    app::debugPrint(screenName + QStringLiteral(": Retrieved user role: ") + roleText);
    if (role == kAdminRole)
        app::debugPrint(screenName + QStringLiteral(": Routing to AdminMainScreen"));
    else
        app::debugPrint(screenName + QStringLiteral(": Routing to MainScreen (role: ") + roleText + QLatin1Char(')'));

    if (!self || !self->mounted())
        co_return;
    // The role's screen is the only page: a sign-in screen left below it (registration leaves
    // two) would be one back key away from a signed-in session.
    self->replaceAllWith(screenForRole(role));
}

} // namespace splash
