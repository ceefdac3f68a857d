/*
 * Builds, for each test, a QML engine, a navigator and a shown window on top of one process-wide
 * fake platform, with the API client pointed at the test's HTTP server. ProcessPlatform is made
 * once and installed as the platform messenger, and SetUp resets its recorded state first. SetUp
 * stores the server's URL as a preference and reloads it before any page can call the server;
 * TearDown destroys the window before the objects its QML uses. The helpers find items by visible
 * object name, scroll them into view and wait for motion to end before they send mouse or key
 * events.
 */
#include "screen_fixture.h"

#include "await_task.h"
#include "quick_items.h"

#include "core/bloc/theme_bloc.h"
#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "features/main/screen_scope.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"
#include "platform/platform_messenger.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <utility>

// The kit every screen uses; a suite imports its features' modules itself.
Q_IMPORT_QML_PLUGIN(Draviks_MaterialPlugin)
Q_IMPORT_QML_PLUGIN(Draviks_WidgetsPlugin)

namespace testsupport {

namespace {

void loadFontsOnce()
{
    // A function-local static runs its initializer once per process, so later tests skip the font
    // loading.
    static const bool loaded = [] {
        const QDir fonts(QStringLiteral(DRAVIKS_TEST_FONT_DIR));
        for (const QString& file : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        return true;
    }();
    (void)loaded;
}

} // namespace

ProcessPlatform& ProcessPlatform::instance()
{
    // Lives as long as the REST client's instance, which is never destroyed.
    static ProcessPlatform* platform = [] {
        auto* made = new ProcessPlatform();
        platform::setMessenger(&made->pair.app());
        return made;
    }();
    return *platform;
}

void ProcessPlatform::reset()
{
    calls.clear();
    preferences.clear();
    // Each store's failure setting is cleared along with its contents, so a failure set by one
    // test does not reach the next.
    preferences.failWith(std::nullopt);
    secureStore.clear();
    secureStore.failWith(std::nullopt);
    urlLauncher.reset();
}

void ScreenTest::SetUp()
{
    loadFontsOnce();
    platform.reset();
    // The client reads its base URL from this preference; the assertion ends SetUp when the reload
    // did not take it.
    platform.preferences.setValue(QStringLiteral("server_url"), QString::fromStdString(server.baseUrl()));
    core::ApiService& api = core::ApiService::instance();
    testsupport::awaitTask(api.refreshBaseUrl());
    ASSERT_EQ(api.baseUrl(), QString::fromStdString(server.baseUrl()));

    engine = std::make_unique<QQmlEngine>();
    engine->addImportPath(QStringLiteral("qrc:/"));
    // The messenger and navigator are raw pointers deleted by hand in TearDown, navigator first,
    // since it was given the messenger.
    messenger = new material::Messenger(*engine);
    navigator = new material::Navigator(*engine, messenger);
    navigator->setRoutes({
        {QStringLiteral("/units"),
         [](const QVariant&) {
             return material::Page{QUrl(QStringLiteral("qrc:/stand_ins/UnitsList.qml")), {}};
         }},
    });

    providers = std::make_unique<core::ProviderScope>();
    providers->addExisting(api);
    // Lazy providers are built on first request.
    providers->addLazy<core::UnitProvider>([](core::ProviderScope&) { return std::make_unique<core::UnitProvider>(); });
    providers->addLazy<core::ThemeBloc>([](core::ProviderScope&) {
        auto bloc = std::make_unique<core::ThemeBloc>();
        // The root's theme follows the dark flag.
        QObject::connect(bloc.get(), &core::ThemeBloc::stateChanged, bloc.get(),
                         [theme = bloc.get()] { material::Theme::instance().setDark(theme->isDarkMode()); });
        return bloc;
    });
    // Dark is set up front, before any ThemeBloc exists to drive it.
    material::Theme::instance().setDark(true);
    features::provideTo(*engine, *providers);

    window = std::make_unique<QQuickWindow>();
    window->resize(windowSize);
    QQmlComponent host(engine.get());
    // The pages follow the window's size, as on the host's window.
    host.setData("import Draviks.Material\nNavigatorHost { anchors.fill: parent }",
                 QUrl(QStringLiteral("qrc:/test/Host.qml")));
    // Creation is split so the host gets its parent before completion, when its anchors.fill:
    // parent binding to the window's content item is resolved.
    auto* hostItem = qobject_cast<QQuickItem*>(host.beginCreate(engine->rootContext()));
    ASSERT_TRUE(hostItem) << host.errorString().toStdString();
    hostItem->setParent(window->contentItem());
    hostItem->setParentItem(window->contentItem());
    host.completeCreate();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void ScreenTest::TearDown()
{
    // Teardown runs in reverse of dependency: window, the features' registrations, navigator,
    // messenger, engine, and last the providers the QML used.
    window.reset();
    features::withdrawFrom(*engine);
    delete navigator;
    delete messenger;
    engine.reset();
    providers.reset();
    // Lets queued deletions and replies of this test run out before the next one.
    QTest::qWait(10);
}

void ScreenTest::pointAt(const QString& url)
{
    core::ApiService::instance().setBaseUrl(url);
    // Records the URL's server under auth_token_server, the same key signIn fills for the test
    // server.
    platform.secureStore.setValue(QStringLiteral("auth_token_server"), core::ApiService::serverOf(url));
}

// A port on which nothing listens, so requests to this URL fail to connect.
QString ScreenTest::unreachableUrl() { return QStringLiteral("http://127.0.0.1:%1").arg(TestHttpServer::closedPort()); }

void ScreenTest::signIn(std::optional<qint64> role)
{
    platform.secureStore.setValue(QStringLiteral("auth_token"), QStringLiteral("session-token"));
    platform.secureStore.setValue(QStringLiteral("auth_token_server"),
                                  core::ApiService::serverOf(QString::fromStdString(server.baseUrl())));
    // The role is written only when given, as a CBOR integer.
    if (role)
        platform.preferences.setValue(QStringLiteral("user_role"), QCborValue(*role));
}

void ScreenTest::serveProfile(const std::string& profileJson)
{
    // Wraps the text, e.g. {"name":"a"} gives {"profile":{"name":"a"}}.
    server.respond("GET", "/api/profile", ScriptedResponse::json(200, R"({"profile":)" + profileJson + "}"));
}

QQuickItem* ScreenTest::showPage(const QString& url, const QVariantMap& properties)
{
    navigator->push(material::Page{QUrl(url), properties});
    // Null when the new page's item does not appear within waitUntil's default limit.
    if (!waitUntil([&] { return navigator->depth() > 0 && navigator->pageItem(navigator->depth() - 1); }))
        return nullptr;
    QQuickItem* frame = navigator->pageItem(navigator->depth() - 1);
    // The frame holds the actual page in its "page" property.
    return frame->property("page").value<QQuickItem*>();
}

void ScreenTest::resetStack()
{
    material::Route blank;
    blank.page.component = QUrl(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    // A predicate that is false for every route removes all of them, leaving only the blank page.
    navigator->pushAndRemoveUntil(std::move(blank), [](const material::Route&) { return false; });
    messenger->clearSnackBars();
    waitUntil([&] { return navigator->depth() == 1; });
    QTest::qWait(350); // the replaced pages' exit
}

QQuickItem* ScreenTest::find(const QString& objectName) const { return findVisible(window->contentItem(), objectName); }

QQuickItem* ScreenTest::waitFor(const QString& objectName, int timeoutMs)
{
    QQuickItem* item = nullptr;
    // The assignment inside the condition keeps the last item found; a miss is recorded as a test
    // failure, but the test goes on and gets null.
    waitUntil([&] { return (item = find(objectName)) != nullptr; }, timeoutMs);
    EXPECT_TRUE(item) << "No visible item named " << objectName.toStdString();
    return item;
}

bool ScreenTest::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

void ScreenTest::click(QQuickItem* target)
{
    // The waits below run the event loop, which may delete the item; the QPointer notices.
    const QPointer<QQuickItem> item(target);
    if (!item)
        return;
    scrollIntoView(item);
    // Waits for page transitions to end and for other motion (a sheet rising) to bring the
    // item to rest.
    if (QQuickItem* stack = findVisible(window->contentItem(), QStringLiteral("navigatorStack")))
        waitUntil([&] { return !stack->property("busy").toBool(); });
    // Views may rebuild their delegates while they move.
    if (!waitUntilStill(item)) {
        ADD_FAILURE() << "The item to click went away while it was scrolled into view";
        return;
    }
    // The centre in scene coordinates, which are the window's coordinates that mouseClick expects.
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
}

void ScreenTest::click(const QString& objectName)
{
    if (QQuickItem* item = waitFor(objectName)) {
        scrollIntoView(item);
        QTest::qWait(20);
        // Looks the item up again, since scrolling may have replaced the first delegate with a new
        // one.
        click(waitFor(objectName));
    }
}

void ScreenTest::enterText(const QString& fieldName, const QString& text)
{
    // The editable part is the item named "<field>.input".
    QQuickItem* input = waitFor(fieldName + QStringLiteral(".input"));
    if (!input)
        return;
    click(input);
    // Ctrl+A then Backspace clears the old text first.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Backspace);
    // Each character is sent as its Latin-1 code, so the text must be Latin-1.
    for (const QChar character : text)
        QTest::keyClick(window.get(), character.toLatin1());
}

void ScreenTest::drag(QQuickItem* item, QPoint offset)
{
    // A sheet still rising would carry the item away from under the pointer.
    if (!waitUntilStill(item)) {
        ADD_FAILURE() << "The item to drag went away";
        return;
    }
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        // Twelve even moves 16 ms apart; e.g. offset (0, 120) moves 10 px per step.
        QTest::mouseMove(window.get(), from + offset * step / kSteps, 16);
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, from + offset, 16);
}

QString ScreenTest::textOf(const QString& objectName)
{
    QQuickItem* item = waitFor(objectName);
    return item ? item->property("text").toString() : QString();
}

bool ScreenTest::claimAutomaticTutorialStart()
{
    static bool used = false;
    // The static outlives each test: the first caller in the process gets true, every later one
    // false.
    return !std::exchange(used, true);
}

bool ScreenTest::takeKeyboard()
{
    window->requestActivate();
    // Keys go to the active window, so this waits until it is active.
    return QTest::qWaitForWindowActive(window.get());
}

std::string ScreenTest::focusedName() const
{
    QQuickItem* item = window->activeFocusItem();
    return item ? item->objectName().toStdString() : std::string();
}

bool ScreenTest::focusedWithin(QQuickItem* view) const
{
    QQuickItem* item = window->activeFocusItem();
    if (!item || !view)
        return false;
    const QRectF shape = item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
    // True only when the focused item's whole rectangle lies within the view's bounds.
    return QRectF(0, 0, view->width(), view->height()).contains(shape);
}

QString ScreenTest::snackBarText() const
{
    return messenger->currentSnackBar() ? messenger->currentSnackBar()->text : QString();
}

void ScreenTest::grab(const QString& fileName)
{
    // Waits a fixed 400 ms, then creates the folder when it is missing.
    QTest::qWait(400); // let transitions and fades settle
    const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
    folder.mkpath(QStringLiteral("."));
    window->grabWindow().save(folder.filePath(fileName));
}

} // namespace testsupport
