#include "host_fixture.h"

#include "backend/demo_data.h"

#include <QAccessible>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

// A keyboard-only user's walk on the real window: every key goes through the X server's test
// extension (xdotool), as a keyboard's would, never through Qt's own test events.

namespace {

// What a reader can act on: a shown, enabled object of the window with a press or toggle action.
bool actionable(QAccessibleInterface* node)
{
    const QAccessible::State state = node->state();
    if (state.invisible || state.disabled || state.offscreen)
        return false;
    QAccessibleActionInterface* actions = node->actionInterface();
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction())
           || names.contains(QAccessibleActionInterface::toggleAction());
}

void collectActionable(QAccessibleInterface* node, QQuickItem* within, std::vector<QQuickItem*>& found)
{
    if (!node || node->state().invisible)
        return;
    auto* item = qobject_cast<QQuickItem*>(node->object());
    if (item && item->isVisible() && actionable(node) && (!within || within->isAncestorOf(item)))
        found.push_back(item);
    for (int index = 0; index < node->childCount(); ++index)
        collectActionable(node->child(index), within, found);
}

bool inside(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* step = item; step; step = step->parentItem())
        if (step == ancestor)
            return true;
    return false;
}

QString nameOf(const QQuickItem* item)
{
    for (const QQuickItem* step = item; step; step = step->parentItem())
        if (!step->objectName().isEmpty())
            return step->objectName() + (step == item ? QString() : QStringLiteral(" (inside)"));
    return QString::fromLatin1(item->metaObject()->className());
}

class HostKeyboard : public HostAgainstBackend {
protected:
    void SetUp() override
    {
        HostAgainstBackend::SetUp();
        window_->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get())) << "the window did not take the keyboard";
    }

    // Runs xdotool with the arguments while this window keeps answering.
    void xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(process.waitForStarted(5000)) << "xdotool did not start: " << process.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QTest::qWait(30); // the X server's events reach the window
    }

    void key(const QString& name) { xdotool({QStringLiteral("key"), name}); }
    void typeText(const QString& text) { xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}); }

    QQuickItem* focused() const { return window_->activeFocusItem(); }

    // One Tab (or Shift+Tab); true once the focus has moved.
    bool tab(bool forward = true)
    {
        QQuickItem* before = focused();
        key(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"));
        const bool moved = QTest::qWaitFor([&] { return focused() != before; }, 3000);
        return moved;
    }

    // Tabs until the focused item is (or lies inside) an item whose name passes; the item.
    QQuickItem* tabTo(const std::function<bool(const QString&)>& wanted, const char* what, int limit = 120)
    {
        const auto holding = [&]() -> QQuickItem* {
            for (QQuickItem* step = focused(); step; step = step->parentItem())
                if (wanted(step->objectName()))
                    return step;
            return nullptr;
        };
        if (QQuickItem* already = holding())
            return already;
        for (int stop = 0; stop < limit; ++stop) {
            if (!tab())
                break;
            if (QQuickItem* reached = holding())
                return reached;
        }
        ADD_FAILURE() << "Tab never reached " << what << "; the focus is on "
                      << (focused() ? nameOf(focused()).toStdString() : std::string("nothing"));
        return nullptr;
    }
    QQuickItem* tabTo(const QString& objectName)
    {
        return tabTo([&](const QString& name) { return name == objectName; }, qPrintable(objectName));
    }

    bool waitForText(const QString& objectName, const QString& text)
    {
        return QTest::qWaitFor([&] {
            QQuickItem* item = find(objectName);
            return item && item->property("text").toString() == text;
        }, 8000);
    }

    // Tabs round the whole cycle and checks that every shown object a reader can act on
    // (inside `overlay` when one is given) was focused, and that every focused one was in
    // view and inside the overlay.
    void sweep(const char* where, QQuickItem* overlay = nullptr)
    {
        SCOPED_TRACE(where);
        QTest::qWait(500); // transitions end
        std::vector<QQuickItem*> expected;
        collectActionable(QAccessible::queryAccessibleInterface(window_.get()), overlay, expected);
        ASSERT_FALSE(expected.empty()) << "nothing to act on";
        std::vector<QQuickItem*> reached;
        const QRectF view(QPointF(0, 0), window_->size());
        for (int stop = 0; stop < 200; ++stop) {
            ASSERT_TRUE(tab()) << "Tab did not move the focus from " << nameOf(focused()).toStdString();
            QQuickItem* item = focused();
            if (!reached.empty() && item == reached.front())
                break;
            reached.push_back(item);
            if (overlay) {
                EXPECT_TRUE(inside(item, overlay)) << nameOf(item).toStdString() << " is behind the overlay";
            }
            QTest::qWait(250); // a list scrolls to it
            const QRectF shape = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            EXPECT_TRUE(view.contains(shape.center())) << nameOf(item).toStdString() << " is out of view";
        }
        for (QQuickItem* item : expected) {
            // A group (tab row, navigation bar) is one stop; the arrows reach its other members.
            const bool wasFocused = std::any_of(reached.begin(), reached.end(), [&](QQuickItem* stop) {
                return stop == item || inside(stop, item)
                       || (!item->activeFocusOnTab() && stop->parentItem() == item->parentItem());
            });
            EXPECT_TRUE(wasFocused) << nameOf(item).toStdString() << " can be pressed but Tab never reaches it";
        }
    }

    bool signInByKeyboard()
    {
        if (!waitFor(QStringLiteral("signInButton"), 20000)) {
            ADD_FAILURE() << "the sign-in screen did not appear";
            return false;
        }
        if (!tabTo(QStringLiteral("emailField.input")))
            return false;
        typeText(QString::fromLatin1(backend::demoOwner.email));
        if (!tabTo(QStringLiteral("passwordField.input")))
            return false;
        typeText(QString::fromLatin1(backend::demoOwner.password));
        key(QStringLiteral("Return"));
        return waitFor(QStringLiteral("mainScreen"), 20000) != nullptr;
    }

    // Leaves the tour that opens by itself after sign-in and waits for the dashboard's rooms:
    // while a screen loads, the navigation bar is all there is to Tab to.
    void leaveTheTour()
    {
        ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute"), 10000));
        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntilGone(QStringLiteral("tutorialRoute")));
        ASSERT_TRUE(waitFor(QStringLiteral("dashboard.list"), 10000)) << "the dashboard did not load";
    }

    // The navigation bar is one Tab stop; the arrows move along it. `loaded` is what the
    // screen shows once it has its data.
    void showTab(int index, const char* screen, const char* loaded)
    {
        ASSERT_TRUE(tabTo([](const QString& name) { return name.startsWith(QLatin1String("mainScreen.navigation.")); },
                          "the navigation bar"));
        const QString wanted = QStringLiteral("mainScreen.navigation.%1").arg(index);
        for (int press = 0; press < 4 && focused()->objectName() != wanted; ++press)
            key(QStringLiteral("Right"));
        ASSERT_EQ(focused()->objectName(), wanted);
        key(QStringLiteral("space"));
        ASSERT_TRUE(waitFor(QString::fromLatin1(screen), 8000)) << screen << " did not show";
        ASSERT_TRUE(waitFor(QString::fromLatin1(loaded), 10000)) << screen << " did not load";
    }
};

bool startsWith(const QString& name, const char* prefix, const char* suffix = "")
{
    return name.startsWith(QLatin1String(prefix)) && name.endsWith(QLatin1String(suffix));
}

TEST_F(HostKeyboard, TheMainTasksAreDoneWithTheKeyboardAlone)
{
    ASSERT_TRUE(signInByKeyboard()) << "the main screen did not appear";
    leaveTheTour();

    {
        SCOPED_TRACE("switch a room's lights");
        QQuickItem* lights = tabTo([](const QString& name) { return startsWith(name, "dashboard.room.", ".lights"); },
                                   "a room's lights");
        ASSERT_TRUE(lights);
        const QString state = lights->objectName() + QStringLiteral(".state");
        const QString before = find(state)->property("text").toString();
        key(QStringLiteral("space"));
        EXPECT_TRUE(waitForText(state, before == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On")));
    }
    {
        SCOPED_TRACE("change unit");
        ASSERT_TRUE(tabTo(QStringLiteral("dashboard.unitSwitcher")));
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor(QStringLiteral("unitSelectorSheet"), 8000)) << "the unit sheet did not open";
        key(QStringLiteral("Escape"));
        EXPECT_TRUE(waitUntilGone(QStringLiteral("unitSelectorSheet")));
    }
    {
        SCOPED_TRACE("switch a gang");
        showTab(1, "devicesScreen", "devices.list");
        QQuickItem* gang = tabTo([](const QString& name) { return startsWith(name, "gang."); }, "a gang");
        ASSERT_TRUE(gang);
        const QString badge = gang->objectName() + QStringLiteral(".badge");
        const QString before = find(badge)->property("text").toString();
        key(QStringLiteral("space"));
        EXPECT_TRUE(waitForText(badge, before == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On")));
    }
    {
        SCOPED_TRACE("sign out");
        showTab(3, "profileScreen", "profile.list");
        ASSERT_TRUE(tabTo(QStringLiteral("profile.logout")));
        key(QStringLiteral("Return"));
        EXPECT_TRUE(waitFor(QStringLiteral("signInButton"), 10000)) << "the sign-in screen did not come back";
    }
}

TEST_F(HostKeyboard, TabReachesEveryControlOfEachMainScreen)
{
    ASSERT_TRUE(signInByKeyboard()) << "the main screen did not appear";
    leaveTheTour();

    sweep("dashboard");
    showTab(1, "devicesScreen", "devices.list");
    sweep("devices");
    showTab(2, "remindersScreen", "reminders.list");
    sweep("actions");
    showTab(3, "profileScreen", "profile.list");
    sweep("profile");
}

} // namespace
