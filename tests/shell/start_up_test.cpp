/*
 * Runs app::main and MyApp as the engine would, through FakeHost, which hands App a QML engine, a
 * data folder and a window. Every channel goes through one process-wide InterceptingMessenger over
 * a FakePlatform. The tests check that a bundle without fonts stops start-up before any root is
 * shown, the first page and theme, that the dark-mode switch keeps pages and provided objects, the
 * themes built from a desktop accent or from the seed colour, and the table of named routes.
 * Unlike the ShellHarness tests these run in real time.
 */
#include "fake_clock.h"
#include "intercepting_messenger.h"
#include "shell_harness.h"

#include "fake_platform/fake_platform.h"

#include "core/bloc/theme_bloc.h"
#include "core/models/unit.h"
#include "core/providers/unit_provider.h"
#include "engine/app_host.h"
#include "engine/channel_names.h"
#include "engine/method_codec.h"
#include "features/app/app_pages.h"
#include "features/app/app_start.h"
#include "features/app/debug_print.h"
#include "features/app/my_app.h"
#include "features/app/routes.h"
#include "features/main/feature_pages.h"
#include "material/theme/theme.h"
#include "platform/platform_messenger.h"

#include "await_task.h"

#include <QCborValue>
#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using shelltest::InterceptingMessenger;

// The process-wide ApiService made by the root keeps App's channels for the whole process,
// so the fake platform and the channels in front of it live as long.
InterceptingMessenger& processChannels()
{
    // Made with new and never deleted, so they stay valid to the very end of the process.
    static auto* platform = new testsupport::FakePlatform();
    static auto* channels = [] {
        auto* messenger = new InterceptingMessenger(platform->appMessenger());
        // Runs once, on the first call, making this interceptor the platform messenger for every
        // later test.
        platform::setMessenger(messenger);
        return messenger;
    }();
    return *channels;
}

// What the engine hands App: a QML engine, the channels, the bundle's data folder, and the
// window that shows App's root.
class FakeHost : public engine::AppHost {
public:
    // main reads the bundle from this folder; an empty one ends start-up early, as the first test
    // shows.
    explicit FakeHost(QString dataDir) : dataDir_(std::move(dataDir))
    {
        engine_.addImportPath(QStringLiteral("qrc:/"));
        window_->resize(480, 860);
    }
    // The window, with the root items it owns, goes in the destructor body, before any member and
    // so before the QML engine.
    ~FakeHost() override { window_.reset(); }

    QQmlEngine& qmlEngine() override { return engine_; }
    // Every host in the process shares the same channels.
    engine::BinaryMessenger& messenger() override { return processChannels(); }
    QString dataDir() const override { return dataDir_; }
    void showRoot(QQuickItem* root) override
    {
        root_ = root;
        root->setParentItem(window_->contentItem());
        // The window's content item owns the root, as with the harness's host.
        root->setParent(window_->contentItem());
        root->setSize(window_->size());
        window_->show();
    }

    QQuickItem* root() const { return root_; }
    QQuickWindow& window() { return *window_; }
    // Found through the engine; null when main never made a navigator.
    material::Navigator* navigator() { return material::Navigator::of(&engine_); }
    app::MyApp* myApp() const
    {
        // MyApp is looked for only among the root's direct children.
        return root_ ? root_->findChild<app::MyApp*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

private:
    QString dataDir_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_ = std::make_unique<QQuickWindow>();
    QPointer<QQuickItem> root_;
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::debugPrint = [this](const QString& message) { traces.append(message); };
    }
    void TearDown() override { app::debugPrint = app::printToStderr; }

    QStringList traces;
};

TEST_F(StartUpTest, FontThatCannotBeLoadedEndsStartUpBeforeTheRoot)
{
    QTemporaryDir emptyBundle;
    FakeHost host(emptyBundle.path());
    // Runs main's task to its end before the checks.
    testsupport::awaitTask(app::main(host));

    EXPECT_EQ(host.root(), nullptr);
    // Start-up stopped before the debug-print function was replaced.
    app::debugPrint(QStringLiteral("still here"));
    EXPECT_EQ(traces, QStringList{QStringLiteral("still here")});
}

TEST_F(StartUpTest, ShowsTheSplashInTheDarkThemeThenSignInAndDropsDebugTraces)
{
    // Reset to light, so the dark check below shows that main chose dark.
    material::Theme::instance().setDark(false); // whatever an earlier run chose
    FakeHost host(QStringLiteral(DRAVIKS_TEST_BUNDLE_DATA));
    testsupport::awaitTask(app::main(host));

    ASSERT_NE(host.root(), nullptr);
    EXPECT_EQ(host.window().title(), QStringLiteral("Dravik"));
    ASSERT_NE(host.navigator(), nullptr);
    ASSERT_EQ(host.navigator()->depth(), 1);
    EXPECT_EQ(host.navigator()->route(0).page.component.toUrl(), app::pages::splashScreen());
    EXPECT_TRUE(material::Theme::instance().dark());
    // The three families must come from the bundle's fonts.
    for (const char* family : {"Manrope", "Prata", "Material Symbols Outlined"})
        EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;

    // After main, debugPrint drops traces, so this call records nothing.
    app::debugPrint(QStringLiteral("SplashScreen: Retrieved user role: null"));
    EXPECT_TRUE(traces.isEmpty());

    // Real-time pauses give the pictures settled frames; they are written only when
    // DRAVIKS_SCREENSHOT_DIR is set.
    QTest::qWait(1600);
    shelltest::ShellHarness::savePicture(host.window(), QStringLiteral("shell-splash.png"));
    // Nobody is signed in on the fake platform: sign-in follows about 2.5 s after start.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host.navigator()->route(0).page.component.toUrl() == app::pages::loginScreen(); }, 5000));
    // The sign-in page replaced the splash at index 0, so the stack stays one deep.
    QTest::qWait(600);
    shelltest::ShellHarness::savePicture(host.window(), QStringLiteral("shell-sign-in.png"));
}

TEST_F(StartUpTest, DarkModeSwitchSwapsTheThemeAndKeepsPagesAndProvidedObjects)
{
    FakeHost host(QStringLiteral(DRAVIKS_TEST_BUNDLE_DATA));
    testsupport::awaitTask(app::main(host));
    app::MyApp* root = host.myApp();
    ASSERT_NE(root, nullptr);
    material::Navigator& navigator = root->navigator();
    QQuickItem* page = navigator.pageItem(0);
    // The address is kept to show that the same provided object survives both toggles.
    core::UnitProvider* units = &root->providers().read<core::UnitProvider>();
    auto& themeBloc = root->providers().read<core::ThemeBloc>();

    EXPECT_TRUE(material::Theme::instance().dark());
    // The toggle changes the theme singleton before it returns.
    themeBloc.toggle();
    EXPECT_FALSE(material::Theme::instance().dark());
    EXPECT_EQ(navigator.depth(), 1);
    // The very same page item: the switch rebuilds no page.
    EXPECT_EQ(navigator.pageItem(0), page);
    EXPECT_EQ(&root->providers().read<core::UnitProvider>(), units);
    themeBloc.toggle();
    EXPECT_TRUE(material::Theme::instance().dark());
}

struct AccentCase {
    const char* name;
    std::optional<QRgb> accent; // none: the desktop offers none
};

void PrintTo(const AccentCase& value, std::ostream* out) { *out << value.name; }

class AccentTest : public StartUpTest, public ::testing::WithParamInterface<AccentCase> {};

TEST_P(AccentTest, ThemesComeFromTheAccentColourElseFromTheSeed)
{
    const std::optional<QRgb> accent = GetParam().accent;
    // Every dynamic-colour request is answered as a successful method response carrying the accent
    // as an integer, or null.
    processChannels().intercept(QString::fromLatin1(engine::channels::kDynamicColor),
                                [accent](const QByteArray&, engine::BinaryReply reply, engine::BinaryMessenger&) {
                                    const QCborValue answer =
                                        accent ? QCborValue(qint64(*accent)) : QCborValue(QCborValue::Null);
                                    reply(engine::encodeResponse(engine::MethodResponse::success(answer)));
                                });
    QQmlEngine engine;
    {
        // MyApp is made directly, without main, in a scope so it is gone before the handler is
        // removed.
        app::MyApp root(engine);
        shelltest::settleEvents();
        // A null answer falls back to kSeedColor.
        const QColor seed = accent ? QColor::fromRgba(*accent) : QColor::fromRgba(material::kSeedColor);
        EXPECT_EQ(material::Theme::instance().lightScheme(), material::color::ColorScheme::tonalSpot(seed, false));
        EXPECT_EQ(material::Theme::instance().darkScheme(), material::color::ColorScheme::tonalSpot(seed, true));
        // The fallback light scheme is built from its own fixed colour whatever the desktop
        // answered.
        EXPECT_EQ(app::MyApp::_getFallbackLightColorScheme(),
                  material::color::ColorScheme::tonalSpot(QColor::fromRgba(0xFF4ECCA3), false));
    }
    // The channel serves the whole process, so the test's handler is replaced with an empty one
    // before the next test.
    processChannels().intercept(QString::fromLatin1(engine::channels::kDynamicColor), {});
}

INSTANTIATE_TEST_SUITE_P(Desktop, AccentTest,
                         ::testing::Values(AccentCase{"accent", 0xFF3366CC}, AccentCase{"none", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RouteTableTest, UnitRoutesHandTheUnitOnAndOnlyBuiltPagesAreListed)
{
    core::Unit unit;
    unit.id = QStringLiteral("u-7");
    unit.name = QStringLiteral("Lake House");
    QVariantMap arguments;
    arguments.insert(QStringLiteral("unit"), QVariant::fromValue(unit));

    // The third field marks a route that takes the unit: analytics passes it on, units does not.
    const app::NamedRoute analytics{QStringLiteral("/property-analytics"), QUrl(QStringLiteral("qrc:/x/Analytics.qml")),
                                    true};
    const material::Page page = app::pageFor(analytics, arguments);
    EXPECT_EQ(page.component.toUrl(), analytics.page);
    EXPECT_EQ(page.properties.value(QStringLiteral("unit")).value<core::Unit>(), unit);
    // Without arguments no unit property is set at all.
    EXPECT_FALSE(app::pageFor(analytics, QVariant()).properties.contains(QStringLiteral("unit")));
    const app::NamedRoute units{QStringLiteral("/units"), QUrl(QStringLiteral("qrc:/x/Units.qml")), false};
    // A route without that mark ignores its arguments entirely.
    EXPECT_TRUE(app::pageFor(units, arguments).properties.isEmpty());

    QStringList names;
    for (const app::NamedRoute& route : app::namedRoutes())
        names.append(route.name);
    // All four named routes are listed, in this order, whether their pages are built or not.
    EXPECT_EQ(names, (QStringList{QStringLiteral("/add-device"), QStringLiteral("/units"),
                                  QStringLiteral("/airbnb-scenes"), QStringLiteral("/property-analytics")}));
    const auto table = app::routeTable();
    // The route table holds a route exactly when its page is available.
    for (const app::NamedRoute& route : app::namedRoutes())
        EXPECT_EQ(table.contains(route.name), features::isPageAvailable(route.page)) << route.name.toStdString();
}

} // namespace
