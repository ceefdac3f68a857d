#pragma once

#include "fake_platform/fake_platform.h"
#include "intercepting_messenger.h"

#include "core/providers/provider_scope.h"
#include "core/services/api_service.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <functional>
#include <memory>

namespace shelltest {

// One offscreen window with the app's page stack, as the application root sets it up: a
// navigator and messenger for the window's QML engine, and the provided ApiService, here a
// client of its own on the fake platform. App's channels go through an interceptor, so a
// test can slow a store down or stand in for a plug-in.
class ShellHarness {
public:
    ShellHarness();
    ~ShellHarness();

    // Shows the page as the first route. The ApiService is made here, after the test has
    // put its preferences and interceptions in place.
    void start(const QUrl& firstPage);

    QUrl topPageUrl() const;
    QUrl pageUrl(int index) const;
    int depth() const { return navigator.depth(); }
    // The QML page of the top route.
    QQuickItem* topPage() const;
    template <typename T>
    T* topState() const
    {
        QQuickItem* page = topPage();
        return page ? page->findChild<T*>() : nullptr;
    }
    // An item of the top page, or else of an open dialog, by object name; null when there is none.
    QQuickItem* item(const QString& objectName) const;

    // Waits (in real time, handling events) until the condition holds; false on time-out.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
    // Waits until no page transition runs.
    bool waitForStack() const;
    // Clicks the middle of the item of the top page.
    bool click(const QString& objectName);
    // Puts the text into the field of the top page, as typing would.
    void type(const QString& fieldName, const QString& text);
    // Writes a picture of the window when DRAVIKS_SCREENSHOT_DIR names a folder.
    void savePicture(const QString& fileName) const;
    static void savePicture(QQuickWindow& window, const QString& fileName);

    testsupport::FakePlatform platform;
    InterceptingMessenger messenger{platform.appMessenger()};
    QQmlEngine engine;
    material::Messenger snackBars{engine};
    material::Navigator navigator{engine, &snackBars};
    core::ProviderScope providers;
    std::unique_ptr<core::ApiService> api;
    std::unique_ptr<QQuickWindow> window;
    QPointer<QQuickItem> host;
};

} // namespace shelltest
