#pragma once

#include "features/app/screen_state.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace splash {

inline constexpr qint64 kAdminRole = 3;

// The screen of a stored role: the admin console for role 3, else (1, 2, any other role or
// none) the main screen.
QUrl screenForRole(std::optional<qint64> role);

// Reads the stored role and, if the screen is still shown, shows the role's screen as the only page.
// The traces go through debugPrint under the screen's name ("SplashScreen", "LoginScreen").
// A failure to read the role is raised to the caller.
QCoro::Task<> routeByRole(app::ScreenState& screen, QString screenName);

} // namespace splash
