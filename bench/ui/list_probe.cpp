// The program as its user meets a long list: the host's window with its real plug-ins and App
// loaded from the bundle, signed in through the sign-in screen against the stand-in backend
// that bench_ui seeded, then the list's screen opened as the user opens it.
//   list_probe <list> <server url> <n>
// Needs a session bus with an unlocked keyring (scripts/with-keyring). Prints the same lines
// as bare_list, timed from the tap that opens the screen.
#include "bench_home.h"
#include "bench_lists.h"
#include "host_session.h"
#include "probe_support.h"
#include "quick_items.h"

#include "backend/demo_data.h"
#include "main_window.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

class Probe {
public:
    Probe(const bench::ListSpec& spec, int count) : spec_(spec), count_(count) {}

    int run()
    {
        MainWindow window(QStringLiteral(DRAVIKS_BUNDLE_DIR));
        window_ = &window;
        bench::FrameClock frames(window);
        window.awakeFromNib();
        if (!window.viewController()->loaded())
            return fail("App did not load");
        window.show();

        if (!signIn())
            return fail("the main screen did not appear after sign-in");
        if (!bench::drawsWithOpenGl(window))
            return fail("the window does not draw with OpenGL");
        if (!spec_.admin) {
            // The owner tour opens by itself over the main screen; Escape leaves it.
            if (waitFor(QStringLiteral("tutorialRoute"), 10000)) {
                bench::idle(600);
                QTest::keyClick(&window, Qt::Key_Escape);
                (void)bench::until([&] { return !find(QStringLiteral("tutorialRoute")); }, 5000);
            }
        }
        const QString navigation =
            spec_.admin ? QStringLiteral("adminMainScreen.navigation.%1") : QStringLiteral("mainScreen.navigation.%1");
        const auto tab = [&](int index) { return waitFor(navigation.arg(index), 8000); };
        QQuickItem* tap = nullptr;
        QString listName;
        switch (spec_.kind) {
        case bench::ListKind::devices:
            tap = tab(1);
            listName = QStringLiteral("devices.list");
            break;
        case bench::ListKind::rooms:
        case bench::ListKind::roomDevices:
            // The dashboard is the first tab: leave it, so that opening it builds it anew.
            if (QQuickItem* profile = tab(3)) {
                settle(profile);
                click(profile);
            }
            tap = tab(0);
            listName = QStringLiteral("dashboard.list");
            break;
        case bench::ListKind::reminders:
        case bench::ListKind::automations:
            tap = tab(2);
            listName = spec_.kind == bench::ListKind::reminders ? QStringLiteral("reminders.list")
                                                                : QStringLiteral("automations.list");
            break;
        case bench::ListKind::units:
            if (QQuickItem* profile = tab(3)) {
                settle(profile);
                click(profile);
            }
            tap = waitFor(QStringLiteral("profile.myUnits"), 8000);
            if (tap)
                testsupport::scrollIntoView(tap);
            listName = QStringLiteral("units.list");
            break;
        case bench::ListKind::unitSheet:
            // The dashboard is shown after sign-in; its unit chip opens the sheet.
            tap = waitFor(QStringLiteral("dashboard.unitSwitcher"), 8000);
            listName = QStringLiteral("unitSelectorSheet.list");
            break;
        case bench::ListKind::adminDevices:
            tap = tab(1);
            listName = QStringLiteral("adminDevices.page.0");
            break;
        case bench::ListKind::users:
            tap = tab(2);
            listName = QStringLiteral("adminUsers.list");
            break;
        }
        if (!tap)
            return fail("the control that opens the list did not appear");
        settle(tap);

        const bench::StallMeter stalls;
        const bench::Clock::time_point start = bench::Clock::now();
        click(tap);
        if (spec_.kind == bench::ListKind::automations) {
            // Its tab as soon as the screen offers it, while the rows are still loading.
            QQuickItem* automations = waitFor(QStringLiteral("reminders.tabs.1"), 8000);
            if (!automations)
                return fail("the automations tab did not appear");
            click(automations);
        }
        QQuickItem* list = nullptr;
        const bool shown = bench::reportShownAndScrolled(window, frames, start, stalls, [&]() -> QQuickItem* {
            list = find(listName);
            return list && list->property("count").toInt() >= bench::rowsOf(spec_.kind, count_) ? list : nullptr;
        });
        if (shown && spec_.kind == bench::ListKind::devices && !tapFirstGang(frames, *list))
            return fail("the first card's gang did not show its tap");
        // While App is loaded: the session must not outlive the run.
        testsupport::forgetStoredSession();
        return shown ? 0 : fail("the list did not show every record");
    }

private:
    int fail(const char* what)
    {
        std::fprintf(stderr, "list_probe: %s\n", what);
        return 1;
    }

    // Back at the top, taps the first card's first gang and prints tap: the time from the
    // press to the first frame that shows the gang's new state.
    bool tapFirstGang(const bench::FrameClock& frames, QQuickItem& list)
    {
        QMetaObject::invokeMethod(&list, "positionViewAtBeginning");
        const QString gang = QStringLiteral("gang.%1.0").arg(QString::fromStdString(bench::deviceId(0)));
        QQuickItem* cell = waitFor(gang, 5000);
        QQuickItem* badge = waitFor(gang + QStringLiteral(".badge"), 5000);
        if (!cell || !badge)
            return false;
        settle(cell);
        const QString before = badge->property("text").toString();
        const bench::Clock::time_point pressed = bench::Clock::now();
        click(cell);
        if (!bench::untilFramed(
                *window_, frames, [&] { return badge->property("text").toString() != before; }, 5000))
            return false;
        bench::print("tap", bench::msSince(pressed));
        return true;
    }

    QQuickItem* find(const QString& name) const { return testsupport::findVisible(window_->contentItem(), name); }

    QQuickItem* waitFor(const QString& name, int timeoutMs)
    {
        // Not QTest::qWaitFor: its sleeps outside the event loop would count as the UI thread's work.
        QQuickItem* item = nullptr;
        (void)bench::until([&] { return (item = find(name)) != nullptr; }, timeoutMs);
        return item;
    }

    // Lets the screen finish its own loads and animations before the next tap.
    void settle(QQuickItem* item)
    {
        testsupport::waitUntilStill(item);
        bench::idle(1500);
    }

    void click(QQuickItem* item)
    {
        QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void type(const QString& field, const char* text)
    {
        QQuickItem* input = waitFor(field + QStringLiteral(".input"), 5000);
        if (!input)
            return;
        testsupport::waitUntilStill(input);
        click(input);
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window_, *c);
    }

    bool signIn()
    {
        const backend::DemoAccount& account = spec_.admin ? backend::demoAdmin : backend::demoOwner;
        // The splash types its name first, then gives way to sign-in.
        QQuickItem* button = waitFor(QStringLiteral("signInButton"), 20000);
        if (!button)
            return false;
        type(QStringLiteral("emailField"), account.email);
        type(QStringLiteral("passwordField"), account.password);
        testsupport::scrollIntoView(button);
        testsupport::waitUntilStill(button);
        click(button);
        return waitFor(spec_.admin ? QStringLiteral("adminMainScreen") : QStringLiteral("mainScreen"), 20000) !=
               nullptr;
    }

    const bench::ListSpec spec_;
    const int count_;
    MainWindow* window_ = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    // The plug-ins keep their files in a folder of this run's own.
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toUtf8());
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Draviks"));
    QGuiApplication::setOrganizationName(QStringLiteral("Dravik"));
    const std::optional<bench::ListSpec> spec = bench::listNamed(application.arguments().value(1));
    const QString url = application.arguments().value(2);
    const int count = application.arguments().value(3).toInt();
    if (!spec || url.isEmpty() || count <= 0) {
        std::fprintf(stderr, "usage: list_probe <list> <server url> <n>\n");
        return 2;
    }
    if (!testsupport::storeServerUrl(url) || !testsupport::forgetStoredSession()) {
        std::fprintf(stderr, "list_probe: cannot prepare the home folder or the keyring\n");
        return 1;
    }
    return Probe(*spec, count).run();
}
