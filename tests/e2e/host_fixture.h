#pragma once

#include "backend/demo_data.h"
#include "backend/server.h"
#include "main_window.h"

#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The program as a newcomer meets it: the host's window with its real plug-ins and App loaded
// from the bundle, on an X server, against the stand-in backend with its demo data. Runs under
// xvfb-run with a session bus and an unlocked keyring (scripts/test).
class HostAgainstBackend : public ::testing::Test {
public:
    // Before Qt starts: the plug-ins keep their files in a folder of this run's own.
    static void useFreshHome();
    static void removeFreshHome();

protected:
    void SetUp() override;
    void TearDown() override;

    QQuickItem* find(const QString& objectName) const;
    QQuickItem* waitFor(const QString& objectName, int timeoutMs = 5000);
    bool waitUntilGone(const QString& objectName, int timeoutMs = 5000);
    // Scrolls the item into view, waits until it stops moving (page transitions), then
    // clicks its centre.
    void click(QQuickItem* item);
    // Waits for the item of that name and clicks it; fails the test when none appears.
    bool click(const QString& objectName);
    void type(const QString& fieldName, const QString& text);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Runs xdotool with the arguments while this window keeps answering: keys and buttons
    // through the X server's test extension, as a keyboard's and a mouse's would come. The
    // keys go to the active window.
    void xdotool(const QStringList& arguments);
    // Signs in with a demo account; true once the screen of that name is shown.
    bool signIn(const backend::DemoAccount& account, const QString& landing);
    // Signs in as the demo owner; true once the main screen is shown.
    bool signInAsDemoOwner();
    void savePicture(const QString& fileName);

    std::unique_ptr<backend::Server> server_;
    std::unique_ptr<MainWindow> window_;
    // Every title the window had, from its construction on.
    QStringList titles_;
};
