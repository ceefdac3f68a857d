#include "features/app/my_app.h"

#include "core/bloc/theme_bloc.h"
#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "core/services/bluetooth_service/bluetooth_service.h"
#include "features/app/app_pages.h"
#include "features/app/routes.h"
#include "features/main/screen_scope.h"
#include "features/scheduling/scheduling_providers.h"
#include "material/theme/theme.h"
#include "platform/dynamic_color.h"

#include <QLocale>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>

namespace app {

MyApp::MyApp(QQmlEngine& engine, QObject* parent)
    : QObject(parent), engine_(engine), messenger_(engine), navigator_(engine, &messenger_)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    provideObjects();
    features::provideTo(engine_, providers_);
    material::Theme::instance().setSchemes(_getFallbackLightColorScheme(), _getFallbackDarkColorScheme());
    followThemeBloc();
    loadDynamicColors();
    navigator_.setRoutes(routeTable());
}

MyApp::~MyApp() { features::withdrawFrom(engine_); }

void MyApp::provideObjects()
{
    // The ApiService is the process-wide instance; nothing here releases it.
    providers_.addExisting(core::ApiService::instance());
    // Made on its first read, and released (its channels closed) only if something read it.
    providers_.addExisting<core::BluetoothService>(&core::BluetoothService::instance,
                                                   [](core::BluetoothService& service) { service.dispose(); });
    providers_.addLazy<core::UnitProvider>([](core::ProviderScope&) { return std::make_unique<core::UnitProvider>(); });
    providers_.addLazy<core::ThemeBloc>([](core::ProviderScope&) { return std::make_unique<core::ThemeBloc>(); },
                                        [](core::ThemeBloc& bloc) { bloc.close(); });
    for (const core::Provider& provide : scheduling::getSchedulingProviders())
        provide(providers_);
}

void MyApp::followThemeBloc()
{
    // The root reads the ThemeBloc at once; every new state swaps the theme (a 200 ms blend)
    // while the pages and the provided objects stay.
    core::ThemeBloc& bloc = providers_.read<core::ThemeBloc>();
    material::Theme::instance().setDark(bloc.isDarkMode());
    connect(&bloc, &core::BlocBase::stateChanged, this,
            [&bloc] { material::Theme::instance().setDark(bloc.isDarkMode()); });
}

QCoro::Task<> MyApp::loadDynamicColors()
{
    QPointer<MyApp> self(this);
    std::optional<QColor> accent;
    try {
        const platform::DynamicColor dynamicColor;
        accent = co_await dynamicColor.accentColor();
    } catch (const std::exception&) {
        // A desktop without the service offers no accent colour: the seed stays.
    }
    if (!self || !accent)
        co_return;
    auto [light, dark] = material::schemesForAccent(accent);
    material::Theme::instance().setSchemes(std::move(light), std::move(dark));
}

material::color::ColorScheme MyApp::_getFallbackLightColorScheme()
{
    return material::schemesForAccent(std::nullopt).first;
}

material::color::ColorScheme MyApp::_getFallbackDarkColorScheme()
{
    return material::schemesForAccent(std::nullopt).second;
}

QQuickItem* MyApp::build()
{
    // The home route goes in first, so the page stack shows it at once, without a transition.
    material::Route home;
    home.page.component = pages::splashScreen();
    QCoro::Task<QVariant> homeShown = navigator_.push(std::move(home));

    QQmlComponent component(&engine_, pages::navigatorHost());
    QObject* created = component.create();
    auto* root = qobject_cast<QQuickItem*>(created);
    if (!root) {
        delete created;
        std::fprintf(stderr, "Draviks: the window's content could not be made: %s\n",
                     qPrintable(component.errorString()));
        return nullptr;
    }
    setParent(root);
    connect(root, &QQuickItem::windowChanged, root, [root](QQuickWindow* window) {
        if (!window)
            return;
        window->setTitle(QString::fromLatin1(kTitle));
        // Keys reach the pages (and the ways back) before anything was clicked.
        root->forceActiveFocus();
    });
    return root;
}

} // namespace app

#include "moc_my_app.cpp"
