#include "host_fixture.h"

#include "backend/demo_data.h"
#include "quick_items.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A keyboard-only user's walk on the real window: every key goes through the X server's test
// extension (xdotool), as a keyboard's would, never through Qt's own test events. What can be
// pressed and where the focus is, the sweep reads as a screen reader does, over AT-SPI.

namespace {

// The reader of atspi_client.py in its watching mode, one JSON line a command.
class Reader {
public:
    bool start()
    {
        process_.start(QStringLiteral(DRAVIKS_SYSTEM_PYTHON),
                       {QStringLiteral(DRAVIKS_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid()),
                        QStringLiteral("watch")});
        return process_.waitForStarted(5000) && !answer().isNull();
    }
    ~Reader()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(2000);
    }

    QJsonValue ask(const QString& command)
    {
        process_.write((command + QLatin1Char('\n')).toUtf8());
        return answer();
    }

private:
    QJsonValue answer()
    {
        if (!QTest::qWaitFor([&] { return process_.canReadLine() || process_.state() != QProcess::Running; }, 30000) ||
            !process_.canReadLine()) {
            ADD_FAILURE() << "the reader did not answer: " << process_.readAllStandardError().toStdString();
            return {};
        }
        const QJsonDocument reply = QJsonDocument::fromJson(process_.readLine());
        return reply.isArray() ? QJsonValue(reply.array()) : QJsonValue(reply.object());
    }

    QProcess process_;
};

QRectF extentsOf(const QJsonObject& object)
{
    return QRectF(object[QLatin1String("x")].toDouble(), object[QLatin1String("y")].toDouble(),
                  object[QLatin1String("width")].toDouble(), object[QLatin1String("height")].toDouble());
}

std::string spoken(const QJsonObject& object)
{
    return (object[QLatin1String("role")].toString() + QStringLiteral(" \"") +
            object[QLatin1String("name")].toString() + QLatin1Char('"'))
        .toStdString();
}

// Whether `next` comes after `before` in reading order: not wholly above it, and not wholly to
// its left on the same line.
bool readsAfter(const QRectF& before, const QRectF& next)
{
    if (next.bottom() <= before.top() + 1)
        return false;
    const bool sameLine = next.top() < before.bottom() && before.top() < next.bottom();
    return !(sameLine && next.right() <= before.left() + 1);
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
    void TearDown() override
    {
        reader_.reset();
        HostAgainstBackend::TearDown();
    }

    std::unique_ptr<Reader> reader_;
    // The focus events the reader has heard.
    int heard_ = 0;

    void SetUp() override
    {
        HostAgainstBackend::SetUp();
        window_->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get())) << "the window did not take the keyboard";
    }

    void key(const QString& name) { xdotool({QStringLiteral("key"), name}); }
    void typeText(const QString& text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    QQuickItem* focused() const { return window_->activeFocusItem(); }

    // Whether the focused control shows its focus (the kit's controls say so as `visualFocus`;
    // a text field shows its cursor).
    bool ringShown() const
    {
        for (QQuickItem* item = focused(); item; item = item->parentItem()) {
            const QVariant shown = item->property("visualFocus");
            if (shown.isValid())
                return shown.toBool();
            if (item->inherits("QQuickTextInput"))
                return true;
        }
        return false;
    }

    // Whether the focus is on a control (not on a page as a whole) that shows its ring.
    bool onAControlWithItsRing() const
    {
        QAccessibleInterface* shown = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
        return shown && shown->role() != QAccessible::Pane && ringShown();
    }

    // The item that a reader knows by this path: the bridge names each object by its id.
    QQuickItem* itemAt(const QString& path) const
    {
        const qulonglong id = path.section(QLatin1Char('/'), -1).toULongLong();
        const std::function<QQuickItem*(QQuickItem*)> search = [&](QQuickItem* item) -> QQuickItem* {
            if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(item))
                if (QAccessible::uniqueId(shown) == id)
                    return item;
            const QList<QQuickItem*> children = item->childItems();
            for (QQuickItem* child : children)
                if (QQuickItem* found = search(child))
                    return found;
            return nullptr;
        };
        return search(window_->contentItem());
    }

    // The members of the group of choices the item is one of, the one Tab stop of which the
    // arrows move from (as the kit's FocusChain tells them); empty when it is its own stop.
    QList<QQuickItem*> groupOf(QQuickItem* item) const
    {
        if (!item || !item->property("grouped").toBool())
            return {};
        QQmlEngine* engine = qmlEngine(item);
        QObject* chain =
            engine ? engine->singletonInstance<QObject*>(qmlTypeId("Draviks.Material", 1, 0, "FocusChain")) : nullptr;
        QList<QQuickItem*> members;
        if (!chain || !QMetaObject::invokeMethod(chain, "groupOf", Q_RETURN_ARG(QList<QQuickItem*>, members),
                                                 Q_ARG(QQuickItem*, item)))
            ADD_FAILURE() << "the kit's FocusChain did not answer";
        return members;
    }

    // Whether some shown text of the window reads exactly so.
    bool shownText(const QString& text) const
    {
        const std::function<bool(QQuickItem*)> holds = [&](QQuickItem* item) {
            if (!item->isVisible())
                return false;
            if (item->property("text").toString() == text)
                return true;
            const QList<QQuickItem*> children = item->childItems();
            return std::any_of(children.begin(), children.end(), holds);
        };
        return holds(window_->contentItem());
    }

    // One Tab (or Shift+Tab); true once the focus has moved.
    bool tab(bool forward = true)
    {
        QQuickItem* before = focused();
        key(forward ? QStringLiteral("Tab") : QStringLiteral("shift+Tab"));
        const bool moved = QTest::qWaitFor([&] { return focused() != before; }, 3000);
        return moved;
    }

    // Presses the arrow until `reached` holds, each press waited for: a check made before the
    // key came in would send one press too many, and those late presses land on later steps.
    bool arrowUntil(const QString& arrow, const std::function<bool()>& reached, int limit)
    {
        for (int press = 0; press < limit && !reached(); ++press) {
            QQuickItem* before = focused();
            key(arrow);
            if (!QTest::qWaitFor([&] { return focused() != before; }, 3000)) {
                ADD_FAILURE() << arrow.toStdString() << " did not move the focus from " << focusNow();
                return false;
            }
        }
        return reached();
    }

    // Where the keys go, for a failure's message.
    std::string focusNow() const
    {
        return (focused() ? nameOf(focused()).toStdString() : std::string("nothing")) +
               (window_->isActive() ? "" : " (the window is not active)");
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
        ADD_FAILURE() << "Tab never reached " << what << "; the focus is on " << focusNow();
        return nullptr;
    }
    QQuickItem* tabTo(const QString& objectName)
    {
        return tabTo([&](const QString& name) { return name == objectName; }, qPrintable(objectName));
    }

    // Tabs to the drop-down, opens it with Alt+Down and walks its entries with Down until the
    // one that reads `label`, then takes it with Enter.
    void pick(const QString& dropdown, const QString& label)
    {
        SCOPED_TRACE(qPrintable(dropdown));
        const QString field = dropdown + QStringLiteral(".field.input");
        ASSERT_TRUE(tabTo(field));
        key(QStringLiteral("alt+Down"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return focused() && focused()->objectName().startsWith(dropdown + '.'); }, 3000))
            << "the drop-down did not open";
        arrowUntil(
            QStringLiteral("Down"), [&] { return focused()->property("text").toString() == label; }, 12);
        ASSERT_EQ(focused()->property("text").toString(), label);
        key(QStringLiteral("Return"));
        EXPECT_TRUE(waitForText(field, label));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() && focused()->objectName() == field; }, 3000))
            << "the focus did not come back to the field";
    }

    bool waitForText(const QString& objectName, const QString& text)
    {
        return QTest::qWaitFor(
            [&] {
                QQuickItem* item = find(objectName);
                return item && item->property("text").toString() == text;
            },
            8000);
    }

    // Tabs round the whole cycle and checks, through what a reader is told, that every shown
    // object that can be pressed or toggled (inside the dialog named `overlay` when one is open)
    // was focused, that the focus went in reading order (once round: a single step goes back to
    // the top), in view, and never behind the overlay.
    void sweep(const char* where, const QString& overlay = QString())
    {
        SCOPED_TRACE(where);
        if (!reader_) {
            reader_ = std::make_unique<Reader>();
            ASSERT_TRUE(reader_->start()) << "the reader did not start";
        }
        const QJsonArray expected = reader_->ask(QStringLiteral("list ") + overlay).toArray();
        ASSERT_FALSE(expected.isEmpty()) << "a reader finds nothing to act on";
        std::vector<QJsonObject> reached;
        int backSteps = 0;
        for (int stop = 0; stop < 200; ++stop) {
            // An overlay of one stop keeps the focus where it opened it.
            const bool moved = tab();
            ASSERT_TRUE(moved || reached.size() <= 1) << "Tab did not move the focus from " << focusNow();
            if (!moved && !reached.empty())
                break;
            // What the reader heard before the key (a page that took the focus as it opened) may
            // still be coming in: the stop is what it hears of the control Qt has focused.
            QJsonObject now;
            for (int heard = 0; heard < 4; ++heard) {
                now = reader_->ask(moved ? QStringLiteral("next %1").arg(heard_) : QStringLiteral("focus")).toObject();
                ASSERT_FALSE(now.isEmpty());
                heard_ = std::max(heard_, now[QLatin1String("count")].toInt());
                const QQuickItem* item = itemAt(now[QLatin1String("path")].toString());
                if (!moved || (item && (item == focused() || item->isAncestorOf(focused()))))
                    break;
            }
            const auto already = [&](const QJsonObject& stop) {
                return stop[QLatin1String("path")] == now[QLatin1String("path")];
            };
            if (std::any_of(reached.begin(), reached.end(), already))
                break;
            reached.push_back(now);
            const QRectF shape = extentsOf(now);
            EXPECT_TRUE(extentsOf(now[QLatin1String("window")].toObject()).contains(shape.center()))
                << spoken(now) << " is out of view";
            if (!overlay.isEmpty()) {
                EXPECT_TRUE(now[QLatin1String("overlay")].toArray().contains(overlay))
                    << spoken(now) << " is behind the overlay";
            }
            const QJsonValue previous = now[QLatin1String("previous")];
            if (reached.size() > 1 && previous.isObject() && !readsAfter(extentsOf(previous.toObject()), shape))
                ++backSteps;
            // A Tab that kept the focus where it was is the whole cycle: the next one would too.
            if (!moved)
                break;
        }
        std::string order;
        for (const QJsonObject& stop : reached)
            order += "\n  " + spoken(stop) + " at " + std::to_string(int(extentsOf(stop).y()));
        EXPECT_LE(backSteps, 1) << "the focus went against the reading order:" << order;
        // A group of choices is one Tab stop; the arrows reach the others.
        std::vector<QQuickItem*> stops;
        for (const QJsonObject& stop : reached)
            stops.push_back(itemAt(stop[QLatin1String("path")].toString()));
        for (std::size_t index = 0; index < stops.size(); ++index) {
            const QList<QQuickItem*> group = groupOf(stops[index]);
            const auto ofGroup = std::count_if(stops.begin(), stops.end(),
                                               [&](QQuickItem* other) { return other && group.contains(other); });
            EXPECT_LE(ofGroup, 1) << "Tab stops at " << ofGroup << " members of the group of "
                                  << spoken(reached[index]);
        }
        for (const QJsonValue& value : expected) {
            const QJsonObject object = value.toObject();
            const bool wasFocused = std::any_of(reached.begin(), reached.end(), [&](const QJsonObject& stop) {
                return stop[QLatin1String("path")] == object[QLatin1String("path")];
            });
            if (wasFocused)
                continue;
            // Qt 6.4 tells a reader nothing of a disabled item: it is no control to reach.
            QQuickItem* item = itemAt(object[QLatin1String("path")].toString());
            if (item && !item->isEnabled())
                continue;
            const QList<QQuickItem*> group = groupOf(item);
            const bool groupWasFocused =
                std::any_of(stops.begin(), stops.end(), [&](QQuickItem* stop) { return stop && group.contains(stop); });
            EXPECT_TRUE(groupWasFocused) << spoken(object) << " can be pressed but Tab never reaches it";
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
        arrowUntil(
            QStringLiteral("Right"), [&] { return focused()->objectName() == wanted; }, 4);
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

// The main tasks, from sign-in, each with the keyboard alone; each checks what the screens show
// afterwards from the stand-in's answers.
TEST_F(HostKeyboard, TheMainTasksAreDoneWithTheKeyboardAlone)
{
    ASSERT_TRUE(signInByKeyboard()) << "the main screen did not appear";
    leaveTheTour();
    EXPECT_TRUE(QTest::qWaitFor([&] { return onAControlWithItsRing(); }, 3000))
        << "after the tour the focus is on " << (focused() ? nameOf(focused()).toStdString() : "nothing");

    struct Task {
        const char* name;
        std::function<void()> run;
    };
    const Task tasks[] = {
        {"switch a room's lights",
         [&] {
             QQuickItem* lights = tabTo(
                 [](const QString& name) { return startsWith(name, "dashboard.room.", ".lights"); }, "a room's lights");
             ASSERT_TRUE(lights);
             const QString state = lights->objectName() + QStringLiteral(".state");
             const QString before = find(state)->property("text").toString();
             key(QStringLiteral("space"));
             EXPECT_TRUE(
                 waitForText(state, before == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On")));
         }},
        {"switch a gang",
         [&] {
             showTab(1, "devicesScreen", "devices.list");
             ASSERT_TRUE(tabTo(QStringLiteral("gang.dev-living-switch.0")));
             const QString badge = QStringLiteral("gang.dev-living-switch.0.badge");
             const QString before = find(badge)->property("text").toString();
             key(QStringLiteral("space"));
             EXPECT_TRUE(
                 waitForText(badge, before == QLatin1String("On") ? QStringLiteral("Off") : QStringLiteral("On")));
         }},
        {"open the fan sheet and set a speed",
         [&] {
             ASSERT_TRUE(tabTo(QStringLiteral("gang.dev-living-switch.2")));
             key(QStringLiteral("Return"));
             QQuickItem* sheet = waitFor(QStringLiteral("fanSheet"), 8000);
             ASSERT_TRUE(sheet) << "the fan sheet did not open";
             ASSERT_TRUE(tabTo(QStringLiteral("fanSheet.slider")));
             key(QStringLiteral("Right"));
             key(QStringLiteral("Escape"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("fanSheet")));
             EXPECT_TRUE(waitForText(QStringLiteral("gang.dev-living-switch.2.label"), QStringLiteral("Speed 3")));
         }},
        {"create a reminder",
         [&] {
             showTab(2, "remindersScreen", "reminders.list");
             ASSERT_TRUE(tabTo(QStringLiteral("reminders.add")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("addReminderPage"), 8000));
             // The new page hands the focus to its first control.
             EXPECT_TRUE(QTest::qWaitFor([&] { return onAControlWithItsRing(); }, 3000))
                 << "the focus is on " << (focused() ? nameOf(focused()).toStdString() : "nothing");
             ASSERT_TRUE(tabTo(QStringLiteral("addReminder.name.input")));
             typeText(QStringLiteral("Porch light at dusk"));
             ASSERT_TRUE(
                 tabTo([](const QString& name) { return startsWith(name, "addReminder.device."); }, "a device row"));
             key(QStringLiteral("space"));
             // A switch of several gangs asks which ones.
             ASSERT_TRUE(waitFor(QStringLiteral("gangDialog"), 8000));
             ASSERT_TRUE(tabTo(QStringLiteral("gangDialog.gang.0.check")));
             key(QStringLiteral("space"));
             ASSERT_TRUE(tabTo(QStringLiteral("gangDialog.done")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("gangDialog")));
             ASSERT_TRUE(tabTo(QStringLiteral("addReminder.save")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("addReminderPage"), 8000)) << "the reminder was not saved";
             EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(QStringLiteral("Porch light at dusk")); }, 8000))
                 << "the new reminder is not listed";
         }},
        {"press Up and Down in a list",
         [&] {
             // The list's own current row takes no focus: it stays on the control.
             QQuickItem* control =
                 tabTo([](const QString& name) { return startsWith(name, "reminders.card."); }, "a reminder's control");
             ASSERT_TRUE(control);
             const std::string name = nameOf(focused()).toStdString();
             key(QStringLiteral("Down"));
             key(QStringLiteral("Up"));
             QTest::qWait(300);
             EXPECT_EQ(nameOf(focused()).toStdString(), name) << "Up and Down took the focus off the control";
         }},
        {"create an automation",
         [&] {
             ASSERT_TRUE(tabTo(QStringLiteral("reminders.tabs.0")));
             key(QStringLiteral("Right"));
             key(QStringLiteral("space"));
             ASSERT_TRUE(tabTo(QStringLiteral("reminders.add")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("addAutomationPage"), 8000));
             ASSERT_TRUE(tabTo(QStringLiteral("addAutomation.name.input")));
             typeText(QStringLiteral("Cool the lounge"));
             ASSERT_TRUE(tabTo(QStringLiteral("addAutomation.trigger.temperature")));
             key(QStringLiteral("space"));
             pick(QStringLiteral("addAutomation.room"), QStringLiteral("Living Room"));
             ASSERT_TRUE(tabTo(QStringLiteral("addAutomation.threshold.input")));
             typeText(QStringLiteral("28"));
             pick(QStringLiteral("addAutomation.device"), QStringLiteral("Living Room Fan & Lights"));
             ASSERT_TRUE(tabTo(QStringLiteral("addAutomation.create")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("addAutomationPage"), 8000)) << "the automation was not created";
             EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(QStringLiteral("Cool the lounge")); }, 8000))
                 << "the new automation is not listed";
         }},
        {"change unit",
         [&] {
             showTab(0, "dashboardScreen", "dashboard.list");
             ASSERT_TRUE(tabTo(QStringLiteral("dashboard.unitSwitcher")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("unitSelectorSheet"), 8000)) << "the unit sheet did not open";
             // The units are one Tab stop, the selected one; the arrows move along them.
             ASSERT_TRUE(
                 tabTo([](const QString& name) { return startsWith(name, "unitSelectorSheet.unit."); }, "the units"));
             const QString rental = QStringLiteral("unitSelectorSheet.unit.unit-rental");
             arrowUntil(
                 QStringLiteral("Down"), [&] { return nameOf(focused()) == rental; }, 4);
             ASSERT_EQ(nameOf(focused()), rental);
             key(QStringLiteral("Return"));
             EXPECT_TRUE(waitUntilGone(QStringLiteral("unitSelectorSheet")));
             EXPECT_TRUE(waitForText(QStringLiteral("unitSwitcher.label"), QStringLiteral("Lakeside Rental")));
             EXPECT_TRUE(waitFor(QStringLiteral("dashboard.room.room-lounge"), 8000))
                 << "the unit's rooms are not shown";
         }},
        {"create a unit with rooms",
         [&] {
             showTab(3, "profileScreen", "profile.list");
             ASSERT_TRUE(tabTo(QStringLiteral("profile.myUnits")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("units.list"), 8000));
             ASSERT_TRUE(tabTo(QStringLiteral("units.add")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("unitSheet"), 8000));
             ASSERT_TRUE(tabTo(QStringLiteral("unitSheet.name.input")));
             typeText(QStringLiteral("Hill Cabin"));
             ASSERT_TRUE(tabTo(QStringLiteral("unitSheet.description.input")));
             typeText(QStringLiteral("Up the lane"));
             ASSERT_TRUE(tabTo(QStringLiteral("unitSheet.submit")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.list"), 8000)) << "the rooms to assign did not show";
             QQuickItem* tick = tabTo(QStringLiteral("roomAssignment.room.0.check"));
             ASSERT_TRUE(tick);
             const bool ticked = tick->property("checked").toBool();
             key(QStringLiteral("space"));
             ASSERT_TRUE(QTest::qWaitFor([&] { return tick->property("checked").toBool() != ticked; }, 3000));
             EXPECT_EQ(nameOf(focused()), QStringLiteral("roomAssignment.room.0.check")) << "the tick lost the focus";
             ASSERT_TRUE(tabTo(QStringLiteral("roomAssignment.save")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("roomAssignment"), 8000));
             EXPECT_TRUE(QTest::qWaitFor([&] { return shownText(QStringLiteral("Hill Cabin")); }, 8000))
                 << "the new unit is not listed";
             key(QStringLiteral("Escape"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("unitsScreen"), 8000));
             EXPECT_TRUE(QTest::qWaitFor([&] { return nameOf(focused()) == QLatin1String("profile.myUnits"); }, 3000))
                 << "the focus did not come back to what opened the page but is on " << nameOf(focused()).toStdString();
             EXPECT_TRUE(ringShown()) << "no ring after Escape";
         }},
        {"edit the profile",
         [&] {
             ASSERT_TRUE(tabTo(QStringLiteral("profile.editProfile")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen"), 8000));
             ASSERT_TRUE(tabTo(QStringLiteral("editProfile.mobile.input")));
             typeText(QStringLiteral("447700900123"));
             ASSERT_TRUE(tabTo(QStringLiteral("editProfile.saveChanges")));
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("editProfileScreen"), 8000)) << "the profile was not saved";
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return nameOf(focused()) == QLatin1String("profile.editProfile"); }, 3000))
                 << "the focus did not come back to what opened the page but is on " << nameOf(focused()).toStdString();
             EXPECT_TRUE(ringShown()) << "no ring after Save";
             key(QStringLiteral("Return"));
             ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen"), 8000));
             EXPECT_TRUE(waitForText(QStringLiteral("editProfile.mobile.input"), QStringLiteral("447700900123")))
                 << "the server does not hold the new number";
             key(QStringLiteral("Escape"));
             ASSERT_TRUE(waitUntilGone(QStringLiteral("editProfileScreen"), 8000));
         }},
        {"scroll a page with Page Down, End and Home",
         [&] {
             QQuickItem* list = find(QStringLiteral("profile.list"));
             ASSERT_TRUE(list);
             const auto position = [&] { return list->property("contentY").toReal(); };
             const qreal top = position();
             key(QStringLiteral("Next"));
             EXPECT_TRUE(QTest::qWaitFor([&] { return position() > top + list->height() / 2; }, 3000))
                 << "Page Down did not scroll";
             key(QStringLiteral("End"));
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return position() >= list->property("contentHeight").toReal() - list->height() - 1; }, 3000))
                 << "End did not reach the end";
             key(QStringLiteral("Home"));
             EXPECT_TRUE(QTest::qWaitFor([&] { return position() <= top; }, 3000)) << "Home did not go back up";
         }},
        {"sign out",
         [&] {
             ASSERT_TRUE(tabTo(QStringLiteral("profile.logout")));
             key(QStringLiteral("Return"));
             EXPECT_TRUE(waitFor(QStringLiteral("signInButton"), 10000)) << "the sign-in screen did not come back";
         }},
    };
    for (const Task& task : tasks) {
        SCOPED_TRACE(task.name);
        task.run();
        if (HasFatalFailure())
            return;
    }
}

// Each main screen, the pages pushed from them and the overlays over them, Tab round once.
TEST_F(HostKeyboard, TabReachesEveryControlOfEachMainScreenAndOverlay)
{
    // Opens with Return on the control Tab reaches, sweeps, and leaves with Escape.
    const auto sweepOpened = [&](const char* where, const char* opener, const char* shown,
                                 const QString& overlay = QString()) {
        ASSERT_TRUE(tabTo(QString::fromLatin1(opener)));
        key(QStringLiteral("Return"));
        QQuickItem* opened = waitFor(QString::fromLatin1(shown), 8000);
        ASSERT_TRUE(opened) << where << " did not open";
        // Until the page has come in, the one below is shown too.
        ASSERT_TRUE(testsupport::waitUntilStill(opened));
        sweep(where, overlay);
        key(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntilGone(QString::fromLatin1(shown))) << where << " did not close";
    };
    ASSERT_TRUE(waitFor(QStringLiteral("signInButton"), 20000));
    sweep("sign-in");
    ASSERT_TRUE(signInByKeyboard()) << "the main screen did not appear";
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute"), 10000));
    sweep("the tour", QStringLiteral("Owner walkthrough"));
    leaveTheTour();

    sweep("dashboard");
    sweepOpened("the unit sheet", "dashboard.unitSwitcher", "unitSelectorSheet", QStringLiteral("Select Unit"));
    sweepOpened("create room", "dashboard.addRoom", "createRoomDialog", QStringLiteral("Create New Room"));

    showTab(1, "devicesScreen", "devices.list");
    sweep("devices");
    sweepOpened("the fan sheet", "gang.dev-living-switch.2", "fanSheet", QStringLiteral("Fan Control"));
    sweepOpened("device edit", "deviceCard.dev-living-switch.edit", "deviceEditPage");

    showTab(2, "remindersScreen", "reminders.list");
    sweep("actions");
    sweepOpened("filter and sort", "reminders.filter", "filterSheet", QStringLiteral("Filter & Sort"));
    ASSERT_TRUE(tabTo(QStringLiteral("reminders.add")));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(testsupport::waitUntilStill(waitFor(QStringLiteral("addReminderPage"), 8000)));
    sweep("add reminder");
    sweepOpened("the time picker", "addReminder.time", "timePicker.ok", QStringLiteral("Select time"));
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntilGone(QStringLiteral("addReminderPage")));
    ASSERT_TRUE(tabTo(QStringLiteral("reminders.tabs.0")));
    key(QStringLiteral("Right"));
    key(QStringLiteral("space"));
    sweepOpened("add automation", "reminders.add", "addAutomationPage");

    showTab(3, "profileScreen", "profile.list");
    sweep("profile");
    sweepOpened("edit profile", "profile.editProfile", "editProfileScreen");
}

} // namespace
