#pragma once

#include "fake_platform/fake_platform.h"
#include "fake_url_launcher.h"
#include "http_server/test_http_server.h"

#include "core/providers/provider_scope.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace material {
class Messenger;
class Navigator;
} // namespace material

namespace testsupport {

// The fakes behind App's channels for the whole test process: the REST client's process-wide
// instance keeps the messenger it was made with.
struct ProcessPlatform {
    engine::MessengerPair pair;
    CallLog calls;
    FakePreferences preferences{pair.host(), calls};
    FakeSecureStore secureStore{pair.host(), calls};
    FakeConnectivity connectivity{pair.host()};
    FakeUrlLauncher urlLauncher{pair.host()};

    static ProcessPlatform& instance();
    void reset();
};

// A window like the application's: the navigator's host in an offscreen window, the theme,
// the fonts, and the root's provided objects (the REST client pointed at a test server).
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a session: the token and, when given, the role.
    void signIn(std::optional<qint64> role);
    // Moves the REST client, and the stored session with it, to the server at url: the
    // signed-in user's own server, which may be one that has gone away.
    void pointAt(const QString& url);
    // A URL where nothing listens.
    static QString unreachableUrl();
    // Answers the profile lookup with this profile object (JSON text).
    void serveProfile(const std::string& profileJson);

    // Pushes the page; its root item.
    QQuickItem* showPage(const QString& url, const QVariantMap& properties = {});
    // Leaves one blank page in the stack.
    void resetStack();

    // The first visible item of that name in the window, or null.
    QQuickItem* find(const QString& objectName) const;
    // Waits until find() gives an item; fails the test when none appears.
    QQuickItem* waitFor(const QString& objectName, int timeoutMs = 5000);
    bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Scrolls the item into view and clicks its centre.
    void click(QQuickItem* item);
    void click(const QString& objectName);
    QString textOf(const QString& objectName);
    // Replaces the text of the kit's text field of that name by typing.
    void enterText(const QString& fieldName, const QString& text);
    // Drags with the mouse from the item's centre by the offset, in small steps, once the
    // item has come to rest.
    void drag(QQuickItem* item, QPoint offset);

    QString snackBarText() const;

    // Makes the window the one that takes the keys; false when it does not become active.
    bool takeKeyboard();
    // The object name of the item that has the keyboard focus (empty when none has it).
    std::string focusedName() const;
    // Whether the item that has the keyboard focus lies wholly inside the view.
    bool focusedWithin(QQuickItem* view) const;

    // The owner tour starts by itself at most once per process: true when no earlier test of
    // this process has shown a main screen or asked for that start (the suites that need it
    // run a process per test under ctest; a direct run of the whole program does not). Marks
    // it used.
    static bool claimAutomaticTutorialStart();
    // Writes the window's picture to the pictures folder under this name.
    void grab(const QString& fileName);

    ProcessPlatform& platform = ProcessPlatform::instance();
    TestHttpServer server;
    std::unique_ptr<QQmlEngine> engine;
    material::Messenger* messenger = nullptr;
    material::Navigator* navigator = nullptr;
    std::unique_ptr<core::ProviderScope> providers;
    std::unique_ptr<QQuickWindow> window;
    QSize windowSize{1000, 1700};
};

} // namespace testsupport
