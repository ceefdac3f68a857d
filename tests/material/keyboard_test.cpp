// The kit's controls by keyboard in a real offscreen window: Tab and Shift+Tab in reading
// order, the focus ring, Space and Enter.
#include "event_recorder.h"
#include "quick_fixture.h"

#include <QDir>
#include <QQmlContext>

namespace {

// Every interactive kind of the kit, in reading order; each one reports its activation.
const QByteArray kKeyboardControls = R"(
import QtQuick
import Draviks.Material
import Draviks.Widgets
Rectangle {
    color: Theme.surface
    Column {
        x: 24; y: 16
        spacing: 8
        Row {
            spacing: 12
            FilledButton { objectName: "filled"; text: "Done"; onClicked: recorder.record(objectName) }
            OutlinedButton { objectName: "outlined"; text: "Cancel"; onClicked: recorder.record(objectName) }
            TextButton { objectName: "text"; text: "Skip"; onClicked: recorder.record(objectName) }
            TonalButton { objectName: "tonal"; text: "10m"; onClicked: recorder.record(objectName) }
            ElevatedButton { objectName: "elevated"; text: "Retry"; onClicked: recorder.record(objectName) }
            IconButton { objectName: "icon"; iconName: "edit"; onClicked: recorder.record(objectName) }
        }
        Row {
            spacing: 12
            FilterChip { objectName: "filterChip"; text: "Living Room"; onClicked: recorder.record(objectName) }
            ChoiceChip { objectName: "choiceChip"; text: "Bedroom"; onClicked: recorder.record(objectName) }
            Switch { objectName: "switch"; onToggled: recorder.record(objectName) }
            CheckBox { objectName: "checkBox"; onToggled: recorder.record(objectName) }
            RadioButton { objectName: "radio"; onToggled: recorder.record(objectName) }
        }
        ListTile {
            objectName: "tile"; width: 400; title: "My Units"; leadingIcon: "location_on"
            onClicked: recorder.record(objectName)
        }
        ExpressiveCard {
            objectName: "card"; width: 400; height: 96
            onTap: function() { recorder.record("card") }
            StyledText { x: 16; y: 16; text: "Time"; textStyle: Theme.titleMedium }
        }
        SegmentedButton {
            objectName: "segments"; width: 400; selected: "single"
            segments: [{ value: "single", label: "Single" }, { value: "multi", label: "Multi" }]
            onActivated: (value) => recorder.record("segments:" + value)
        }
        TabBar {
            objectName: "tabs"; width: 400
            tabs: [{ label: "Reminders" }, { label: "Automations" }]
            onActivated: (index) => recorder.record("tabs:" + index)
        }
        NavigationBar {
            objectName: "navigation"; width: 400
            destinations: [{ label: "Dashboard", icon: "dashboard" }, { label: "Devices", icon: "devices" }]
            onActivated: (index) => recorder.record("navigation:" + index)
        }
        FloatingActionButton { objectName: "fab"; iconName: "add"; onClicked: recorder.record(objectName) }
    }
}
)";

// The controls in reading order, with what each one reports when activated.
struct Stop {
    const char* name;
    const char* reports;
};
const Stop kStops[] = {
    {"filled", "filled"},
    {"outlined", "outlined"},
    {"text", "text"},
    {"tonal", "tonal"},
    {"elevated", "elevated"},
    {"icon", "icon"},
    {"filterChip", "filterChip"},
    {"choiceChip", "choiceChip"},
    {"switch", "switch"},
    {"checkBox", "checkBox"},
    {"radio", "radio"},
    {"tile", "tile"},
    {"card", "card"},
    {"segments.0", nullptr}, // already selected: choosing it again reports nothing
    {"segments.1", "segments:multi"},
    {"tabs.0", "tabs:0"},
    {"tabs.1", "tabs:1"},
    {"navigation.0", "navigation:0"},
    {"navigation.1", "navigation:1"},
    {"fab", "fab"},
};

class KeyboardTest : public QuickFixture {
protected:
    KeyboardTest()
    {
        view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
        show(kKeyboardControls, {640, 900});
        view_.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view_));
    }

    // The named control that holds the keyboard focus.
    QString focused() const
    {
        for (QQuickItem* item = view_.activeFocusItem(); item; item = item->parentItem()) {
            if (!item->objectName().isEmpty())
                return item->objectName();
        }
        return {};
    }

    static bool ringShown(QQuickItem* control)
    {
        const auto rings = control->findChildren<QQuickItem*>(QStringLiteral("focusRing"));
        for (QQuickItem* ring : rings) {
            if (ring->isVisible())
                return true;
        }
        return false;
    }

    EventRecorder recorder;
};

TEST_F(KeyboardTest, TabAndShiftTabFollowTheReadingOrder)
{
    QStringList forward;
    for (const Stop& stop : kStops) {
        QTest::keyClick(&view_, Qt::Key_Tab);
        forward << focused();
        (void)stop;
    }
    QStringList expected;
    for (const Stop& stop : kStops)
        expected << QString::fromLatin1(stop.name);
    EXPECT_EQ(forward, expected);

    QStringList backward{focused()};
    for (size_t i = 1; i < std::size(kStops); ++i) {
        QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(focused());
    }
    EXPECT_EQ(backward, expected);
}

TEST_F(KeyboardTest, EveryControlShowsItsFocusAndActsOnSpaceAndEnter)
{
    for (const Stop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        QQuickItem* control = find(QString::fromLatin1(stop.name));
        ASSERT_TRUE(control);
        EXPECT_FALSE(ringShown(control));
        control->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), QString::fromLatin1(stop.name));
        EXPECT_TRUE(ringShown(control));
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            recorder.events.clear();
            if (QByteArray(stop.name) == "radio")
                control->setProperty("checked", false); // a chosen radio button stays chosen
            QTest::keyClick(&view_, key);
            const QStringList expected = stop.reports ? QStringList{QString::fromLatin1(stop.reports)} : QStringList{};
            EXPECT_EQ(recorder.events, expected) << (key == Qt::Key_Space ? "Space" : "Enter");
        }
    }
    // A pointer press shows no ring.
    QQuickItem* filled = find("filled");
    click(filled);
    EXPECT_FALSE(ringShown(filled));

    const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
    folder.mkpath(QStringLiteral("."));
    find("segments.1")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(200);
    EXPECT_TRUE(view_.grabWindow().save(folder.filePath(QStringLiteral("kit-focused-segment.png"))));
    find("filled")->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(200);
    EXPECT_TRUE(view_.grabWindow().save(folder.filePath(QStringLiteral("kit-focused-button.png"))));
}

} // namespace

