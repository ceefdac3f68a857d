#pragma once

#include <QUrl>

namespace app::pages {

// The window's content: the page stack with the snack-bar and modal hosts.
inline QUrl navigatorHost() { return QUrl(QStringLiteral("qrc:/Draviks/Material/NavigatorHost.qml")); }
// The shell's screens, by where their QML modules put them in the resources.
inline QUrl splashScreen() { return QUrl(QStringLiteral("qrc:/Draviks/Splash/SplashScreen.qml")); }
inline QUrl loginScreen() { return QUrl(QStringLiteral("qrc:/Draviks/Auth/LoginScreen.qml")); }
inline QUrl registerScreen() { return QUrl(QStringLiteral("qrc:/Draviks/Auth/RegisterScreen.qml")); }
inline QUrl mainScreen() { return QUrl(QStringLiteral("qrc:/Draviks/Main/MainScreen.qml")); }
inline QUrl adminMainScreen() { return QUrl(QStringLiteral("qrc:/Draviks/Admin/AdminMainScreen.qml")); }
// Server setup in its first-run form.
inline QUrl settingsPage() { return QUrl(QStringLiteral("qrc:/Draviks/Settings/SettingsPage.qml")); }

} // namespace app::pages
