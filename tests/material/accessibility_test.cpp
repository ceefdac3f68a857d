/*
 * Loads a page of the widget kit into a QuickFixture view and checks it through Qt's accessibility
 * tree, the way a screen reader would see it. Every control's handler writes to the fixture's
 * EventRecorder, which is exposed to QML as "recorder". Each control is found by searching from
 * the window's interface for its object name. The tests then check four things: role, name and
 * checked state; that firing the named action records exactly the expected event; the extra
 * states; and that the reader's focus action moves keyboard focus.
 */
#include "event_recorder.h"
#include "quick_fixture.h"

#include <QAccessible>
#include <QQmlContext>

namespace {

// Handlers record either the object name or a prefix plus the new value, so one string says which
// control fired and with what result. The pickers sit in a second Row at y 1250, below the column,
// which is why the view is shown 1820 pixels tall.
const QByteArray kReadableControls = R"(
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
            IconButton { objectName: "icon"; iconName: "edit"; toolTip: "Edit"; onClicked: recorder.record(objectName) }
            FloatingActionButton {
                objectName: "fab"; iconName: "add"; Accessible.name: "Add Device"
                onClicked: recorder.record(objectName)
            }
            FilledButton { objectName: "disabled"; text: "Save"; enabled: false; onClicked: recorder.record(objectName) }
        }
        Row {
            spacing: 12
            FilterChip { objectName: "filterChip"; text: "Living Room"; onClicked: recorder.record(objectName) }
            ChoiceChip { objectName: "choiceChip"; text: "Bedroom"; checked: true; onClicked: recorder.record(objectName) }
            Switch { objectName: "switch"; Accessible.name: "Wi-Fi"; onToggled: recorder.record(objectName) }
            CheckBox { objectName: "checkBox"; text: "Keep"; checked: true; onToggled: recorder.record(objectName) }
            RadioButton { objectName: "radio"; text: "One"; onToggled: recorder.record(objectName) }
            RadioButton { objectName: "chosenRadio"; text: "Two"; checked: true; onToggled: recorder.record(objectName) }
        }
        TextField { objectName: "email"; label: "Email"; width: 300 }
        TextField {
            objectName: "password"; label: "Password"; obscured: true; width: 300
            trailingIcon: "visibility"; trailingName: "Show password"
            onTrailingClicked: recorder.record("trailing")
        }
        Slider {
            objectName: "slider"; from: 1; to: 10; value: 4; stepSize: 1
            onMoved: recorder.record("moved:" + value)
        }
        TopAppBar {
            width: 400; leadingIcon: "arrow_back"; automaticallyImplyLeading: false; objectName: "bar"
            title: "Edit Profile"
            onLeadingClicked: recorder.record("back")
        }
        ExpressiveCard {
            objectName: "plainCard"; width: 400; height: 60
            StyledText { objectName: "insidePlainCard"; x: 16; y: 16; text: "Humidity" }
        }
        ListTile {
            objectName: "tile"; width: 400; title: "My Units"; leadingIcon: "location_on"
            onClicked: recorder.record(objectName)
        }
        ExpressiveCard {
            objectName: "card"; width: 400; height: 96; Accessible.name: "Time"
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
        LinearProgressIndicator { objectName: "linear"; width: 200 }
        CircularProgressIndicator { objectName: "circular" }
        AlertDialog { objectName: "dialog"; width: 300; title: "Delete unit?"; text: "This cannot be undone." }
    }
    Row {
        x: 24; y: 1250
        TimePickerDialog {
            objectName: "time"; width: 328; height: 560; initialTime: "08:30"
            onHourChanged: recorder.record("hour:" + hour)
            onMinuteChanged: recorder.record("minute:" + minute)
        }
        DatePickerDialog {
            objectName: "date"; width: 360; height: 560; initialDate: "2026-03-10"; lastDate: "2026-12-31"
            onSelectedChanged: recorder.record("date:" + selected.getDate())
        }
    }
}
)";

// One control of the kit as a reader meets it, and what its action reports.
struct Expected {
    // Matched against objectName in the accessibility tree. Dotted names such as "email.input" or
    // "segments.1" name inner items that the controls expose.
    const char* name; // object name
    QAccessible::Role role;
    const char* accessibleName;
    // checkable and checked are the states read before any action is run.
    bool checkable;
    bool checked;
    const char* action;  // empty: none is tried
    const char* reports; // what the action reports, null for nothing
    // Compared only when checkable is true, after the action has run.
    bool checkedAfter;
};

// Rows run in order within one test and their actions change the page, so order matters.
// "chosenRadio" is read before "radio" is pressed. The slider's Increase moves 4 to 5 at step 1,
// giving "moved:5". The hour's Increase moves 8 to 9. PM then reports 9 + 12, which is "hour:21".
// The minute's Decrease moves 30 to 29. Rows that report null expect no event: the disabled
// button, the radio and segment that are already selected, and the month step, which selects no
// date.
const Expected kExpected[] = {
    {"filled", QAccessible::Button, "Done", false, false, "Press", "filled", false},
    {"icon", QAccessible::Button, "Edit", false, false, "Press", "icon", false},
    {"fab", QAccessible::Button, "Add Device", false, false, "Press", "fab", false},
    {"filterChip", QAccessible::CheckBox, "Living Room", true, false, "Toggle", "filterChip", true},
    {"choiceChip", QAccessible::RadioButton, "Bedroom", true, true, "Press", "choiceChip", true},
    {"switch", QAccessible::CheckBox, "Wi-Fi", true, false, "Toggle", "switch", true},
    {"checkBox", QAccessible::CheckBox, "Keep", true, true, "Press", "checkBox", false},
    {"chosenRadio", QAccessible::RadioButton, "Two", true, true, "Toggle", nullptr, true},
    {"radio", QAccessible::RadioButton, "One", true, false, "Press", "radio", true},
    {"disabled", QAccessible::Button, "Save", false, false, "Press", nullptr, false},
    {"email.input", QAccessible::EditableText, "Email", false, false, "", nullptr, false},
    {"password.input", QAccessible::EditableText, "", false, false, "", nullptr, false}, // Qt withholds it
    {"password.trailing", QAccessible::Button, "Show password", false, false, "Press", "trailing", false},
    {"slider", QAccessible::Slider, "", false, false, "Increase", "moved:5", false},
    {"tile", QAccessible::ListItem, "My Units", false, false, "Press", "tile", false},
    {"card", QAccessible::Client, "Time", false, false, "Press", "card", false}, // Qt's role for any control
    {"segments.0", QAccessible::RadioButton, "Single", true, true, "Press", nullptr, true},
    {"segments.1", QAccessible::RadioButton, "Multi", true, false, "Press", "segments:multi", false},
    {"tabs.1", QAccessible::PageTab, "Automations", false, false, "Press", "tabs:1", false},
    {"navigation.1", QAccessible::PageTab, "Devices", false, false, "Press", "navigation:1", false},
    {"bar.leading", QAccessible::Button, "Back", false, false, "Press", "back", false},
    {"linear", QAccessible::ProgressBar, "", false, false, "", nullptr, false},
    {"circular", QAccessible::ProgressBar, "", false, false, "", nullptr, false},
    {"dialog", QAccessible::Dialog, "Delete unit?", false, false, "", nullptr, false},
    {"time", QAccessible::Dialog, "Select time", false, false, "", nullptr, false},
    {"timePicker.hour", QAccessible::SpinBox, "Hour", false, false, "Increase", "hour:9", false},
    {"timePicker.minute", QAccessible::SpinBox, "Minute", false, false, "Decrease", "minute:29", false},
    {"timePicker.pm", QAccessible::RadioButton, "PM", true, false, "Press", "hour:21", true},
    {"date", QAccessible::Dialog, "Select date", false, false, "", nullptr, false},
    {"datePicker.day.15", QAccessible::Button, "15 March 2026", true, false, "Press", "date:15", true},
    {"datePicker.next", QAccessible::Button, "Next month", false, false, "Press", nullptr, false},
};

class AccessibilityTest : public QuickFixture {
protected:
    // The context property is set before show() so the handlers' references to recorder resolve
    // when the page loads. The window must be active for the focus test to see an active focus
    // item.
    AccessibilityTest()
    {
        view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
        show(kReadableControls, {760, 1820});
        view_.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view_));
    }

    // The control's interface, found from the window down as a reader finds it.
    QAccessibleInterface* interfaceOf(const QString& objectName) const
    {
        // queryAccessibleInterface takes a non-const QObject pointer, while this helper is const,
        // hence the cast.
        return search(QAccessible::queryAccessibleInterface(const_cast<QQuickView*>(&view_)), objectName);
    }
    // Depth-first and pre-order: a node is checked before its children, and the first match in
    // child order wins. A null node yields null, so a missing child is simply passed over.
    static QAccessibleInterface* search(QAccessibleInterface* from, const QString& objectName)
    {
        if (!from)
            return nullptr;
        // Interfaces without a backing object, and items without a matching name, fall through to
        // the search of their children.
        if (from->object() && from->object()->objectName() == objectName)
            return from;
        for (int i = 0; i < from->childCount(); ++i) {
            if (QAccessibleInterface* found = search(from->child(i), objectName))
                return found;
        }
        return nullptr;
    }

    // Collects the names of every node with the Heading role, in tree order. Unlike search, it
    // expects a non-null interface.
    static QStringList headings(QAccessibleInterface* from)
    {
        QStringList found;
        if (from->role() == QAccessible::Heading)
            found << from->text(QAccessible::Name);
        for (int i = 0; i < from->childCount(); ++i)
            found << headings(from->child(i));
        return found;
    }

    // QML reaches this object by address through the "recorder" context property. Its events list
    // is what the tests compare.
    EventRecorder recorder;
};

TEST_F(AccessibilityTest, EveryControlHasItsRoleNameAndStateAndActsOnItsAction)
{
    for (const Expected& expected : kExpected) {
        SCOPED_TRACE(expected.name);
        QAccessibleInterface* control = interfaceOf(QString::fromLatin1(expected.name));
        // The ASSERT ends the whole loop at the first control missing from the tree, because later
        // rows could not be checked meaningfully.
        ASSERT_TRUE(control) << "not in the tree";
        EXPECT_EQ(control->role(), expected.role);
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromLatin1(expected.accessibleName));
        EXPECT_EQ(bool(control->state().checkable), expected.checkable);
        EXPECT_EQ(bool(control->state().checked), expected.checked);
        // An empty action marks a control with nothing to press, such as the text fields, progress
        // indicators and dialogs. Only its static properties are checked.
        if (*expected.action == '\0')
            continue;
        QAccessibleActionInterface* actions = control->actionInterface();
        ASSERT_TRUE(actions);
        ASSERT_TRUE(actions->actionNames().contains(QString::fromLatin1(expected.action)));
        // Clearing first means only events caused by this one action are compared.
        recorder.events.clear();
        actions->doAction(QString::fromLatin1(expected.action));
        // A null reports entry becomes an empty list, so the check requires that nothing was
        // recorded, for example for the disabled "Save" button.
        const QStringList reports =
            expected.reports ? QStringList{QString::fromLatin1(expected.reports)} : QStringList{};
        EXPECT_EQ(recorder.events, reports) << "once, and only when enabled";
        // Only checkable controls have a meaningful after-state. "checkBox" goes from checked to
        // unchecked, while "choiceChip" stays checked when pressed again.
        if (expected.checkable) {
            EXPECT_EQ(bool(control->state().checked), expected.checkedAfter);
        }
    }
}

TEST_F(AccessibilityTest, ExtraStatesFollowTheControl)
{
    QAccessibleInterface* password = interfaceOf(QStringLiteral("password.input"));
    ASSERT_TRUE(password);
    // passwordEdit is set only for the obscured field. The email field checks that it is not set.
    EXPECT_TRUE(password->state().passwordEdit);
    EXPECT_FALSE(interfaceOf(QStringLiteral("email.input"))->state().passwordEdit);

    QAccessibleInterface* slider = interfaceOf(QStringLiteral("slider"));
    ASSERT_TRUE(slider && slider->valueInterface());
    // These match the QML values: value 4 in the range 1 to 10. The earlier test's Increase runs
    // in a separate fixture, so it does not carry over.
    EXPECT_EQ(slider->valueInterface()->currentValue().toDouble(), 4.0);
    EXPECT_EQ(slider->valueInterface()->minimumValue().toDouble(), 1.0);
    EXPECT_EQ(slider->valueInterface()->maximumValue().toDouble(), 10.0);

    // The selected tab reads as selected; choosing another one moves it there.
    EXPECT_TRUE(interfaceOf(QStringLiteral("tabs.0"))->state().selected);
    EXPECT_FALSE(interfaceOf(QStringLiteral("tabs.1"))->state().selected);
    // Selection is moved through the QML property rather than an accessible action. The check is
    // that the accessible selected state follows the property.
    find("tabs")->setProperty("currentIndex", 1);
    EXPECT_FALSE(interfaceOf(QStringLiteral("tabs.0"))->state().selected);
    EXPECT_TRUE(interfaceOf(QStringLiteral("tabs.1"))->state().selected);

    // A page's title is its heading.
    EXPECT_EQ(headings(QAccessible::queryAccessibleInterface(&view_)), QStringList{QStringLiteral("Edit Profile")});

    // A plain card is a frame, not a control; its contents stay readable.
    EXPECT_FALSE(interfaceOf(QStringLiteral("plainCard")));
    QAccessibleInterface* text = interfaceOf(QStringLiteral("insidePlainCard"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->role(), QAccessible::StaticText);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("Humidity"));

    // Qt names no password field: the field says its label as its description to a reader
    // (the reader test hears it), and the label is not read a second time beside it.
    EXPECT_FALSE(interfaceOf(QStringLiteral("password.label")));
    EXPECT_FALSE(interfaceOf(QStringLiteral("email.label")));

    // A control's own label and icon are read once, as its name: nothing of them below it.
    for (const char* name : {"filled", "icon", "filterChip", "checkBox", "tile", "tabs.1", "navigation.1"})
        EXPECT_EQ(interfaceOf(QString::fromLatin1(name))->childCount(), 0) << name;
}

TEST_F(AccessibilityTest, TheReadersFocusIsTheKeyboardFocus)
{
    // Covers buttons, chips, the switch, a text input, the slider, a list tile, a tappable card
    // and a tab.
    for (const char* name : {"filled", "filterChip", "switch", "email.input", "slider", "tile", "card", "tabs.1"}) {
        SCOPED_TRACE(name);
        QAccessibleInterface* control = interfaceOf(QString::fromLatin1(name));
        ASSERT_TRUE(control && control->actionInterface());
        // No control starts focused. Each later pass also checks that the previous setFocusAction
        // left this control unfocused.
        EXPECT_FALSE(control->state().focused);
        control->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        ASSERT_TRUE(view_.activeFocusItem());
        // setFocusAction must give that exact item active focus, not an ancestor or child.
        EXPECT_EQ(view_.activeFocusItem()->objectName(), QString::fromLatin1(name));
        EXPECT_TRUE(control->state().focused);
    }
}

} // namespace
