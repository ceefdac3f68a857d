/*
 * Tests how the owner tour is launched, walked and closed. Each launcher coroutine is handed to
 * testsupport::start, which returns a shared TaskResult that the test polls while it clicks in the
 * window; tourShown, finish and storedCompleted read that result and the owner_tutorial_completed
 * preference. SetUp puts a units page under the tour and creates a bare QtObject that every
 * launcher call receives as its context. maybeLaunch decides by role, by the flag and by the
 * single automatic start of the process, replay ignores all three, and handleAction opens the
 * screen that an action names.
 */
#include "screen_fixture.h"
#include "task_result.h"

#include "core/providers/unit_provider.h"
#include "failure/failure.h"
#include "features/tutorial/owner_tutorial_flow_state.h"
#include "features/tutorial/owner_tutorial_launcher.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QQmlComponent>
#include <QTest>

namespace {

using testsupport::start;
using tutorial::OwnerTutorialAction;
using tutorial::OwnerTutorialLauncher;
using LaunchResult = std::shared_ptr<testsupport::TaskResult<std::optional<OwnerTutorialAction>>>;

const QString kCompleted = QStringLiteral("owner_tutorial_completed");

class TutorialTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
        // The context object is built from inline QML by the fixture's engine; create returns an
        // object this fixture then owns through context.
        QQmlComponent component(engine.get());
        component.setData("import QtQml\nQtObject {}", QUrl(QStringLiteral("qrc:/test/Context.qml")));
        context.reset(component.create());
    }
    void TearDown() override
    {
        // Destroyed before the base teardown, because the object came from the fixture's engine.
        context.reset();
        ScreenTest::TearDown();
    }

    // Null when no tutorialRoute item exists, that is, before the tour shows or after it closes.
    tutorial::OwnerTutorialFlowState* tour() const
    {
        QQuickItem* route = find(QStringLiteral("tutorialRoute"));
        return route ? route->findChild<tutorial::OwnerTutorialFlowState*>() : nullptr;
    }
    // Whether the tour appears while `launch` runs; a launch that failed says why.
    bool tourShown(const LaunchResult& launch)
    {
        // Waits up to 2000 ms but stops early once the launch has finished, then checks the tour
        // again because the wait may have ended on done alone; for example, a launch that fails at
        // once gives done true, no tour, and so false.
        const bool shown = waitUntil([&] { return tour() != nullptr || launch->done; }, 2000) && tour() != nullptr;
        if (!shown && launch->failure) {
            try {
                // Rethrows the stored exception only to copy its message into the test failure.
                std::rethrow_exception(launch->failure);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "The launch failed: " << error.what();
            }
        }
        return shown;
    }
    std::optional<bool> storedCompleted() const
    {
        const auto value = platform.preferences.value(kCompleted);
        // The empty optional means the flag was never written, which the tests keep apart from a
        // stored false.
        return value ? std::optional<bool>(value->toBool()) : std::nullopt;
    }
    void finish(const LaunchResult& launch)
    {
        ASSERT_TRUE(waitUntil([&] { return launch->done; }));
        ASSERT_FALSE(launch->failure);
    }

    std::unique_ptr<QObject> context;
};

// One row of the launch rules: an empty role means a user with no role, an empty completed means
// the flag was never stored, and shown is whether the tour must appear.
struct TourLaunchCase {
    const char* name;
    std::optional<qint64> role;
    std::optional<bool> completed;
    bool shown;
};

void PrintTo(const TourLaunchCase& c, std::ostream* out) { *out << c.name; }

class AutomaticLaunch : public TutorialTest, public ::testing::WithParamInterface<TourLaunchCase> {};

TEST_P(AutomaticLaunch, ShowsTheTourOnlyToOwnersAndUsersWithoutRoleWhoHaveNotCompletedIt)
{
    if (!claimAutomaticTutorialStart())
        GTEST_SKIP() << "The automatic start of this process was used by an earlier test";
    const TourLaunchCase& c = GetParam();
    signIn(c.role);
    if (c.completed)
        platform.preferences.setValue(kCompleted, *c.completed);

    // start runs the coroutine until it first suspends and hands back its result at once, so the
    // test can click while the launch waits.
    const LaunchResult launch = start(OwnerTutorialLauncher::maybeLaunch(context.get()));
    if (c.shown) {
        ASSERT_TRUE(tourShown(launch));
        // Skipping is what stores the flag and lets the launch finish with no action.
        click(QStringLiteral("tutorial.skip"));
    }
    finish(launch);
    // The stored value is the launch's own optional action, which is empty when the tour was
    // skipped or never shown.
    EXPECT_EQ(*launch->value, std::nullopt);
    if (c.shown)
        EXPECT_EQ(storedCompleted(), true);
    else
        EXPECT_EQ(storedCompleted(), c.completed);
}

// Only a missing role or role 2 may see the tour; roles 1, 3 and 7 may not. The lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(Rules, AutomaticLaunch,
                         ::testing::Values(TourLaunchCase{"NoRoleNeverCompleted", std::nullopt, std::nullopt, true},
                                           TourLaunchCase{"OwnerNotCompleted", 2, false, true},
                                           TourLaunchCase{"OwnerCompleted", 2, true, false},
                                           TourLaunchCase{"Electrician", 1, std::nullopt, false},
                                           TourLaunchCase{"Admin", 3, std::nullopt, false},
                                           TourLaunchCase{"UnknownRole", 7, std::nullopt, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TutorialTest, OnlyTheFirstAutomaticStartOfARunCanShowTheTour)
{
    if (!claimAutomaticTutorialStart())
        GTEST_SKIP() << "The automatic start of this process was used by an earlier test";
    // The automatic start is spent on role 1, who does not qualify, so no tour appears.
    signIn(1);
    const LaunchResult first = start(OwnerTutorialLauncher::maybeLaunch(context.get()));
    finish(first);
    EXPECT_EQ(*first->value, std::nullopt);

    // Signed out and in again as an owner who never saw it: still no automatic tour.
    signIn(2);
    const LaunchResult second = start(OwnerTutorialLauncher::maybeLaunch(context.get()));
    finish(second);
    EXPECT_EQ(*second->value, std::nullopt);
    // The second launch is already done, so this returns without waiting the full time.
    EXPECT_FALSE(tourShown(second));
    // Neither launch wrote the flag.
    EXPECT_EQ(storedCompleted(), std::nullopt);
}

TEST_F(TutorialTest, ReplayShowsTheTourWhateverTheRoleAndFlagAndLeavesTheAutomaticStartAlone)
{
    signIn(1);
    platform.preferences.setValue(kCompleted, true);
    // Role 1 and a completed flag would block the automatic start, yet replay still shows the
    // tour.
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    // The call to action on the first step answers goToUnits.
    click(QStringLiteral("tutorial.cta"));
    finish(replay);
    EXPECT_EQ(*replay->value, OwnerTutorialAction::goToUnits);

    // The automatic start of this run has not happened yet, so it still decides by itself.
    if (!claimAutomaticTutorialStart())
        GTEST_SKIP() << "The automatic start of this process was used by an earlier test";
    signIn(2);
    platform.preferences.setValue(kCompleted, false);
    // Waits for the replayed tour's route to be gone, so tourShown cannot mistake it for the new
    // one.
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("tutorialRoute")) == nullptr; }));
    const LaunchResult automatic = start(OwnerTutorialLauncher::maybeLaunch(context.get()));
    ASSERT_TRUE(tourShown(automatic)) << automatic->done << " "
                                      << (automatic->value && *automatic->value ? int(**automatic->value) : -1);
    tour()->skip();
    finish(automatic);
}

TEST_F(TutorialTest, EveryStepsCallToActionReturnsItsActionAndMarksTheTourCompleted)
{
    // Listed in step order, so the action at index n belongs to step n.
    const QList<OwnerTutorialAction> actions{OwnerTutorialAction::goToUnits, OwnerTutorialAction::goToAddDevice,
                                             OwnerTutorialAction::goToDevices, OwnerTutorialAction::goToReminders};
    for (int step = 0; step < actions.size(); ++step) {
        SCOPED_TRACE(step);
        // The flag is reset each round, so the true read afterwards is this round's write.
        platform.preferences.setValue(kCompleted, false);
        ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("tutorialRoute")) == nullptr; }));
        const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
        ASSERT_TRUE(tourShown(replay));
        // Jumps straight to the step instead of walking to it.
        tour()->showPage(step);
        click(QStringLiteral("tutorial.cta"));
        finish(replay);
        EXPECT_EQ(*replay->value, actions.at(step));
        EXPECT_EQ(storedCompleted(), true);
    }
}

// The tour's steps that show: each one shown is read by a reader, and each one shown and hidden
// again is a flood of reader events.
int shownSteps(QQuickItem* slides)
{
    // The slides' content item holds page containers whose children are the steps; repeaters are
    // not steps and are left out, so resting on any step gives 1.
    auto* content = qvariant_cast<QQuickItem*>(slides->property("contentItem"));
    int shown = 0;
    for (QQuickItem* pages : content->childItems())
        for (QQuickItem* step : pages->childItems())
            shown += step->isVisible() && !step->inherits("QQuickRepeater") ? 1 : 0;
    return shown;
}

TEST_F(TutorialTest, NextSpotlightWalksTheStepsAndFinishTourEndsWithoutAction)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    QQuickItem* slides = waitFor(QStringLiteral("tutorial.slides"));
    auto* progress = waitFor(QStringLiteral("tutorial.progress"));
    const QStringList labels{QStringLiteral("Review my units"), QStringLiteral("Add a new device"),
                             QStringLiteral("Open the devices board"), QStringLiteral("Plan an automation")};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(waitUntil([&] { return tour()->currentStep() == step; }));
        // Progress is the step's position over four, so step 2 gives (2 + 1) × 0.25 = 0.75.
        EXPECT_DOUBLE_EQ(tour()->progress(), (step + 1) * 0.25);
        // Polled, since the bar's value may reach the state's value later.
        EXPECT_TRUE(waitUntil([&] { return progress->property("value").toDouble() == (step + 1) * 0.25; }));
        EXPECT_EQ(tour()->callToActionLabel(), labels.at(step));
        EXPECT_EQ(textOf(QStringLiteral("tutorial.next")),
                  step < 3 ? QStringLiteral("Next spotlight") : QStringLiteral("Finish tour"));
        EXPECT_EQ(shownSteps(slides), 1) << "at rest only the current step shows";
        click(QStringLiteral("tutorial.next"));
        // While the steps slide, only the one leaving and the one coming in show.
        int mostShown = 0;
        // Sampled on every poll while the row moves; on the last step Next finishes the tour, so
        // no following step is awaited.
        waitUntil([&] {
            mostShown = std::max(mostShown, shownSteps(slides));
            return step == 3 || tour()->currentStep() == step + 1;
        });
        EXPECT_LE(mostShown, 2);
    }
    finish(replay);
    EXPECT_EQ(*replay->value, std::nullopt);
    EXPECT_EQ(storedCompleted(), true);
    // The tour's route is gone and only the units page remains.
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(TutorialTest, SwipingToTheThirdStepAndChoosingItsSecondChipShowsThatHighlight)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    QQuickItem* slides = waitFor(QStringLiteral("tutorial.slides"));
    for (int step = 1; step <= 2; ++step) {
        // A 400 px drag to the left swipes to the next step.
        drag(slides, QPoint(-400, 0));
        ASSERT_TRUE(waitUntil([&] { return tour()->currentStep() == step; })) << "after swipe " << step;
    }
    // Chip names are tutorial.highlight.<step>.<chip>, so this is the second chip of the third
    // step.
    click(QStringLiteral("tutorial.highlight.2.1"));
    ASSERT_TRUE(waitUntil([&] { return tour()->selectedHighlight() == 1; }));
    const auto detailText = [&] {
        QQuickItem* page = find(QStringLiteral("tutorial.highlight.2.1"));
        // Climbs from the chip until an ancestor holds the detail text, so the text read belongs
        // to this step and not to another step with the same object name.
        for (QQuickItem* item = page; item; item = item->parentItem()) {
            if (QQuickItem* text = item->findChild<QQuickItem*>(QStringLiteral("tutorial.highlightDetail.text")))
                return text->property("text").toString();
        }
        return QString();
    };
    EXPECT_EQ(detailText(), QStringLiteral("Pin important devices to the top of each room for instant access."));

    drag(slides, QPoint(-400, 0));
    ASSERT_TRUE(waitUntil([&] { return tour()->currentStep() == 3; }));
    // Moving to another step resets the selection to the first chip.
    EXPECT_EQ(tour()->selectedHighlight(), 0);
    tour()->skip();
    finish(replay);
}

// In the software renderer each step's card is drawn through a texture of its size: only the
// shown step, and its neighbours while the row moves, have one.
TEST_F(TutorialTest, OnlyTheShownStepsCardIsDrawnThroughALayer)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    QQuickItem* slides = waitFor(QStringLiteral("tutorial.slides"));
    // Searches the item and all its descendants for an enabled layer.
    const auto hasLayer = [](QQuickItem* item) {
        QList<QQuickItem*> pending{item};
        while (!pending.isEmpty()) {
            QQuickItem* part = pending.takeLast();
            pending.append(part->childItems());
            auto* layer = part->property("layer").value<QObject*>();
            if (layer && layer->property("enabled").toBool())
                return true;
        }
        return false;
    };
    // The cards drawn through a layer, shown or not.
    const auto layered = [&] {
        QStringList cards;
        QList<QQuickItem*> pending{slides};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            pending.append(item->childItems());
            if (item->objectName().endsWith(QLatin1String(".card")) && hasLayer(item))
                cards << item->objectName();
        }
        return cards;
    };
    // At least three steps, so step 1 has a neighbour on each side, and a layer left on either
    // would show in the list.
    ASSERT_GT(tour()->stepCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return layered() == QStringList{QStringLiteral("tutorial.slide.0.card")}; }))
        << layered().join(' ').toStdString();
    drag(slides, QPoint(-400, 0));
    ASSERT_TRUE(waitUntil([&] { return tour()->currentStep() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return layered() == QStringList{QStringLiteral("tutorial.slide.1.card")}; }))
        << layered().join(' ').toStdString();
    tour()->skip();
    finish(replay);
}

TEST_F(TutorialTest, ASwipeBeforeTheFirstStepBouncesBack)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    QQuickItem* slides = waitFor(QStringLiteral("tutorial.slides"));
    // Dragging right on the first step must spring back to contentX 0, stop moving and stay on
    // step 0.
    drag(slides, QPoint(400, 0));
    EXPECT_TRUE(
        waitUntil([&] { return slides->property("contentX").toReal() == 0 && !slides->property("moving").toBool(); }));
    EXPECT_EQ(tour()->currentStep(), 0);
    tour()->skip();
    finish(replay);
}

TEST_F(TutorialTest, TappingAHighlightChipSelectsIt)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    click(QStringLiteral("tutorial.highlight.0.2"));
    EXPECT_TRUE(waitUntil([&] { return tour()->selectedHighlight() == 2; }));
    tour()->skip();
    finish(replay);
}

TEST_F(TutorialTest, EscapeLeavesWithoutMarkingTheTourCompleted)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    // Escape closes the tour with no action and without writing the flag.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    finish(replay);
    EXPECT_EQ(*replay->value, std::nullopt);
    EXPECT_EQ(storedCompleted(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("tutorialRoute")) == nullptr; }));
}

TEST_F(TutorialTest, AFailureToStoreTheFlagKeepsTheTourOpen)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    // While storing fails, skipping cannot record completion, so the tour stays open and the
    // launch unfinished; 200 ms gives a close time to happen.
    platform.preferences.failWith(testsupport::FakeFailure{QStringLiteral("io"), QStringLiteral("disk full")});
    click(QStringLiteral("tutorial.skip"));
    QTest::qWait(200);
    EXPECT_FALSE(replay->done);
    EXPECT_FALSE(tour()->isClosed());

    // Clearing the failure lets the second skip store the flag and finish.
    platform.preferences.failWith(std::nullopt);
    click(QStringLiteral("tutorial.skip"));
    finish(replay);
    EXPECT_EQ(storedCompleted(), true);
}

TEST_F(TutorialTest, TheUnitsSlideShowsTheLoadedUnitsOrThreeSamples)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    QQuickItem* strip = waitFor(QStringLiteral("tutorial.unitsShowcase"));
    ASSERT_TRUE(strip);
    const auto names = [&] {
        QStringList shown;
        // The strip's model is a list of maps; only their names are compared.
        for (const QVariant& card : strip->property("model").toList())
            shown.append(card.toMap().value(QStringLiteral("name")).toString());
        return shown;
    };
    // With no units loaded the slide shows these three samples.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Bayview Villa"), QStringLiteral("Market St. Loft"),
                                    QStringLiteral("Palm Heights")}));

    // Units set through the provider replace the samples; roomCount 3 gives "3 rooms", the default
    // unit gets "Default" and the other "Active".
    core::Unit home;
    home.id = QStringLiteral("u1");
    home.name = QStringLiteral("Lake House");
    home.type = QStringLiteral("home");
    home.roomCount = 3;
    home.isDefault = true;
    // The office copies the home and changes only its id, name and default mark.
    core::Unit office = home;
    office.id = QStringLiteral("u2");
    office.name = QStringLiteral("Office");
    office.isDefault = false;
    providers->read<core::UnitProvider>().setUnits({home, office});
    ASSERT_TRUE(waitUntil([&] {
        return names() == QStringList{QStringLiteral("Lake House"), QStringLiteral("Office")};
    }));
    const QVariantMap first = strip->property("model").toList().at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("roomsLabel")), QStringLiteral("3 rooms"));
    EXPECT_EQ(first.value(QStringLiteral("badge")), QStringLiteral("Default"));
    EXPECT_EQ(strip->property("model").toList().at(1).toMap().value(QStringLiteral("badge")), QStringLiteral("Active"));
    tour()->skip();
    finish(replay);
}

TEST_F(TutorialTest, RoomChipsFlipOnTapAndStartAsGiven)
{
    const LaunchResult replay = start(OwnerTutorialLauncher::replay(context.get()));
    ASSERT_TRUE(tourShown(replay));
    // The room chips are on the third step.
    tour()->showPage(2);
    QQuickItem* chip = waitFor(QStringLiteral("tutorial.roomChip.1"));
    ASSERT_TRUE(chip);
    // Chip 1 starts off and chip 0 starts on, as the model gives them.
    EXPECT_FALSE(chip->property("modelData").toMap().value(QStringLiteral("on")).toBool());
    click(QStringLiteral("tutorial.roomChip.1"));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* flipped = find(QStringLiteral("tutorial.roomChip.1"));
        return flipped && flipped->property("modelData").toMap().value(QStringLiteral("on")).toBool();
    }));
    EXPECT_TRUE(find(QStringLiteral("tutorial.roomChip.0"))
                    ->property("modelData")
                    .toMap()
                    .value(QStringLiteral("on"))
                    .toBool());
    // Flipping chips sends nothing to the server.
    EXPECT_EQ(server.requestCount(), 0u);
    tour()->skip();
    finish(replay);
}

TEST_F(TutorialTest, ActionsOpenTheirScreensAndNameTheOnesThisBuildLacks)
{
    // handleAction pushes the screen over the units page, making depth 2, and finishes only when
    // that screen is popped.
    const auto units = start(OwnerTutorialLauncher::handleAction(context.get(), OwnerTutorialAction::goToUnits));
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));
    EXPECT_FALSE(units->done); // completes when the opened screen closes
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return units->done; }));

    const auto devices = start(OwnerTutorialLauncher::handleAction(context.get(), OwnerTutorialAction::goToDevices));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.devices")));
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return devices->done && !devices->failure; }));

    // Actions whose screens this build lacks finish with a failure and push nothing, so the stack
    // ends at depth 1.
    for (const OwnerTutorialAction missing : {OwnerTutorialAction::goToAddDevice, OwnerTutorialAction::goToReminders}) {
        const auto opened = start(OwnerTutorialLauncher::handleAction(context.get(), missing));
        ASSERT_TRUE(waitUntil([&] { return opened->done; }));
        EXPECT_TRUE(opened->failure);
    }
    EXPECT_EQ(navigator->depth(), 1);
}

} // namespace
