// The program as its user meets a large home: the host's window with its real plug-ins and
// App loaded from the bundle, signed in through the sign-in screen against the stand-in
// backend that bench_ui seeded, then the devices tab opened from the navigation bar.
//   devices_probe <server url> <n>
// Needs a session bus with an unlocked keyring (scripts/with-keyring). Prints "key value"
// lines: shown, tap, tap_work and the scrolling gaps in ms, pss_kb.
#include "bench_home.h"
#include "host_session.h"
#include "probe_support.h"
#include "quick_items.h"

#include "backend/demo_data.h"
#include "main_window.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

class Probe {
public:
    explicit Probe(int count) : count_(count) {}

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
        // The owner tour opens by itself over the main screen; Escape leaves it.
        if (waitFor(QStringLiteral("tutorialRoute"), 10000)) {
            bench::idle(600);
            QTest::keyClick(&window, Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return !find(QStringLiteral("tutorialRoute")); }, 5000);
        }
        QQuickItem* tab = waitFor(QStringLiteral("mainScreen.navigation.1"), 8000);
        if (!tab || !waitFor(QStringLiteral("dashboardScreen"), 8000))
            return fail("the dashboard did not appear");
        testsupport::waitUntilStill(tab);
        bench::idle(1500);

        const bench::Clock::time_point shownStart = bench::Clock::now();
        click(tab);
        QQuickItem* list = nullptr;
        const bool shown = bench::untilFramed(window, frames, [&] {
            list = find(QStringLiteral("devices.list"));
            return list && list->property("count").toInt() == count_;
        });
        if (!shown)
            return fail("the devices tab did not show every device");
        bench::print("shown", bench::msSince(shownStart));
        bench::print("pss_kb", bench::pssKb());
        bench::idle(800);

        const QString gangName = QStringLiteral("gang.%1.0").arg(QString::fromStdString(bench::deviceId(0)));
        QQuickItem* gang = find(gangName);
        if (!gang)
            return fail("no gang to tap on the first card");
        const bool wasOn = gang->property("cell").toMap().value(QStringLiteral("on")).toBool();
        const double work = bench::workOf([&] {
            const bench::Clock::time_point tapStart = bench::Clock::now();
            click(gang);
            bench::untilFramed(window, frames, [&] {
                QQuickItem* now = find(gangName);
                return now && now->property("cell").toMap().value(QStringLiteral("on")).toBool() != wasOn;
            }, 10000);
            bench::print("tap", bench::msSince(tapStart));
        });
        bench::print("tap_work", work);

        list = find(QStringLiteral("devices.list"));
        if (!list)
            return fail("the list went away");
        bench::measureScrolling(frames, *list);
        // While App is loaded: the session must not outlive the run.
        testsupport::forgetStoredSession();
        return 0;
    }

private:
    int fail(const char* what)
    {
        std::fprintf(stderr, "devices_probe: %s\n", what);
        return 1;
    }

    QQuickItem* find(const QString& name) const { return testsupport::findVisible(window_->contentItem(), name); }

    QQuickItem* waitFor(const QString& name, int timeoutMs)
    {
        QQuickItem* item = nullptr;
        (void)QTest::qWaitFor([&] { return (item = find(name)) != nullptr; }, timeoutMs);
        return item;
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
        // The splash types its name first, then gives way to sign-in.
        QQuickItem* button = waitFor(QStringLiteral("signInButton"), 20000);
        if (!button)
            return false;
        type(QStringLiteral("emailField"), backend::demoOwner.email);
        type(QStringLiteral("passwordField"), backend::demoOwner.password);
        testsupport::scrollIntoView(button);
        testsupport::waitUntilStill(button);
        click(button);
        return waitFor(QStringLiteral("mainScreen"), 20000) != nullptr;
    }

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
    const QString url = application.arguments().value(1);
    const int count = application.arguments().value(2).toInt();
    if (url.isEmpty() || count <= 0) {
        std::fprintf(stderr, "usage: devices_probe <server url> <n>\n");
        return 2;
    }
    if (!testsupport::storeServerUrl(url) || !testsupport::forgetStoredSession()) {
        std::fprintf(stderr, "devices_probe: cannot prepare the home folder or the keyring\n");
        return 1;
    }
    return Probe(count).run();
}
