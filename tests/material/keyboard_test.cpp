// The kit's controls by keyboard in a real offscreen window: Tab and Shift+Tab in reading
// order, the focus ring, Space and Enter.
#include "event_recorder.h"
#include "quick_fixture.h"

#include "material/color/color_math.h"
#include "material/color/color_scheme.h"
#include "material/theme/theme.h"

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
            ChoiceChip { objectName: "otherChoiceChip"; text: "Kitchen"; onClicked: recorder.record(objectName) }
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
        Pressable {
            objectName: "pressable"; width: 200; height: 48; radius: 16; color: Theme.surfaceContainerHigh
            onTapped: recorder.record(objectName)
            StyledText { anchors.centerIn: parent; text: "Lights" }
        }
        DropdownField {
            objectName: "dropdown"; width: 280; label: "Room"; currentValue: "kitchen"
            model: [{ value: "kitchen", label: "Kitchen" }, { value: "bedroom", label: "Bedroom" },
                    { value: "office", label: "Office" }]
            onActivated: (value) => { recorder.record("dropdown:" + value); currentValue = value }
        }
    }
}
)";

// The controls in reading order, with what each one reports when activated. A group (tab
// rows, segments, the navigation bar) is one Tab stop, its selected member; the arrows
// reach the others.
struct Stop {
    const char* name;
    const char* reports;
    bool tabStop = true;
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
    {"otherChoiceChip", "otherChoiceChip"},
    {"switch", "switch"},
    {"checkBox", "checkBox"},
    {"radio", "radio"},
    {"tile", "tile"},
    {"card", "card"},
    {"segments.0", nullptr}, // already selected: choosing it again reports nothing
    {"segments.1", "segments:multi", false},
    {"tabs.0", "tabs:0"},
    {"tabs.1", "tabs:1", false},
    {"navigation.0", "navigation:0"},
    {"navigation.1", "navigation:1", false},
    {"fab", "fab"},
    {"pressable", "pressable"},
    {"dropdown.field.input", nullptr}, // opens its menu (see below)
};

class KeyboardTest : public QuickFixture {
protected:
    KeyboardTest()
    {
        view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
        show(kKeyboardControls, {640, 900});
        view_.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view_));
        pageColor = view_.rootObject()->property("color").value<QColor>();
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

    // A ring is shown when it is visible, at full strength (no translucent layer around it
    // fades it) and stands out from the page at 3:1 or more.
    bool ringShown(QQuickItem* control) const
    {
        const auto rings = control->findChildren<QQuickItem*>(QStringLiteral("focusRing"));
        for (QQuickItem* ring : rings) {
            if (!ring->isVisible())
                continue;
            qreal opacity = 1;
            for (QQuickItem* item = ring; item && item != control->parentItem(); item = item->parentItem())
                opacity *= item->opacity();
            const QColor color = ring->property("border").value<QObject*>()->property("color").value<QColor>();
            EXPECT_GE(opacity, 0.99) << "a layer fades the ring";
            EXPECT_GE(material::color::contrastRatio(color.rgb(), pageColor.rgb()), 3.0);
            return true;
        }
        return false;
    }

    QColor pageColor;

    EventRecorder recorder;
};

TEST_F(KeyboardTest, TabAndShiftTabFollowTheReadingOrder)
{
    QStringList expected;
    for (const Stop& stop : kStops)
        if (stop.tabStop)
            expected << QString::fromLatin1(stop.name);
    QStringList forward;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(&view_, Qt::Key_Tab);
        forward << focused();
    }
    EXPECT_EQ(forward, expected);

    QStringList backward{focused()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(focused());
    }
    EXPECT_EQ(backward, expected);
}

TEST_F(KeyboardTest, EveryControlShowsItsFocusAndActsOnSpaceAndEnter)
{
    for (const Stop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        if (QByteArray(stop.name) == "dropdown.field.input")
            continue;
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

// The ring is drawn round a control, so it lies on whatever surface holds the control: at
// 3:1 or more against each of them, in the light and the dark scheme of seeds across the hue
// circle (the desktop's accent colour is the seed).
TEST_F(KeyboardTest, TheFocusRingStandsOutFromEverySurfaceInBothThemes)
{
    const char* const surfaces[] = {"surface",
                                    "surfaceDim",
                                    "surfaceBright",
                                    "surfaceContainerLowest",
                                    "surfaceContainerLow",
                                    "surfaceContainer",
                                    "surfaceContainerHigh",
                                    "surfaceContainerHighest",
                                    "surfaceVariant",
                                    "primaryContainer",
                                    "secondaryContainer",
                                    "tertiaryContainer"};
    material::Theme& theme = material::Theme::instance();
    const material::color::ColorScheme light = theme.lightScheme();
    const material::color::ColorScheme dark = theme.darkScheme();
    const bool wasDark = theme.dark();
    QQuickItem* control = find("filled");
    control->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem* ring = nullptr;
    for (QQuickItem* candidate : control->findChildren<QQuickItem*>(QStringLiteral("focusRing")))
        if (candidate->isVisible())
            ring = candidate;
    ASSERT_TRUE(ring) << "the focused control shows no ring";
    for (const QRgb seed : {0xFF4ECCA3u, 0xFFB3261Eu, 0xFF1F51FFu, 0xFFF2C200u, 0xFF7A7A7Au, 0xFF9C27B0u}) {
        theme.setSchemes(material::color::ColorScheme::tonalSpot(QColor::fromRgb(seed), false),
                         material::color::ColorScheme::tonalSpot(QColor::fromRgb(seed), true));
        for (const bool darkTheme : {false, true}) {
            SCOPED_TRACE((QString::number(seed, 16) + (darkTheme ? " dark" : " light")).toStdString());
            theme.setDark(darkTheme);
            const material::color::ColorScheme& target = darkTheme ? theme.darkScheme() : theme.lightScheme();
            ASSERT_TRUE(QTest::qWaitFor([&] { return theme.shown() == target; }, 2000)) << "the colours did not settle";
            const QColor drawn = ring->property("border").value<QObject*>()->property("color").value<QColor>();
            for (const char* surface : surfaces) {
                const QColor behind = theme.property(surface).value<QColor>();
                EXPECT_GE(material::color::contrastRatio(drawn.rgb(), behind.rgb()), 3.0) << "on " << surface;
            }
        }
    }
    theme.setSchemes(light, dark);
    theme.setDark(wasDark);
}

// A drop-down opens with each key a desktop combo box opens with, moves with the arrows,
// picks with Enter and gives the field its focus back.
TEST_F(KeyboardTest, ADropDownOpensAndPicksFromTheKeyboard)
{
    struct Opening {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Opening openings[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                                {"Enter", Qt::Key_Return, Qt::NoModifier},
                                {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                                {"Down", Qt::Key_Down, Qt::NoModifier}};
    auto* field = find<QQuickItem>("dropdown.field.input");
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        field->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), QStringLiteral("dropdown.field.input"));
        recorder.events.clear();
        QTest::keyClick(&view_, opening.key, opening.modifiers);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* entry = qobject_cast<QQuickItem*>(search(view_.contentItem(), QStringLiteral("dropdown.0")));
                return entry && entry->isVisible() && entry->hasActiveFocus();
            },
            2000))
            << "the menu did not open on its chosen entry";
        // The arrows start from the chosen entry (Kitchen): one down is the next one.
        QTest::keyClick(&view_, Qt::Key_Down);
        QTest::keyClick(&view_, Qt::Key_Return);
        EXPECT_EQ(recorder.events, QStringList{QStringLiteral("dropdown:bedroom")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000)) << "the focus did not come back";
        find<QQuickItem>("dropdown")->setProperty("currentValue", QStringLiteral("kitchen"));
        QTest::qWait(200); // the menu has faded out
    }
}

// Within a group the arrows move the focus, wrapping round, and leave the choice to Space;
// Tab and Shift+Tab go on along the chain from the member reached, not from the window's start.
TEST_F(KeyboardTest, TheArrowsMoveWithinAGroup)
{
    struct Group {
        const char* first;
        const char* second;
        const char* after;
    };
    const Group groups[] = {{"segments.0", "segments.1", "tabs.0"},
                            {"tabs.0", "tabs.1", "navigation.0"},
                            {"navigation.0", "navigation.1", "fab"},
                            {"choiceChip", "otherChoiceChip", "switch"}};
    for (const Group& group : groups) {
        SCOPED_TRACE(group.first);
        const QString first = QString::fromLatin1(group.first);
        const QString second = QString::fromLatin1(group.second);
        find(first)->forceActiveFocus(Qt::TabFocusReason);
        recorder.events.clear();
        QTest::keyClick(&view_, Qt::Key_Right);
        EXPECT_EQ(focused(), second);
        QTest::keyClick(&view_, Qt::Key_Left);
        EXPECT_EQ(focused(), first);
        QTest::keyClick(&view_, Qt::Key_Left);
        EXPECT_NE(focused(), first) << "the arrows do not wrap round";
        EXPECT_TRUE(recorder.events.isEmpty()) << "an arrow chose " << recorder.events.join(' ').toStdString();

        // On the member the arrows reached, which is not the group's Tab stop.
        ASSERT_EQ(focused(), second);
        QTest::keyClick(&view_, Qt::Key_Tab);
        EXPECT_EQ(focused(), QString::fromLatin1(group.after));
        find(second)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), first);
    }
}

// Choices laid out apart from each other, as screens lay them: radio buttons each in a row of
// its own, and chips each in a list's delegate. The model holds the choice.
// A page of controls between a "Before" and an "After" button that, as the page host does,
// scrolls whatever takes the focus into view.
QByteArray pageBetweenButtons(const QByteArray& properties, const QByteArray& controls)
{
    return R"(
import QtQuick
import Draviks.Material
Rectangle {
    color: Theme.surface
)" + properties +
           R"(
    Connections {
        target: Window.window
        function onActiveFocusItemChanged() { FocusChain.reveal(Window.activeFocusItem) }
    }
    Column {
        x: 24; y: 16
        spacing: 8
        FilledButton { objectName: "before"; text: "Before" }
)" + controls +
           R"(
        FilledButton { objectName: "after"; text: "After" }
    }
}
)";
}

const QByteArray kChoiceGroups = pageBetweenButtons(R"(
    property string sort: "name"
    property string room: "all"
)",
                                                    R"(
        Repeater {
            model: ["name", "time", "room"]
            Item {
                width: 300; height: 48
                RadioButton {
                    objectName: "sort." + modelData
                    text: modelData
                    grouped: true
                    tabStop: checked
                    checked: sort === modelData
                    onClicked: { sort = modelData; recorder.record("sort:" + modelData) }
                }
            }
        }
        ModelList {
            objectName: "rooms"
            width: 300; height: 48
            orientation: ListView.Horizontal
            spacing: 8
            model: ["all", "living", "kitchen", "bedroom", "office", "garage", "attic", "porch"]
            delegate: Item {
                width: chip.width; height: 48
                ChoiceChip {
                    id: chip
                    objectName: "room." + modelData
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    showCheckmark: true
                    grouped: true
                    tabStop: checked
                    choosesOnArrow: true
                    checked: room === modelData
                    onClicked: { room = modelData; recorder.record("room:" + modelData) }
                }
            }
        }
)");

// The QML in a window that takes the keys.
class KeyedWindowTest : public QuickFixture {
protected:
    explicit KeyedWindowTest(const QByteArray& qml)
    {
        view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder);
        show(qml, {400, 400});
        view_.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view_));
    }
    QString focused() const
    {
        QQuickItem* item = view_.activeFocusItem();
        return item ? item->objectName() : QString();
    }
    EventRecorder recorder;
};

class ChoiceGroupTest : public KeyedWindowTest {
protected:
    ChoiceGroupTest() : KeyedWindowTest(kChoiceGroups) {}
};

// Each group is one Tab stop, its chosen member; the arrows move along it in reading order and
// choose as they go, as a desktop's radio buttons do; a list's chips scroll along and stop at
// its ends.
TEST_F(ChoiceGroupTest, TheArrowsChooseAlongAGroupLaidOutApartAndTabStopsAtTheChosenOne)
{
    find<QQuickItem>("before")->forceActiveFocus(Qt::TabFocusReason);
    QStringList stops;
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(&view_, Qt::Key_Tab);
        stops << focused();
    }
    EXPECT_EQ(stops, (QStringList{"sort.name", "room.all", "after"}));

    find<QQuickItem>("sort.name")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&view_, Qt::Key_Down);
    QTest::keyClick(&view_, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("sort.room"));
    QTest::keyClick(&view_, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("sort.name")) << "the radio buttons do not wrap round";
    QTest::keyClick(&view_, Qt::Key_Up);
    EXPECT_EQ(recorder.events, (QStringList{"sort:time", "sort:room", "sort:name", "sort:room"}));
    // Tab comes back to the group at its chosen member.
    QTest::keyClick(&view_, Qt::Key_Tab);
    QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("sort.room"));

    recorder.events.clear();
    find<QQuickItem>("room.all")->forceActiveFocus(Qt::TabFocusReason);
    for (int press = 0; press < 10; ++press)
        QTest::keyClick(&view_, Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("room.porch")) << "the arrows did not go along the whole list";
    EXPECT_EQ(recorder.events.size(), 7);
    EXPECT_EQ(recorder.events.constLast(), QStringLiteral("room:porch"));
    QTest::keyClick(&view_, Qt::Key_Left);
    EXPECT_EQ(focused(), QStringLiteral("room.attic"));
}

// A group of choices in a list of many rows made only as they scroll into view: its Tab stop,
// the chosen row, is far down and scrolled away, so not made.
const QByteArray kLongChoiceList = pageBetweenButtons(R"(
    property int chosen: 150
)",
                                                      R"(
        ListTabStop { list: rows; row: chosen }
        ModelList {
            id: rows
            objectName: "rows"
            width: 300; height: 240
            clip: true
            model: 200
            delegate: ListTile {
                required property int index
                objectName: "row." + index
                width: 300
                title: "Row " + index
                grouped: true
                tabStop: index === chosen
                selected: index === chosen
                onClicked: chosen = index
            }
        }
)");

class LongChoiceListTest : public KeyedWindowTest {
protected:
    LongChoiceListTest() : KeyedWindowTest(kLongChoiceList) {}
    // Whether the focused item lies wholly inside the list's view.
    bool focusedInView() const
    {
        QQuickItem* rows = find("rows");
        QQuickItem* item = view_.activeFocusItem();
        if (!item || !rows->isAncestorOf(item))
            return false;
        const QRectF shape = item->mapRectToItem(rows, QRectF(0, 0, item->width(), item->height()));
        return QRectF(0, 0, rows->width(), rows->height()).contains(shape);
    }
};

// Tab and Shift+Tab stop once at the group, on its chosen row, brought into view; the arrows
// walk every row, each brought into view as it is reached, and stop at the list's ends.
TEST_F(LongChoiceListTest, TabFindsTheChosenRowScrolledAwayAndTheArrowsWalkEveryRow)
{
    ASSERT_EQ(search(view_.contentItem(), QStringLiteral("row.150")), nullptr) << "the chosen row is made";
    find<QQuickItem>("before")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&view_, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("row.150"));
    EXPECT_TRUE(focusedInView());
    QTest::keyClick(&view_, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("after"));

    QMetaObject::invokeMethod(find("rows"), "positionViewAtBeginning");
    QTest::qWait(50);
    ASSERT_EQ(search(view_.contentItem(), QStringLiteral("row.150")), nullptr);
    QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("row.150"));
    EXPECT_TRUE(focusedInView());
    QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("before")) << "Tab stopped twice at the group";

    // No waits between the keys: the next row is made as the arrow reaches it.
    QTest::keyClick(&view_, Qt::Key_Tab);
    for (int row = 151; row < 200; ++row) {
        QTest::keyClick(&view_, Qt::Key_Down);
        ASSERT_EQ(focused(), QStringLiteral("row.%1").arg(row));
        ASSERT_TRUE(focusedInView()) << "row " << row;
    }
    QTest::keyClick(&view_, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("row.199")) << "the arrows went past the list's end";
    for (int row = 198; row >= 0; --row) {
        QTest::keyClick(&view_, Qt::Key_Up);
        ASSERT_EQ(focused(), QStringLiteral("row.%1").arg(row));
        ASSERT_TRUE(focusedInView()) << "row " << row;
    }
    QTest::keyClick(&view_, Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("row.0"));
    // The arrows only move: the choice is still the far row, where Tab comes back to.
    QTest::keyClick(&view_, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("after"));
    QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("row.150"));
}

} // namespace
