#pragma once

#include "core/providers/provider_scope.h"
#include "material/color/color_scheme.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QObject>

class QQmlEngine;
class QQuickItem;

namespace app {

// The application root. It makes the shared objects available to every screen of its QML
// engine (in this order, each made on its first read: the ApiService instance, a fresh
// UnitProvider, a ThemeBloc, the scheduling providers), shows the light or dark theme that
// ThemeBloc asks for, built from the desktop's accent colour or else from the seed colour,
// and holds the page stack with SplashScreen as its first route and the named routes.
// It lives as long as the process; the provided objects are released when it goes.
class MyApp : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Dravik";

    explicit MyApp(QQmlEngine& engine, QObject* parent = nullptr);
    ~MyApp() override;

    // Makes the window's content (the page stack, its snack bars and dialogs) and takes it
    // as its parent. Null when the content could not be made; the reason went to stderr.
    QQuickItem* build();

    core::ProviderScope& providers() { return providers_; }
    material::Navigator& navigator() { return navigator_; }
    material::Messenger& messenger() { return messenger_; }

    static material::color::ColorScheme _getFallbackLightColorScheme();
    static material::color::ColorScheme _getFallbackDarkColorScheme();

private:
    void provideObjects();
    void followThemeBloc();
    // The desktop's accent colour, when it offers one, replaces the seed in both themes.
    QCoro::Task<> loadDynamicColors();

    QQmlEngine& engine_;
    core::ProviderScope providers_;
    material::Messenger messenger_;
    material::Navigator navigator_;
};

} // namespace app
