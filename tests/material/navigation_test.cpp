// The Navigator and the Messenger: page transitions in a real window, results of pages,
// dialogs and pickers, and the snack-bar queue.
#include "quick_fixture.h"

#include "failure/failure.h"
#include "material/color/color_math.h"
#include "material/navigation/motion.h"
#include "material/navigation/snack_bars.h"
#include "material/theme/theme.h"

#include <QDir>
#include <QQmlComponent>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QCoro/QCoroTask>

namespace {

using material::Page;

// QML source for the window under test: a NavigatorHost as the root item. The constructor shows it
// at 640x800, and every position check below is measured against that size.
const QByteArray kHost = R"(
import QtQuick
import Draviks.Material
NavigatorHost { }
)";

// Builds a Page for the test resource Page.qml with its objectName set to the given name, so
// find(name) reaches the page item and frameOf(name) reaches its parent. The name is read as
// Latin-1, so names passed here stay ASCII.
Page page(const char* name)
{
    return Page{QUrl(QStringLiteral("qrc:/test/Page.qml")),
                {{QStringLiteral("objectName"), QString::fromLatin1(name)}}};
}

// Same as page(), but for BarPage.qml. The tests look up "<name>.bar", "<name>.bar.leading" and
// "<name>.field" under it, so they rely on that component naming its title bar and text field
// after the page.
Page barPage(const char* name)
{
    return Page{QUrl(QStringLiteral("qrc:/test/BarPage.qml")),
                {{QStringLiteral("objectName"), QString::fromLatin1(name)}}};
}

class NavigationTest : public QuickFixture {
protected:
    // "home" is pushed before the window is shown, so the stack starts at depth 1. The tests treat
    // that depth as the floor that pop, Escape and the back keys never go below.
    NavigationTest()
    {
        // A plain page; the test's resource holds it.
        navigator_.push(page("home"));
        show(kHost, {640, 800});
    }

    // The item the navigator draws a page in is taken to be the page item's parent. It is null
    // when no item has that name.
    QQuickItem* frameOf(const char* pageName)
    {
        auto* item = find(QString::fromLatin1(pageName));
        // A null result here is what offsetOf would dereference, so callers must know the page is
        // on screen.
        return item ? item->parentItem() : nullptr;
    }
    // The arrow (or close mark) of a page's title bar, or "" when none is shown.
    QString leadingOf(const char* pageName)
    {
        // This uses search on the content item and casts the result, so a page without a leading
        // control gives an empty string instead of a null dereference.
        auto* item = qobject_cast<QQuickItem*>(
            search(view_.contentItem(), QString::fromLatin1(pageName) + QStringLiteral(".bar.leading")));
        // A leading item that exists but is hidden counts as "none", the same as a missing one. A
        // visible one reports its iconName, e.g. "arrow_back" or "close".
        return item && item->isVisible() ? item->property("iconName").toString() : QString();
    }
    // The page's visual offset: the frame's translation.
    QPointF offsetOf(const char* pageName)
    {
        // This dereferences the frame without a check, so call it only for a page that is
        // currently shown.
        QQuickItem* frame = frameOf(pageName);
        // The scene position of the frame's origin includes any translation the transition
        // applies, so (0,0) means the page has come to rest.
        return frame->mapToScene(QPointF(0, 0));
    }

    // Where a moving page and the page below it are drawn in every frame of a transition, up to
    // the moment the window settles (a loaded machine draws fewer frames, never other ones).
    struct Frame {
        // Scene position of the moving page's frame origin in this sample.
        QPointF moving;
        // Opacity of the moving page's frame; the push test requires it above 0 in some sample, so
        // a fully faded page does not count as entering.
        qreal movingOpacity;
        // Scene position of the frame of the page that stays below; the tests expect (0,0) in
        // every sample.
        QPointF below;
        // Opacity of the page below; the push test requires it to stay at 1.0 throughout.
        qreal belowOpacity;
    };
    // Must be called right after the push or pop that starts the transition. It samples both
    // frames once per animation step, then settle() runs the window until it is done. The names
    // are searched again in each sample, because a page item can appear or be destroyed
    // mid-transition.
    std::vector<Frame> recordTransition(const char* moving, const char* below)
    {
        std::vector<Frame> frames;
        const auto frameNamed = [this](const char* name) -> QQuickItem* {
            auto* item = qobject_cast<QQuickItem*>(search(view_.contentItem(), QString::fromLatin1(name)));
            return item ? item->parentItem() : nullptr;
        };
        // The lambda captures frames and the names by reference. The disconnect below is what
        // stops it from writing into this function's locals after they go out of scope.
        const QMetaObject::Connection recording = QObject::connect(&view_, &QQuickWindow::afterAnimating, &view_, [&] {
            QQuickItem* movingFrame = frameNamed(moving);
            QQuickItem* belowFrame = frameNamed(below);
            // Samples where either page has no item are skipped. This happens when the leaving
            // page has already been destroyed, and it is why a recording can be shorter than the
            // transition.
            if (movingFrame && belowFrame)
                frames.push_back({movingFrame->mapToScene(QPointF(0, 0)), movingFrame->opacity(),
                                  belowFrame->mapToScene(QPointF(0, 0)), belowFrame->opacity()});
        });
        // All sampling happens inside settle(). Nothing is recorded for frames drawn before this
        // call.
        settle();
        QObject::disconnect(recording);
        return frames;
    }
};

TEST_F(NavigationTest, PushedPageEntersFromTheRightAndPageBelowStays)
{
    // The returned result is held but never awaited; this test checks only the motion.
    auto result = navigator_.push(page("details"));
    const std::vector<Frame> entering = recordTransition("details", "home");
    // The check uses "any" rather than a fixed frame, because a loaded machine may draw only a few
    // samples. One sample with 0 < x < 640 and some opacity proves the page slid in from the
    // right.
    EXPECT_TRUE(std::any_of(entering.begin(), entering.end(), [](const Frame& frame) {
        return frame.moving.x() > 0 && frame.moving.x() < 640 && frame.movingOpacity > 0.0;
    })) << "no frame shows the page on its way in";
    // The entering page moves only horizontally, and the page below is neither moved nor faded in
    // any sample.
    for (const Frame& frame : entering) {
        EXPECT_DOUBLE_EQ(frame.moving.y(), 0);
        EXPECT_EQ(frame.below, QPointF(0, 0));
        EXPECT_DOUBLE_EQ(frame.belowOpacity, 1.0);
    }
    EXPECT_EQ(offsetOf("details"), QPointF(0, 0));
    EXPECT_EQ(navigator_.depth(), 2);

    // The pop starts the reverse transition. The frames are recorded straight after it, before
    // anything else runs the event loop.
    navigator_.pop();
    const std::vector<Frame> leaving = recordTransition("details", "home");
    EXPECT_TRUE(std::any_of(leaving.begin(), leaving.end(), [](const Frame& frame) { return frame.moving.x() > 0; }))
        << "no frame shows the page leaving to the right";
    for (const Frame& frame : leaving)
        EXPECT_EQ(frame.below, QPointF(0, 0));
}

TEST_F(NavigationTest, CreateRoutePageRisesAndLeavesUpward)
{
    // createRoute wraps the page in a route with vertical motion, which the navigator also reports
    // as a full-screen dialog (checked further down).
    auto result = navigator_.push(material::M3MotionTheme::createRoute(page("add")));
    const std::vector<Frame> rising = recordTransition("add", "home");
    // A positive y in some sample means the page started below its resting place and rose.
    EXPECT_TRUE(std::any_of(rising.begin(), rising.end(), [](const Frame& frame) { return frame.moving.y() > 0; }))
        << "no frame shows the page rising";
    for (const Frame& frame : rising) {
        EXPECT_DOUBLE_EQ(frame.moving.x(), 0);
        EXPECT_EQ(frame.below, QPointF(0, 0));
    }
    EXPECT_EQ(offsetOf("add"), QPointF(0, 0));
    EXPECT_TRUE(navigator_.isFullscreenDialog(find("add")));

    navigator_.pop();
    const std::vector<Frame> leaving = recordTransition("add", "home");
    // lowest starts at 0 and std::min keeps the most negative y seen. Requiring it below -10
    // proves the page really left upward instead of staying put.
    qreal lowest = 0;
    for (const Frame& frame : leaving) {
        EXPECT_LE(frame.moving.y(), 0); // never downward
        lowest = std::min(lowest, frame.moving.y());
        EXPECT_EQ(frame.below, QPointF(0, 0));
    }
    EXPECT_LT(lowest, -10);
    // After the exit the page item must disappear from the tree. qWaitFor polls with its default
    // timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return search(view_.contentItem(), QStringLiteral("add")) == nullptr; }));
}

TEST_F(NavigationTest, PopDeliversTheResultToThePusher)
{
    QVariant result;
    bool done = false;
    // The continuation runs when the pushed route completes. The done flag lets qWaitFor wait for
    // that asynchronous delivery.
    navigator_.push(page("edit")).then([&](QVariant value) {
        result = value;
        done = true;
    });
    settle();
    // The value given to pop becomes the value the push's continuation receives.
    navigator_.pop(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(result, QVariant(true));
    EXPECT_EQ(navigator_.depth(), 1);
    // Popping the only page is a no-op: depth stays 1.
    navigator_.pop(); // the first page stays
    EXPECT_EQ(navigator_.depth(), 1);
}

TEST_F(NavigationTest, ReplacingAndRemovingCompleteTheRemovedRoutes)
{
    // Each entry is "<page>:<value>", so the order and the delivered value of every completed
    // route can be checked together.
    QStringList finished;
    navigator_.push(page("a")).then([&](QVariant value) { finished << QStringLiteral("a:") + value.toString(); });
    navigator_.push(page("b")).then([&](QVariant value) { finished << QStringLiteral("b:") + value.toString(); });
    material::Route replacement;
    replacement.page = page("c");
    // The replacement takes the top route (b), and b completes with "replaced". The stack stays
    // home, a, c, hence depth 3.
    navigator_.pushReplacement(replacement, QStringLiteral("replaced"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == QStringList{QStringLiteral("b:replaced")}; }));
    EXPECT_EQ(navigator_.depth(), 3);

    material::Route only;
    only.page = page("login");
    // A predicate that is false for every route removes all routes below the new one, home
    // included. a then completes with an invalid value, whose toString() is empty, giving "a:".
    navigator_.pushAndRemoveUntil(only, [](const material::Route&) { return false; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }));
    EXPECT_EQ(finished.last(), QStringLiteral("a:"));
    EXPECT_EQ(navigator_.depth(), 1);
    settle();
    // The QML stack item's own depth must agree with the navigator once the transition has
    // settled.
    EXPECT_EQ(find<QObject>("navigatorStack")->property("depth").toInt(), 1);
    // Slot 0 now holds login's frame, so the removed routes left no items below it.
    EXPECT_EQ(navigator_.pageItem(0), frameOf("login"));
}

TEST_F(NavigationTest, NamedRoutesBuildTheirPageFromTheArguments)
{
    // A named route maps a name to a factory that builds the Page from the arguments. This one
    // copies the "unit" argument into the page's title property.
    navigator_.setRoutes({{QStringLiteral("/units"), [](const QVariant& arguments) {
                               Page units = page("units");
                               units.properties.insert(QStringLiteral("title"),
                                                       arguments.toMap().value(QStringLiteral("unit")));
                               return units;
                           }}});
    navigator_.pushNamed(QStringLiteral("/units"),
                         QVariantMap{{QStringLiteral("unit"), QStringLiteral("Beach House")}});
    settle();
    EXPECT_EQ(find("units")->property("title").toString(), QStringLiteral("Beach House"));
    // The route records the name it was pushed by; index 1 is the route directly above home.
    EXPECT_EQ(navigator_.route(1).name, QStringLiteral("/units"));
    // An unregistered name throws core::Failure synchronously, before anything is pushed.
    EXPECT_THROW(navigator_.pushNamed(QStringLiteral("/nowhere")), core::Failure);
}

TEST_F(NavigationTest, PopClosesTheOpenDialogFirst)
{
    // The starting value is not "yes", so the wait below can only succeed once the dialog has
    // really delivered the pop's value.
    QVariant answer = QStringLiteral("unset");
    messenger_
        .showDialog(Page{QUrl(QStringLiteral("qrc:/Draviks/Material/AlertDialog.qml")),
                         {{QStringLiteral("title"), QStringLiteral("Delete Unit?")}}})
        .then([&](QVariant value) { answer = value; });
    settle();
    EXPECT_TRUE(messenger_.hasModal());
    // While a modal is open, pop goes to the dialog: the dialog receives the value, and the page
    // stack is left untouched.
    navigator_.pop(QStringLiteral("yes"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer == QVariant(QStringLiteral("yes")); }));
    EXPECT_EQ(navigator_.depth(), 1);
    EXPECT_FALSE(messenger_.hasModal());
}

TEST_F(NavigationTest, DatePickerAnswersTheChosenDayOrNothing)
{
    std::optional<QDate> picked;
    bool done = false;
    // The arguments are the initial day (Aug 17), the first date that can be chosen (Aug 5) and
    // the last one (Aug 5, two years on).
    messenger_.showDatePicker(QDate(2025, 8, 17), QDate(2025, 8, 5), QDate(2027, 8, 5))
        .then([&](std::optional<QDate> date) {
            picked = date;
            done = true;
        });
    settle();
    EXPECT_EQ(find("datePicker.headline")->property("text").toString(), QStringLiteral("Sun, Aug 17"));
    // Days before the first date cannot be chosen.
    click(find("datePicker.day.4"));
    // Because the click on day 4 changed nothing, the headline switching to Aug 20 shows that only
    // this click took effect.
    click(find("datePicker.day.20"));
    EXPECT_EQ(find("datePicker.headline")->property("text").toString(), QStringLiteral("Wed, Aug 20"));
    click(find("datePicker.ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(picked, QDate(2025, 8, 20));

    done = false;
    // Cancel delivers an empty optional, so the continuation checks for no value instead of a
    // time.
    messenger_.showTimePicker(QTime(14, 35)).then([&](std::optional<QTime> time) {
        EXPECT_FALSE(time.has_value());
        done = true;
    });
    settle();
    click(find("timePicker.cancel"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }));
}

TEST_F(NavigationTest, TimePickerSwitchesHalfOfTheDay)
{
    std::optional<QTime> picked;
    messenger_.showTimePicker(QTime(14, 35)).then([&](std::optional<QTime> time) { picked = time; });
    settle();
    // From 14:35, choosing AM keeps the minutes and moves the hour into the morning half: 14
    // becomes 2, giving 02:35.
    click(find("timePicker.am"));
    click(find("timePicker.ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return picked.has_value(); }));
    EXPECT_EQ(*picked, QTime(2, 35));
}

TEST_F(NavigationTest, APickerTakesKeepsAndGivesBackTheKeyboardFocus)
{
    view_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    navigator_.push(barPage("under"));
    settle();
    // The focused field is kept so the end of the test can check that focus comes back to it.
    auto* field = find<QQuickItem>("under.field.input");
    field->forceActiveFocus(Qt::TabFocusReason);

    std::optional<QTime> picked;
    messenger_.showTimePicker(QTime(14, 35)).then([&](std::optional<QTime> time) { picked = time; });
    settle();
    // Walks up from the active focus item to the nearest ancestor whose name starts with
    // "timePicker.", and returns that control's name. An empty string means the focus is outside
    // the picker.
    const auto insidePicker = [&] {
        for (QQuickItem* item = view_.activeFocusItem(); item; item = item->parentItem())
            if (item->objectName().startsWith(QLatin1String("timePicker.")))
                return item->objectName();
        return QString();
    };
    // Its first control has the focus; Tab goes round its controls and never behind it.
    EXPECT_EQ(insidePicker(), QStringLiteral("timePicker.hour"));
    // Twelve presses are more than enough to go round every stop more than once, so any escape
    // from the picker shows up as an empty entry.
    QStringList stops;
    for (int press = 0; press < 12; ++press) {
        QTest::keyClick(&view_, Qt::Key_Tab);
        stops << insidePicker();
    }
    EXPECT_FALSE(stops.contains(QString())) << stops.join(QLatin1Char(' ')).toStdString();
    // AM and PM are one stop, the chosen half of the day.
    for (const char* part : {"timePicker.minute", "timePicker.pm", "timePicker.ok", "timePicker.cancel"})
        EXPECT_TRUE(stops.contains(QString::fromLatin1(part)))
            << part << " is never reached: " << stops.join(QLatin1Char(' ')).toStdString();
    // With PM chosen, AM is never a Tab stop of its own; the arrows switch between the two halves
    // instead.
    EXPECT_FALSE(stops.contains(QStringLiteral("timePicker.am"))) << stops.join(QLatin1Char(' ')).toStdString();
    // Shift+Tab must also stay inside the picker.
    QTest::keyClick(&view_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(insidePicker().isEmpty());

    // The arrows step the hour and the minute, and choose the half of the day; Enter on OK answers.
    const auto focusPart = [&](const char* name) {
        // Tabs until the named control has the focus, giving up after 12 presses.
        for (int press = 0; press < 12 && insidePicker() != QLatin1String(name); ++press)
            QTest::keyClick(&view_, Qt::Key_Tab);
        ASSERT_EQ(insidePicker(), QString::fromLatin1(name));
    };
    // Trace of the arrow steps: the hour goes from 14 to 15, two Downs take the minute from 35 to
    // 33, and Up on PM moves to AM. So 15:33 becomes 03:33, as checked below.
    focusPart("timePicker.hour");
    QTest::keyClick(&view_, Qt::Key_Up);
    focusPart("timePicker.minute");
    QTest::keyClick(&view_, Qt::Key_Down);
    QTest::keyClick(&view_, Qt::Key_Down);
    focusPart("timePicker.pm");
    QTest::keyClick(&view_, Qt::Key_Up);
    EXPECT_EQ(insidePicker(), QStringLiteral("timePicker.am"));
    focusPart("timePicker.ok");
    QTest::keyClick(&view_, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picked.has_value(); }));
    EXPECT_EQ(*picked, QTime(3, 33));
    // The field that opened it has the focus again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
}

TEST_F(NavigationTest, SnackBarsQueueAndKeepTheirTime)
{
    // The first snack bar shows at once with 2000 ms; the second, with 4000 ms, waits in the
    // queue.
    messenger_.showSnackBar(QStringLiteral("Turned on 2 lights"), 2000);
    messenger_.showSnackBar(QStringLiteral("Room created successfully!"), 4000);
    ASSERT_TRUE(messenger_.currentSnackBar().has_value());
    EXPECT_EQ(messenger_.currentSnackBar()->text, QStringLiteral("Turned on 2 lights"));
    // After 300 ms the first message is on screen.
    QTest::qWait(300);
    EXPECT_EQ(find("snackBar.text")->property("text").toString(), QStringLiteral("Turned on 2 lights"));
    EXPECT_TRUE(find("snackBar")->isVisible());
    // At about 1900 ms the first is still current, so its 2000 ms are not cut short by the queued
    // one.
    QTest::qWait(1600);
    EXPECT_EQ(messenger_.currentSnackBar()->text, QStringLiteral("Turned on 2 lights"));
    // The second must take over within the next second, which allows for the first one hiding and
    // the second one showing.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return messenger_.currentSnackBar() &&
                   messenger_.currentSnackBar()->text == QStringLiteral("Room created successfully!");
        },
        1000));
    // The second has been current for at most about 3500 ms here, under its 4000 ms, so it must
    // still be showing. This proves it keeps its own time.
    QTest::qWait(3500);
    EXPECT_TRUE(messenger_.currentSnackBar().has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messenger_.currentSnackBar().has_value(); }, 1500));
}

TEST_F(NavigationTest, SnackBarActionRunsAndHides)
{
    bool installed = false;
    // A snack bar with its own background colour and an action whose callback sets a flag.
    material::SnackBar snackBar;
    snackBar.text = QStringLiteral("Unable to open Alexa app. Please make sure it is installed.");
    snackBar.backgroundColor = QColor(Qt::red);
    snackBar.actionLabel = QStringLiteral("Install");
    snackBar.onAction = [&] { installed = true; };
    messenger_.showSnackBar(std::move(snackBar));
    settle();
    click(find("snackBar.action"));
    // The flag is checked straight after the click without settling, so the action is expected to
    // run synchronously on the click.
    EXPECT_TRUE(installed);
    EXPECT_FALSE(messenger_.snackBarVisible());
}

// A snack bar raised while a dialog or a sheet is open is drawn above it, undimmed, shows its
// message whole, and takes presses without closing the modal or taking its focus.
TEST_F(NavigationTest, SnackBarsShowWholeAboveEveryModalAndLeaveItsFocus)
{
    view_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    const QString longText = QStringLiteral(
        "The device could not join the network \"Home\": Authentication failed - check WiFi password, then "
        "try once more from the start");
    struct Case {
        const char* layer;
        // An empty string selects the long text below; this is tested by its first character.
        const char* text; // empty: the long text
        bool withAction;
    };
    const Case cases[] = {
        {"page", "Room created successfully!", false},
        {"page", "", true},
        {"dialog", "", false},
        {"dialog", "Error toggling fan: Request timed out.", true},
        {"sheet", "", true},
        {"sheet", "Error setting fan speed: Failed to update fan speed", false},
    };
    for (const Case& c : cases) {
        // Only the long text is meant to need more than one line (checked further down).
        const QString text = *c.text ? QString::fromLatin1(c.text) : longText;
        SCOPED_TRACE(std::string(c.layer) + ": " + text.toStdString());
        const std::string layer = c.layer;
        const Page content{QUrl(QStringLiteral("qrc:/Draviks/Material/AlertDialog.qml")),
                           {{QStringLiteral("title"), QStringLiteral("Create New Room")}}};
        // The "page" case opens nothing, so the snack bar is raised over the page alone.
        if (layer == "dialog")
            messenger_.showDialog(content);
        else if (layer == "sheet")
            messenger_.showModalBottomSheet(Page{QUrl(QStringLiteral("qrc:/test/Page.qml")), {}}, {});
        settle();
        // The focus is recorded after the modal is open, so the later checks prove that pressing
        // the snack bar leaves the modal's focus alone.
        QQuickItem* focused = view_.activeFocusItem();
        int actions = 0;
        material::SnackBar shown;
        shown.text = text;
        if (c.withAction) {
            shown.actionLabel = QStringLiteral("Retry");
            // The counter lives for one iteration, and the snack bar is cleared at the end of the
            // same iteration, before the counter goes away.
            shown.onAction = [&actions] { ++actions; };
        }
        messenger_.showSnackBar(shown);
        settle();

        QQuickItem* bar = find("snackBar");
        QQuickItem* label = find("snackBar.text");
        ASSERT_TRUE(bar && label);
        // Neither message may be elided; "whole" means wrapped, not truncated.
        EXPECT_FALSE(label->property("truncated").toBool());
        const int lines = label->property("lineCount").toInt();
        EXPECT_EQ(lines > 1, text == longText) << lines << " lines";
        const QRectF barRect(bar->mapToScene(QPointF(0, 0)), bar->size());
        const QRectF labelRect(label->mapToScene(QPointF(0, 0)), label->size());
        EXPECT_TRUE(barRect.contains(labelRect)) << "the text runs out of its bar";
        // The bar is capped at 600 wide even in the wide windows used for the pictures.
        EXPECT_LE(barRect.width(), 600);
        // Undimmed: the bar's own colour, not darkened by a scrim.
        const QImage picture = view_.grabWindow();
        // The sample point is 6 px in from the bar's left edge at half its height, inside the
        // bar's fill. This snack bar sets no background, so its fill is expected to be the theme's
        // inverseSurface.
        const QPoint inBar = (barRect.topLeft() + QPointF(6, barRect.height() / 2)).toPoint();
        const QColor drawn = picture.pixelColor(inBar);
        const QColor own = material::Theme::instance().inverseSurface();
        // A tolerance of 3 per channel allows for rounding, while still catching the darkening a
        // scrim over the bar would cause.
        EXPECT_LE(std::max({std::abs(drawn.red() - own.red()), std::abs(drawn.green() - own.green()),
                            std::abs(drawn.blue() - own.blue())}),
                  3)
            << drawn.name().toStdString() << " instead of " << own.name().toStdString();

        // Pressing the text reaches the bar alone: the modal stays, with its focus.
        QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier, labelRect.center().toPoint());
        settle();
        // Over a page there is no modal; over a dialog or sheet, pressing the bar's text must not
        // close it.
        EXPECT_EQ(messenger_.hasModal(), layer != "page");
        EXPECT_EQ(view_.activeFocusItem(), focused);
        if (c.withAction) {
            click(find("snackBar.action"));
            EXPECT_EQ(actions, 1);
            EXPECT_EQ(messenger_.hasModal(), layer != "page");
            EXPECT_EQ(view_.activeFocusItem(), focused);
        }
        // Both resets run in every iteration, so each case starts on the page with no snack bar
        // and no modal.
        messenger_.clearSnackBars();
        messenger_.closeAllModals();
        settle();
    }

    // Pictures: a long failure over a dialog and over a sheet, both themes, small and large.
    const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
    folder.mkpath(QStringLiteral("."));
    // 2 sizes × 2 themes × 2 layers give 8 pictures.
    for (const QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
        view_.resize(size);
        for (const bool dark : {false, true}) {
            material::Theme::instance().setDark(dark);
            for (const bool sheet : {false, true}) {
                const Page content{QUrl(QStringLiteral("qrc:/Draviks/Material/AlertDialog.qml")),
                                   {{QStringLiteral("title"), QStringLiteral("Create New Room")},
                                    {QStringLiteral("text"), QStringLiteral("A room of the selected unit.")}}};
                sheet ? messenger_.showModalBottomSheet(content) : messenger_.showDialog(content);
                material::SnackBar shown;
                shown.text = longText;
                shown.actionLabel = QStringLiteral("Retry");
                shown.onAction = [] {};
                messenger_.showSnackBar(shown);
                settle();
                // The two-string arg fills %1 and %2, and each number fills the next marker, e.g.
                // "kit-snack-bar-over-sheet-dark-1920x1080.png".
                const QString name = QStringLiteral("kit-snack-bar-over-%1-%2-%3x%4.png")
                                         .arg(sheet ? QStringLiteral("sheet") : QStringLiteral("dialog"),
                                              dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                         .arg(size.width())
                                         .arg(size.height());
                EXPECT_TRUE(view_.grabWindow().save(folder.filePath(name)));
                messenger_.clearSnackBars();
                messenger_.closeAllModals();
                settle();
            }
        }
    }
    // The dark theme is set again, so the test finishes with the theme dark.
    material::Theme::instance().setDark(true);
}

// The second click of a double click on a button that closes its dialog or sheet reaches
// neither the modal sliding away nor the page under it.
TEST_F(NavigationTest, AClosingModalTakesNoMorePresses)
{
    // The content is built in the view's own engine. Its button counts presses, then calls
    // close(true) on modal. modal starts null, so this only works if the side that shows the modal
    // sets it.
    QQmlComponent closingContent(view_.engine());
    closingContent.setData(R"(
import QtQuick
import Draviks.Material
Rectangle {
    property var modal: null
    property int presses: 0
    objectName: "closingContent"
    implicitWidth: 320
    implicitHeight: 240
    color: Theme.surface
    FilledButton {
        objectName: "closingContent.assign"
        anchors.centerIn: parent
        text: "Assign"
        onClicked: { parent.presses++; parent.modal.close(true) }
    }
}
)",
                           QUrl());
    // A QML error would make every later step meaningless, so it stops here and prints the
    // component's errors.
    ASSERT_TRUE(closingContent.isReady()) << closingContent.errorString().toStdString();
    QQmlComponent pageBelow(view_.engine());
    pageBelow.setData(R"(
import QtQuick
Rectangle {
    objectName: "below"
    property int presses: 0
    MouseArea { anchors.fill: parent; onClicked: parent.presses++ }
}
)",
                      QUrl());
    // A Page can also take a component object as a variant in place of a URL; "below" counts
    // clicks that reach the page under the modal.
    navigator_.push(Page{QVariant::fromValue(&pageBelow), {}});
    settle();

    for (const bool sheet : {false, true}) {
        SCOPED_TRACE(sheet ? "sheet" : "dialog");
        const Page content{QVariant::fromValue(&closingContent), {}};
        // The result is kept in a local but not awaited.
        auto closed = sheet ? messenger_.showModalBottomSheet(content) : messenger_.showDialog(content);
        settle();
        QQuickItem* button = find("closingContent.assign");
        ASSERT_TRUE(button);
        QQuickItem* shown = find("closingContent");
        // The first click closes the modal. Both counts are read before settling, while the modal
        // is still leaving, so the second click must have reached neither the button nor the page.
        QTest::mouseDClick(&view_, Qt::LeftButton, Qt::NoModifier, centreOf(button));
        EXPECT_EQ(shown->property("presses").toInt(), 1);
        EXPECT_EQ(find("below")->property("presses").toInt(), 0);
        settle();
        // By the time the window has settled, the modal is gone for both kinds.
        EXPECT_FALSE(messenger_.hasModal());
    }
}

TEST_F(NavigationTest, TheTitleBarsWayBackFollowsTheStack)
{
    navigator_.push(barPage("list"));
    settle();
    // Above home, a plain pushed page shows the back arrow.
    EXPECT_EQ(leadingOf("list"), QStringLiteral("arrow_back"));

    navigator_.push(material::M3MotionTheme::createRoute(barPage("add")));
    settle();
    // A page pushed through createRoute shows a close mark instead of an arrow.
    EXPECT_EQ(leadingOf("add"), QStringLiteral("close"));
    click(find("add.bar.leading"));
    // Pressing the close mark pops back to home and list (depth 2), and list shows its arrow
    // again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return navigator_.depth() == 2; }));
    settle();
    EXPECT_EQ(leadingOf("list"), QStringLiteral("arrow_back"));

    // Alone on the stack, a page has no way back to show.
    material::Route only;
    only.page = barPage("only");
    // As in the replacement test, a predicate that is always false leaves "only" alone on the
    // stack.
    navigator_.pushAndRemoveUntil(only, [](const material::Route&) { return false; });
    settle();
    EXPECT_EQ(navigator_.depth(), 1);
    EXPECT_EQ(leadingOf("only"), QString());
    navigator_.push(barPage("next"));
    settle();
    EXPECT_EQ(leadingOf("next"), QStringLiteral("arrow_back"));
}

TEST_F(NavigationTest, EscapeAltLeftAndTheMouseBackButtonGoBack)
{
    view_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    // With home, the stack is then four pages deep.
    for (const char* name : {"one", "two", "three"})
        navigator_.push(barPage(name));
    settle();
    ASSERT_EQ(navigator_.depth(), 4);

    // A focused text field does not keep Escape from the page.
    click(find("three.field"));
    ASSERT_TRUE(find("three.field")->property("activeFocus").toBool() ||
                find<QQuickItem>("three.field.input")->hasActiveFocus());
    // Each back input is checked right after the key or button, without settling, so it must
    // change the depth at once. Escape pops even while the text field has the focus.
    QTest::keyClick(&view_, Qt::Key_Escape);
    EXPECT_EQ(navigator_.depth(), 3);
    settle();
    QTest::keyClick(&view_, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(navigator_.depth(), 2);
    settle();
    // The mouse's back button pops wherever it is pressed inside the window.
    QTest::mouseClick(&view_, Qt::BackButton, Qt::NoModifier, QPoint(200, 300));
    EXPECT_EQ(navigator_.depth(), 1);
    settle();
    QTest::keyClick(&view_, Qt::Key_Escape); // the first page stays
    EXPECT_EQ(navigator_.depth(), 1);

    // Dialogs and sheets close first, the page stays.
    navigator_.push(barPage("under"));
    settle();
    for (const char* url : {"qrc:/Draviks/Material/AlertDialog.qml", "qrc:/test/Page.qml"}) {
        SCOPED_TRACE(url);
        // The URL decides the kind: Page.qml is opened as a sheet, AlertDialog.qml as a dialog.
        const bool sheet = QByteArray(url).contains("Page.qml");
        const Page content{QUrl(QString::fromLatin1(url)), {{QStringLiteral("title"), QStringLiteral("Delete Unit?")}}};
        auto closed = sheet ? messenger_.showModalBottomSheet(content) : messenger_.showDialog(content);
        settle();
        ASSERT_TRUE(messenger_.hasModal());
        // With a modal open, Escape closes only the modal; the depth stays 2 (home, under).
        QTest::keyClick(&view_, Qt::Key_Escape);
        EXPECT_FALSE(messenger_.hasModal());
        EXPECT_EQ(navigator_.depth(), 2);
        settle();
    }
    // With the modals gone the keys reach the page again.
    QTest::keyClick(&view_, Qt::Key_Escape);
    EXPECT_EQ(navigator_.depth(), 1);
}

// The back keys press what the top page shows as its way back, and nothing on a page that
// shows none.
TEST_F(NavigationTest, TheBackKeysPressOnlyAShownAndEnabledBackControl)
{
    view_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    // A page whose way back is a link of its own that does something other than a pop.
    QQmlComponent linkPage(view_.engine());
    linkPage.setData(R"(
import QtQuick
import Draviks.Material
Rectangle {
    objectName: "linked"
    property int presses: 0
    TextButton {
        objectName: "linked.link"
        readonly property bool backControl: true
        text: "Sign In"
        onClicked: parent.presses++
    }
}
)",
                     QUrl());
    ASSERT_TRUE(linkPage.isReady()) << linkPage.errorString().toStdString();

    struct Case {
        const char* what;
        Page shown;
        std::function<void()> prepare;
        bool pops;
    };
    // Each case pushes one page on home (depth 2); pops says whether the back keys should take it
    // off.
    const Case cases[] = {
        {"a page without a back control", page("bare"), [] {}, false},
        {"a title bar with its arrow", barPage("barred"), [] {}, true},
        {"a title bar that is disabled", barPage("disabled"), [this] { find("disabled.bar")->setEnabled(false); },
         false},
        {"a title bar that is hidden", barPage("hidden"), [this] { find("hidden.bar")->setVisible(false); }, false},
        {"a title bar without an arrow", barPage("plain"),
         [this] { find("plain.bar")->setProperty("automaticallyImplyLeading", false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        navigator_.push(c.shown);
        settle();
        // prepare runs after settling, so the title bar it changes already exists.
        c.prepare();
        for (const auto& press :
             {std::function<void()>([this] { QTest::keyClick(&view_, Qt::Key_Escape); }),
              std::function<void()>([this] { QTest::keyClick(&view_, Qt::Key_Left, Qt::AltModifier); }),
              std::function<void()>(
                  [this] { QTest::mouseClick(&view_, Qt::BackButton, Qt::NoModifier, QPoint(300, 400)); })}) {
            // Once a key has popped the page, the remaining keys have no page left to test.
            if (navigator_.depth() == 1)
                break;
            press();
            settle();
            // For the cases that must not pop, every key is checked on its own and must leave
            // depth 2.
            EXPECT_EQ(navigator_.depth(), c.pops ? 1 : 2);
        }
        // Puts the stack back at home only, so the next case pushes onto the same depth.
        if (navigator_.depth() == 2)
            navigator_.pop();
        settle();
    }
    // A link that is the page's way back is pressed by each of them, and what it does is all.
    navigator_.push(Page{QVariant::fromValue(&linkPage), {}});
    settle();
    QTest::keyClick(&view_, Qt::Key_Escape);
    QTest::keyClick(&view_, Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(&view_, Qt::BackButton, Qt::NoModifier, QPoint(300, 400));
    // All three inputs pressed the link and nothing else: 3 presses, and no pop.
    EXPECT_EQ(find("linked")->property("presses").toInt(), 3);
    EXPECT_EQ(navigator_.depth(), 2);
}

TEST_F(NavigationTest, SnackBarsFloatCentredNarrowAndClearOfTheBarsOnAWideWindow)
{
    view_.resize(1280, 800);
    // The snack bar must stay above this bottom inset, plus a 12 px gap.
    messenger_.setBottomInset(80); // a navigation bar
    messenger_.showSnackBar(material::withLeadingIcon(
        material::coloredSnackBar(QStringLiteral("Device deleted successfully"), material::kSuccessGreen),
        QStringLiteral("check_circle")));
    settle();
    QQuickItem* bar = find("snackBar");
    const QRectF shown(bar->mapToScene(QPointF(0, 0)), bar->size());
    // In a 1280 wide window the bar is capped at 600 and centred on x = 640.
    EXPECT_DOUBLE_EQ(shown.width(), 600);
    EXPECT_DOUBLE_EQ(shown.center().x(), 640);
    // Worked bound: 800 − 80 − 12 = 708 is the lowest its bottom edge may reach.
    EXPECT_LE(shown.bottom(), 800 - 80 - 12);
    EXPECT_TRUE(find("snackBar.icon")->isVisible());
    EXPECT_EQ(find("snackBar.icon")->property("name").toString(), QStringLiteral("check_circle"));
    EXPECT_DOUBLE_EQ(find("snackBar.background")->property("radius").toReal(), 4);
    const QDir folder(QStringLiteral(DRAVIKS_SCREENS_DIR));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(view_.grabWindow().save(folder.filePath(QStringLiteral("kit-snack-bar-success.png"))));

    // A floating action button pushes it further up; a screen may ask for rounder corners.
    messenger_.setActionButtonInset(72);
    // The shown bar is hidden first, so the next one becomes current without waiting for the first
    // one's time.
    messenger_.hideCurrentSnackBar();
    messenger_.showSnackBar(material::rounded(material::plainSnackBar(QStringLiteral("Action created successfully!"))));
    settle();
    // The same item is reused for the next snack bar, so the pointer found earlier is still
    // measured.
    const QRectF raised(bar->mapToScene(QPointF(0, 0)), bar->size());
    // The action button's inset adds to the bar's: 800 − 80 − 72 − 12 = 636.
    EXPECT_LE(raised.bottom(), 800 - 80 - 72 - 12);
    EXPECT_DOUBLE_EQ(find("snackBar.background")->property("radius").toReal(), 12);
    EXPECT_FALSE(find("snackBar.icon")->isVisible());
    EXPECT_TRUE(view_.grabWindow().save(folder.filePath(QStringLiteral("kit-snack-bar-rounded.png"))));

    // A narrow window keeps 16 at each side.
    view_.resize(400, 800);
    settle();
    EXPECT_DOUBLE_EQ(bar->width(), 400 - 32);
}

// A plain test with no window: it checks only the colours coloredSnackBar chooses.
TEST(SnackBarColours, TextOnTheFixedBackgroundsPassesWcagAA)
{
    for (const QColor& background : {material::kSuccessGreen, material::kFailureRed, QColor(0xFF, 0x98, 0x00)}) {
        SCOPED_TRACE(background.name().toStdString());
        const material::SnackBar snackBar = material::coloredSnackBar(QStringLiteral("Saved"), background);
        // 4.5:1 is the WCAG AA contrast minimum for normal text. It must hold for the text colour
        // chosen against each fixed background.
        EXPECT_GE(material::color::contrastRatio(snackBar.backgroundColor.rgb(), snackBar.textColor.rgb()), 4.5);
    }
    // A dark fill keeps white text.
    EXPECT_EQ(material::coloredSnackBar(QStringLiteral("Saved"), QColor(0x1B, 0x5E, 0x20)).textColor,
              QColor(Qt::white));
}

} // namespace
