/*
 * Builds and drives one offscreen window that shows the app's page stack for shell tests. The
 * constructor points the platform messenger at the harness's interceptor. start() then makes the
 * ApiService, provides it to the QML engine, pushes the first route and creates NavigatorHost.qml
 * inside a new window. The destructor undoes this in reverse: it drops the window, withdraws the
 * providers and hands the messenger back to the fake platform. Item lookups start from the
 * navigator's top route and fall back to the drawn tree under host, and the wait and click helpers
 * poll in real time while handling events.
 */
#include "shell_harness.h"

#include "fake_clock.h"
#include "quick_items.h"

#include "features/main/screen_scope.h"
#include "platform/platform_messenger.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlComponent>
#include <QTest>

#include <stdexcept>

namespace shelltest {

namespace {

// The fonts that the bundle ships, as start-up would load them, so the screens measure and
// draw their text and icons as in the application.
void loadBundleFonts()
{
    // A function-local static, so the fonts are added once per process however many harnesses are
    // made; the lambda runs only on the first call.
    static const bool loaded = [] {
        const QDir fonts(QStringLiteral(DRAVIKS_TEST_BUNDLE_DATA "/fonts"));
        for (const QString& file : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        return true;
    }();
    Q_UNUSED(loaded);
}

} // namespace

ShellHarness::ShellHarness()
{
    loadBundleFonts();
    // From here on every platform channel goes through the interceptor, which lets a test
    // intercept before start().
    platform::setMessenger(&messenger);
    engine.addImportPath(QStringLiteral("qrc:/"));
}

ShellHarness::~ShellHarness()
{
    // The window goes first, so the QML items it owns die before the providers are withdrawn from
    // the engine; events left by that teardown are handled before the messenger is switched back.
    window.reset();
    features::withdrawFrom(engine);
    settleEvents();
    platform::setMessenger(&platform.appMessenger());
}

void ShellHarness::start(const QUrl& firstPage)
{
    api = std::make_unique<core::ApiService>(std::chrono::seconds(10));
    providers.addExisting(*api);
    features::provideTo(engine, providers);

    material::Route route;
    route.page.component = firstPage;
    // The first route is on the navigator before the host view is created.
    QCoro::Task<QVariant> shown = navigator.push(std::move(route));

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Draviks/Material/NavigatorHost.qml")));
    host = qobject_cast<QQuickItem*>(component.create());
    // A component that fails to load ends the test with its QML errors instead of leaving host
    // null.
    if (!host)
        throw std::runtime_error("NavigatorHost: " + component.errorString().toStdString());
    window = std::make_unique<QQuickWindow>();
    window->resize(480, 860);
    host->setParentItem(window->contentItem());
    // setParent as well as setParentItem: the window's content item owns the host and deletes it
    // with the window, and the QPointer then reads null.
    host->setParent(window->contentItem());
    host->setSize(window->size());
    window->show();
}

QUrl ShellHarness::pageUrl(int index) const { return navigator.route(index).page.component.toUrl(); }

// An empty URL stands for an empty stack.
QUrl ShellHarness::topPageUrl() const { return depth() > 0 ? pageUrl(depth() - 1) : QUrl(); }

QQuickItem* ShellHarness::topPage() const
{
    // Null both when there is no route and when the top route has no page item yet.
    if (depth() == 0 || !navigator.pageItem(depth() - 1))
        return nullptr;
    return qvariant_cast<QQuickItem*>(navigator.pageItem(depth() - 1)->property("page"));
}

QQuickItem* ShellHarness::item(const QString& objectName) const
{
    QQuickItem* page = topPage();
    // findChild searches all descendants of the page, not only its direct children.
    QQuickItem* found = page ? page->findChild<QQuickItem*>(objectName) : nullptr;
    // Dialogs are not QObject children of the page: search the drawn tree, topmost first.
    return found ? found : testsupport::findVisible(host, objectName);
}

bool ShellHarness::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 10 ms; the condition is checked before the clock, so a condition that already
    // holds returns true at once even with a zero timeout.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool ShellHarness::waitForStack() const
{
    return waitUntil([this] {
        // A missing host or stack counts as busy, so the wait runs to its timeout rather than
        // passing.
        QObject* stack = host ? qvariant_cast<QObject*>(host->property("stack")) : nullptr;
        return stack && !stack->property("busy").toBool();
    });
}

bool ShellHarness::click(const QString& objectName)
{
    if (!waitForStack())
        return false;
    QQuickItem* target = item(objectName);
    // Returns false instead of throwing, so callers wrap it in ASSERT_TRUE; hidden or disabled
    // items are never clicked.
    if (!target || !target->isVisible() || !target->isEnabled())
        return false;
    // The centre is mapped into scene coordinates because mouseClick takes a position in the
    // window.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

void ShellHarness::type(const QString& fieldName, const QString& text)
{
    QQuickItem* field = item(fieldName);
    if (!field)
        throw std::runtime_error("no field " + fieldName.toStdString());
    // Sets the text property directly; no key events are sent.
    field->setProperty("text", text);
}

void ShellHarness::savePicture(const QString& fileName) const
{
    if (window)
        savePicture(*window, fileName);
}

void ShellHarness::savePicture(QQuickWindow& window, const QString& fileName)
{
    const QString folder = qEnvironmentVariable("DRAVIKS_SCREENSHOT_DIR");
    // Without the folder nothing is written and no time is spent waiting.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // A fixed real-time pause, not tied to any fake clock.
    QTest::qWait(400); // running field and snack-bar animations come to rest
    window.grabWindow().save(QDir(folder).filePath(fileName));
}

} // namespace shelltest
