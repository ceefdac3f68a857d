// The shared components in a real offscreen window: press feedback, error view, shake,
// segmented button haptics and the dialog button row.
#include "quick_fixture.h"

#include "platform/haptics.h"

#include <QQmlContext>

#include <algorithm>

namespace {

// Collects haptics and QML callbacks in the order they happen.
class Recorder : public QObject {
    Q_OBJECT
public:
    // Listens to the Haptics singleton with this object as the context, so the connection ends
    // when the recorder is destroyed. The tests expect the kind to turn into the enumerator's
    // name, as in "haptic:lightImpact".
    Recorder()
    {
        connection_ = connect(&platform::Haptics::instance(), &platform::Haptics::performed, this,
                              [this](platform::Haptics::Kind kind) {
                                  events << QStringLiteral("haptic:") + QVariant::fromValue(kind).toString();
                              });
    }
    // Invokable so that QML handlers can call recorder.record(...). Haptic and QML events then
    // share one ordered list.
    Q_INVOKABLE void record(const QString& event) { events << event; }
    QStringList events;

private:
    QMetaObject::Connection connection_;
};

class WidgetsTest : public QuickFixture {
protected:
    // Runs after the QuickFixture constructor but before the test body calls show(), so every QML
    // text can reference "recorder".
    WidgetsTest() { view_.rootContext()->setContextProperty(QStringLiteral("recorder"), &recorder); }
    Recorder recorder;
};

// Two cards, and only the upper one has an onTap handler. The upper card covers y 0–150 and the
// lower one y 200–350, both 300 wide, inside the default 480×640 window.
const QByteArray kCard = R"(
import QtQuick
import Draviks.Material
import Draviks.Widgets
Item {
    ExpressiveCard {
        objectName: "tappable"
        x: 0; y: 0; width: 300; height: 150
        onTap: function() { recorder.record("tap") }
    }
    ExpressiveCard {
        objectName: "plain"
        x: 0; y: 200; width: 300; height: 150
    }
}
)";

TEST_F(WidgetsTest, CardShrinksWhilePressedAndTapsOnRelease)
{
    show(kCard);
    QQuickItem* card = find("tappable");
    press(card);
    // The haptic fires on the press itself, before any release.
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("haptic:lightImpact")});
    QTest::qWait(300);
    // After 300 ms the press animation has finished, and the card rests at 0.98 scale.
    EXPECT_NEAR(card->scale(), 0.98, 1e-3);
    release(card);
    // The tap is recorded on release and comes after the press haptic.
    EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("haptic:lightImpact"), QStringLiteral("tap")}));
    QTest::qWait(300);
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
}

TEST_F(WidgetsTest, CardReleasedOutsideCancels)
{
    show(kCard);
    QQuickItem* card = find("tappable");
    press(card);
    // 60 ms is short enough that the shrink animation is still under way.
    QTest::qWait(60);
    const qreal partway = card->scale();
    EXPECT_LT(partway, 1.0);
    EXPECT_GT(partway, 0.98); // a quick press only gets part of the way
    // (450, 600) lies right of both 300-wide cards, so the release happens off the card.
    releaseAt(QPoint(450, 600));
    QTest::qWait(300);
    // Only the press haptic is recorded, with no "tap", because a release off the card cancels it.
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("haptic:lightImpact")});
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
}

TEST_F(WidgetsTest, CardWithoutTapIgnoresPresses)
{
    show(kCard);
    QQuickItem* card = find("plain");
    press(card);
    QTest::qWait(250);
    // A card without a tap handler neither shrinks nor, as checked below, gives haptics.
    EXPECT_DOUBLE_EQ(card->scale(), 1.0);
    release(card);
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(WidgetsTest, NetworkErrorWidgetTextsIconAndRetry)
{
    struct Case {
        QByteArray message;
        QString shown;
    };
    // An empty message must fall back to the default connection text. A given message is shown
    // verbatim.
    const Case cases[] = {
        {"", QStringLiteral("Please check your internet connection and try again.")},
        {"Server error occurred. Please try again later.",
         QStringLiteral("Server error occurred. Please try again later.")},
    };
    for (const Case& c : cases) {
        QByteArray qml = R"(
import QtQuick
import Draviks.Widgets
Item {
    NetworkErrorWidget {
        anchors.fill: parent
        title: "No Internet Connection"
        errorMessage: "MESSAGE"
        onRetry: function() { recorder.record("retry") }
    }
}
)";
        // Puts the case text inside the quoted QML string, so a message must not contain quotes or
        // newlines.
        qml.replace("MESSAGE", c.message);
        // Each pass calls show() again, which replaces the previous content.
        show(qml);
        EXPECT_EQ(find("errorState.title")->property("text").toString(), QStringLiteral("No Internet Connection"));
        EXPECT_EQ(find("errorState.message")->property("text").toString(), c.shown);
        EXPECT_EQ(find("errorState.icon")->property("text").toString(), QStringLiteral("wifi_off"));
        // Clearing here keeps only the click's events: a medium haptic and then the retry
        // callback.
        recorder.events.clear();
        click(find("errorState.retry"));
        EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("haptic:mediumImpact"), QStringLiteral("retry")}));
    }
}

TEST_F(WidgetsTest, ErrorIconComesToRestEightUnitsRightOfCentre)
{
    show(R"(
import QtQuick
import Draviks.Widgets
Item {
    ExpressiveErrorState { objectName: "state"; anchors.fill: parent; title: "Failed" }
}
)");
    QQuickItem* circle = find("errorState.circle");
    // The circle's resting x is the horizontally centred x plus 8. For example, a 100-wide circle
    // in a 480-wide parent rests at 190 + 8 = 198.
    const qreal centred = (circle->parentItem()->width() - circle->width()) / 2;
    // Counts as shaking already if the first frame is off the resting point. Otherwise every later
    // animation frame is checked.
    bool shook = circle->x() != centred + 8;
    const QMetaObject::Connection watching = QObject::connect(&view_, &QQuickWindow::afterAnimating, &view_,
                                                              [&] { shook = shook || circle->x() != centred + 8; });
    settle();
    // The lambda holds references to these locals, so it is disconnected before they go out of
    // scope.
    QObject::disconnect(watching);
    EXPECT_TRUE(shook) << "no frame shows it shaking";
    EXPECT_DOUBLE_EQ(circle->x(), centred + 8);
}

TEST_F(WidgetsTest, SegmentedGroupGivesHapticBeforeTellingTheOwner)
{
    show(R"(
import QtQuick
import Draviks.Material
import Draviks.Widgets
Item {
    SegmentedButtonGroup {
        objectName: "range"
        width: 360
        selectedSet: ["day"]
        segments: [{ value: "day", label: "Today" }, { value: "week", label: "This Week" }]
        onSelectionChanged: function(selection) { recorder.record("selection:" + selection.join(",")) }
    }
}
)");
    // "range.1" is the second segment, "week". The haptic must come before the owner's callback.
    click(find("range.1"));
    EXPECT_EQ(recorder.events,
              (QStringList{QStringLiteral("haptic:selectionClick"), QStringLiteral("selection:week")}));
    // The selected segment again: nothing, the selection cannot be emptied.
    recorder.events.clear();
    click(find("range.0"));
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(WidgetsTest, DialogButtonsSitAtTheTrailingEdgePrimaryFirst)
{
    show(R"(
import QtQuick
import Draviks.Material
import Draviks.Widgets
Column {
    width: 400
    DialogButtonGroup {
        width: 400
        primary: FilledButton { objectName: "create"; text: "Create" }
        secondary: TextButton { objectName: "cancel"; text: "Cancel" }
    }
    DialogButtonGroup {
        width: 400
        primary: FilledButton { objectName: "close"; text: "Close" }
    }
}
)");
    // Right and left edges in scene x, so buttons in different groups can be compared in one
    // coordinate space.
    auto right = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
    auto left = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
    QQuickItem* create = find("create");
    QQuickItem* cancel = find("cancel");
    // The secondary button ends at the group's trailing edge, 400.
    EXPECT_DOUBLE_EQ(right(cancel), 400);
    // The primary button sits before the secondary one with exactly 8 between them.
    EXPECT_DOUBLE_EQ(left(cancel) - right(create), 8);
    // On its own, the primary button takes the trailing edge.
    EXPECT_DOUBLE_EQ(right(find("close")), 400);
}

TEST_F(WidgetsTest, ButtonsKeepLabelAndIconInTheMiddleOfAnyWidth)
{
    show(R"(
import QtQuick
import Draviks.Material
Column {
    spacing: 8
    FilledButton { objectName: "wide"; width: 480; text: "Start Device Setup"; iconName: "bluetooth" }
    OutlinedButton { objectName: "narrow"; text: "Assign device" }
    TextButton { objectName: "textWide"; width: 300; text: "Done" }
}
)");
    // Covers a wide button with an icon, a button at its natural width and a wide text button.
    for (const char* name : {"wide", "narrow", "textWide"}) {
        // Tags any failure in this pass with the button's name.
        SCOPED_TRACE(name);
        QQuickItem* button = find(QString::fromLatin1(name));
        QQuickItem* content = find(QString::fromLatin1(name) + QStringLiteral(".content"));
        // Ends the test if either item is missing, since the lines below dereference both.
        ASSERT_TRUE(button && content);
        // The content's centre in the button's own coordinates, so it can be compared with half
        // the button's width.
        const qreal contentCentre = content->mapToItem(button, QPointF(content->width() / 2, 0)).x();
        // Within the asymmetric padding that a leading icon brings (16 before, 24 after).
        EXPECT_NEAR(contentCentre, button->width() / 2, 4.5);
    }
}

// Every object under the window's content that is of that type and shown.
QList<QObject*> shown(QObject* root, const char* type)
{
    // Searches recursively but only through QObject children. An object without a "visible"
    // property counts as hidden.
    QList<QObject*> found;
    for (QObject* object : root->findChildren<QObject*>()) {
        if (object->inherits(type) && object->property("visible").toBool())
            found.append(object);
    }
    return found;
}

int made(QObject* root, const char* type)
{
    // Counts every object of the type, shown or not, so it measures what has been made.
    int count = 0;
    for (QObject* object : root->findChildren<QObject*>())
        count += object->inherits(type) ? 1 : 0;
    return count;
}

// A long list holds many of these: the tooltip, the ripple and the shadow are made only
// while they show, the hover layer at the first hover, and each still shows when used.
TEST_F(WidgetsTest, TooltipRippleHoverLayerAndShadowAreMadeWhenTheyShow)
{
    show(R"(
import QtQuick
import Draviks.Material
Column {
    spacing: 16
    IconButton { objectName: "edit"; iconName: "edit"; toolTip: "Edit" }
    Card { objectName: "flat"; width: 200; height: 80 }
    Card { objectName: "raised"; width: 200; height: 80; elevation: 3 }
    IconButton { objectName: "untouched"; iconName: "edit" }
}
)");
    QObject* root = view_.contentItem();
    // A fixed point used to end each hover before the next check.
    const QPoint away(400, 600);
    QTest::mouseMove(&view_, away);
    // Waits up to 3 s for any tooltip object to be destroyed, not merely hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return made(root, "QQuickToolTip") == 0; }, 3000));
    EXPECT_EQ(made(find("flat"), "QQuickShaderEffect"), 0) << "a flat card makes no shadow";
    EXPECT_GT(made(find("raised"), "QQuickShaderEffect"), 0) << "a raised card has its shadow";

    QQuickItem* untouched = find("untouched");
    const QList<QQuickItem*> parts = untouched->findChildren<QQuickItem*>();
    // Types defined in QML get generated class names that start with their QML name, so a prefix
    // match finds the state layer.
    const auto layer = std::find_if(parts.cbegin(), parts.cend(), [](QQuickItem* item) {
        return QByteArray(item->metaObject()->className()).startsWith("StateLayer");
    });
    ASSERT_NE(layer, parts.cend());
    EXPECT_EQ(made(*layer, "QQuickRectangle"), 0) << "a button never hovered has its hover layer made";
    QTest::mouseMove(&view_, centreOf(untouched));
    // Hovering must create a rectangle inside the layer at 0.08 opacity, which is the hover layer.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<QQuickItem*> shownParts = (*layer)->findChildren<QQuickItem*>();
            return std::any_of(shownParts.cbegin(), shownParts.cend(), [](QQuickItem* item) {
                return item->inherits("QQuickRectangle") && qFuzzyCompare(item->opacity(), 0.08);
            });
        },
        3000))
        << "hovering shows no hover layer";
    // Ends the hover so it cannot affect the tooltip and ripple checks.
    QTest::mouseMove(&view_, away);

    QQuickItem* edit = find("edit");
    QTest::mouseMove(&view_, centreOf(edit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(root, "QQuickToolTip").isEmpty(); }, 3000))
        << "hovering shows no tooltip";
    EXPECT_EQ(shown(root, "QQuickToolTip").first()->property("text").toString(), QStringLiteral("Edit"));
    QTest::mouseMove(&view_, away);
    EXPECT_TRUE(QTest::qWaitFor([&] { return made(root, "QQuickToolTip") == 0; }, 3000));

    EXPECT_EQ(made(edit, "QQuickShaderEffect"), 0);
    press(edit);
    // The ripple exists only from the press on, and exactly one is shown while pressed.
    EXPECT_EQ(shown(edit, "QQuickShaderEffect").size(), 1) << "a press shows no ripple";
    release(edit);
    // After release the ripple must be destroyed, not just faded, within 3 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return made(edit, "QQuickShaderEffect") == 0; }, 3000))
        << "the ripple outlives its fade";
}

} // namespace

#include "widgets_test.moc"
