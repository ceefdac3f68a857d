/*
 * Drives the Actions tab end to end against the test HTTP server: loading reminders, automations,
 * devices and rooms, drawing cards, filtering and sorting through the sheet, pausing, deleting and
 * failing. Each test serves JSON and opens the tab with openTab. It then reads the window by
 * object names such as reminders.card.0.name, or checks the requests the server recorded. Sub-tab
 * 0 shows reminders and sub-tab 1 automations. A reload is detected by a rising count of
 * /api/automations requests, since each load asks for them. Snack bars and modals are read through
 * the messenger, and pages through the navigator.
 */
#include "actions_screen_test.h"
#include "quick_items.h"

#include "core/services/api_service.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <nlohmann/json.hpp>

namespace {

using testsupport::RecordedRequest;
using testsupport::ScriptedResponse;

class RemindersScreenTest : public testsupport::ActionsScreenTest {
protected:
    // Reads the text of a card's part, named by joining the card name and the part with a dot.
    QString cardText(const QString& card, const char* part)
    {
        return textOf(card + QLatin1Char('.') + QLatin1String(part));
    }

    void showAutomationsTab(reminders::RemindersScreenState* state) { ASSERT_TRUE(selectSubTab(state, 1)); }
};

TEST_F(RemindersScreenTest, WithoutAUnitEverythingTheUserOwnsIsAskedForWithoutAUnitId)
{
    serveReminders("[" + reminderJson("r1", "Evening lights", "scheduled", "dev-switch", 3600) + "]");
    ASSERT_TRUE(openTab());
    // Without a selected unit, devices are fetched once, and neither the devices nor the rooms
    // request carries a query string.
    ASSERT_EQ(server.requestsTo("/api/devices").size(), 1u);
    EXPECT_FALSE(server.requestsTo("/api/devices").at(0).hasQuery);
    EXPECT_FALSE(server.requestsTo("/api/rooms").at(0).hasQuery);
    // The card shows the device's name from the device list, not its id.
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.0"), "device"), QStringLiteral("Living switch"));
}

TEST_F(RemindersScreenTest, WithAUnitSelectedTheTabAsksForItsRoomsAndLoadsAgainAfterItsFirstFrame)
{
    // selectHome picks unit-home. The tab then loads on opening and once more after its first
    // frame, giving two automations requests.
    selectHome();
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/automations").size() == 2 && !state->loading(); }));
    const auto rooms = server.requestsTo("/api/rooms");
    ASSERT_FALSE(rooms.empty());
    // The latest rooms request names the unit through unit_id.
    EXPECT_EQ(rooms.back().queryItems().at("unit_id"), "unit-home");

    // A change of the selected unit loads again; the same unit once more does not.
    const std::size_t before = server.requestsTo("/api/automations").size();
    core::Unit other;
    other.id = QStringLiteral("unit-office");
    // After this change, setting the same unit again must not load. The 200 ms wait gives such a
    // load time to show.
    providers->read<core::UnitProvider>().setSelectedUnit(other);
    EXPECT_TRUE(waitForReload(state, before));
    const std::size_t after = server.requestsTo("/api/automations").size();
    providers->read<core::UnitProvider>().setSelectedUnit(other);
    QTest::qWait(200);
    EXPECT_EQ(server.requestsTo("/api/automations").size(), after);
}

// The second load waits for a frame of the tab: in a window that draws none, only the load of
// the opening runs.
TEST_F(RemindersScreenTest, WithAUnitSelectedTheSecondLoadWaitsForAFrameOfTheTab)
{
    selectHome();
    window->hide();
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    QTest::qWait(300);
    EXPECT_EQ(server.requestsTo("/api/automations").size(), 1u);
    // Showing the window brings the frame that lets the deferred load run.
    window->show();
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/automations").size() == 2 && !state->loading(); }));
}

TEST_F(RemindersScreenTest, ASubTabsCardsAreMadeWhenItIsFirstShownAndKeptAfterwards)
{
    serveReminders("[" + reminderJson("r1", "Evening lights", "scheduled", "dev-switch", 3600) + "]");
    serveAutomations(R"({"automations":[)" + automationJson("a1", "Cool", "Active", "room-living") + "]}");
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    // Matches whole card names only, not their parts such as automations.card.0.name.
    const QString automationCards = QStringLiteral("^automations\\.card\\.\\d+$");
    ASSERT_TRUE(waitFor(QStringLiteral("reminders.card.0")));
    // Before the sub-tab is shown, no automation card exists at all.
    EXPECT_EQ(testsupport::countNamed(window->contentItem(), automationCards), 0);

    showAutomationsTab(state);
    QQuickItem* card = waitFor(QStringLiteral("automations.card.0"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(selectSubTab(state, 0));
    ASSERT_TRUE(selectSubTab(state, 1));
    // The same item pointer after switching away and back shows the card was kept, not rebuilt.
    EXPECT_EQ(find(QStringLiteral("automations.card.0")), card);
}

TEST_F(RemindersScreenTest, ReminderCardsShowStatusDeviceTimeAndGangs)
{
    // Stored in another order than the one shown.
    serveReminders("[" + reminderJson("r3", "Soon", "pending", "dev-switch", 3600, "[]") + "," +
                   reminderJson("r1", "Done", "EXECUTED", "dev-switch", -600, "[2]") + "," +
                   reminderJson("r2", "Late", "scheduled", "dev-elsewhere", -300, "[0,1]") + "]");
    // Traced: r1 is ten minutes past, r2 five minutes past and r3 an hour ahead, so Done, Late and
    // Soon come out in that order.
    ASSERT_TRUE(openTab());
    // Sorted by scheduled time, earliest first.
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.0"), "name"), QStringLiteral("Done"));
    // The stored "EXECUTED" shows as "Executed". A scheduled reminder already past shows Overdue,
    // and "pending" shows Scheduled.
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.0"), "status.label"), QStringLiteral("Executed"));
    // Gang indexes are shown one-based, so [2] reads "Gang 3". Two indexes read "2 gangs", and an
    // empty list leaves no gangs item at all.
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.0"), "gangs"), QStringLiteral("Gang 3"));
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.1"), "status.label"), QStringLiteral("Overdue"));
    // A device id missing from the device list shows "Unknown Device".
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.1"), "device"), QStringLiteral("Unknown Device"));
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.1"), "gangs"), QStringLiteral("2 gangs"));
    EXPECT_EQ(cardText(QStringLiteral("reminders.card.2"), "status.label"), QStringLiteral("Scheduled"));
    EXPECT_EQ(find(QStringLiteral("reminders.card.2.gangs")), nullptr);
    EXPECT_TRUE(cardText(QStringLiteral("reminders.card.2"), "time").contains(QStringLiteral(" at ")));
}

TEST_F(RemindersScreenTest, AutomationCardsShowRoomActionAndTrigger)
{
    serveAutomations(R"({"automations":[)" + automationJson("a1", "Cool", "Active", "room-living") + "," +
                     automationJson("a2", "Far away", "disabled", "room-other", "turn_off") + "]}");
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    showAutomationsTab(state);
    // The description joins the room's name and the action with a bullet. A room not among the
    // served rooms reads "Unknown".
    EXPECT_EQ(cardText(QStringLiteral("automations.card.0"), "description"), QStringLiteral("Living Room • turn_on"));
    EXPECT_EQ(cardText(QStringLiteral("automations.card.0"), "trigger"), QStringLiteral("When temp above 25.0°C"));
    EXPECT_EQ(cardText(QStringLiteral("automations.card.0"), "status.label"), QStringLiteral("Active"));
    // An active rule offers pause and a disabled one offers play_arrow. The stored "Active" with a
    // capital counts as active.
    EXPECT_EQ(waitFor(QStringLiteral("automations.card.0.toggle"))->property("iconName"), QStringLiteral("pause"));
    EXPECT_EQ(cardText(QStringLiteral("automations.card.1"), "description"), QStringLiteral("Unknown • turn_off"));
    EXPECT_EQ(waitFor(QStringLiteral("automations.card.1.toggle"))->property("iconName"), QStringLiteral("play_arrow"));
    // On the automations sub-tab, the add button's tooltip names automations.
    EXPECT_EQ(waitFor(QStringLiteral("reminders.add"))->property("toolTip"), QStringLiteral("Add Automation"));
}

TEST_F(RemindersScreenTest, AFailedLoadShowsTheErrorViewTitledByTheKindOfFailureAndRetries)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString title;
    };
    // Both server refusals share one title, while an unreachable server gives the connection
    // title.
    const std::vector<Case> cases{
        {"automations refused", [&] { server.respond("GET", "/api/automations", ScriptedResponse::json(500, "{}")); },
         QStringLiteral("Something went wrong")},
        {"reminders refused", [&] { server.respond("GET", "/api/reminders", ScriptedResponse::json(500, "{}")); },
         QStringLiteral("Something went wrong")},
        {"devices unreachable", [&] { pointAt(unreachableUrl()); }, QStringLiteral("No Internet Connection")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores the server address and lists first, since the previous case may have
        // left the address pointing elsewhere.
        pointAt(QString::fromStdString(server.baseUrl()));
        serveReminders(R"({"reminders":[]})");
        serveAutomations(R"({"automations":[]})");
        c.arrange();
        reminders::RemindersScreenState* state = openTab();
        ASSERT_TRUE(state);
        ASSERT_TRUE(waitFor(QStringLiteral("reminders.error")));
        EXPECT_EQ(textOf(QStringLiteral("errorState.title")), c.title);
        // Retrying once the backend answers shows the lists.
        pointAt(QString::fromStdString(server.baseUrl()));
        serveReminders(R"({"reminders":[]})");
        serveAutomations(R"({"automations":[]})");
        click(QStringLiteral("errorState.retry"));
        EXPECT_TRUE(waitFor(QStringLiteral("reminders.empty")));
        // Clears the navigation stack so the next case opens the tab afresh.
        resetStack();
    }
}

TEST_F(RemindersScreenTest, FiltersThatExcludeEverythingShowTheNoMatchViewAndTheDotOnlyOnTheirSubTab)
{
    serveReminders("[" + reminderJson("r1", "Evening", "scheduled", "dev-switch", 3600) + "]");
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    // No dot while no filter is set.
    EXPECT_FALSE(find(QStringLiteral("reminders.filterDot")));

    click(QStringLiteral("reminders.filter"));
    click(waitFor(QStringLiteral("filterSheet.chip.status.failed")));
    // The sheet's clear button appears once a filter is chosen.
    EXPECT_TRUE(waitFor(QStringLiteral("filterSheet.clear")));
    click(QStringLiteral("filterSheet.done"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // The one served reminder is scheduled, so the failed chip leaves nothing to show.
    EXPECT_EQ(textOf(QStringLiteral("reminders.noMatch.title")), QStringLiteral("No actions match filters"));
    EXPECT_TRUE(waitFor(QStringLiteral("reminders.filterDot")));

    // Nothing stored on the other sub-tab: its empty view, whatever the filters, and no dot.
    showAutomationsTab(state);
    EXPECT_TRUE(waitFor(QStringLiteral("automations.empty")));
    // The dot follows the filters of the shown sub-tab, so it disappears here.
    EXPECT_EQ(find(QStringLiteral("reminders.filterDot")), nullptr);

    // The filters survive switching back; "Clear Filters" brings the list back.
    ASSERT_TRUE(selectSubTab(state, 0));
    click(waitFor(QStringLiteral("reminders.noMatch.clear")));
    EXPECT_TRUE(waitFor(QStringLiteral("reminders.card.0")));
    // Clearing from the no-match view resets the stored filters, not only the list.
    EXPECT_FALSE(state->reminderFilters().any());
}

TEST_F(RemindersScreenTest, TheSheetReportsEachTapAndItsClearButtonClosesIt)
{
    serveAutomations(R"({"automations":[)" + automationJson("a1", "beta", "active", "room-living") + "," +
                     automationJson("a2", "Alpha", "paused", "room-bed") + "]}");
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    showAutomationsTab(state);
    // The list starts ascending by name, so Alpha comes before beta.
    EXPECT_EQ(cardText(QStringLiteral("automations.card.0"), "name"), QStringLiteral("Alpha"));
    click(QStringLiteral("reminders.filter"));
    ASSERT_TRUE(waitFor(QStringLiteral("filterSheet.chip.room.room-bed")));
    // There is no clear button while no filter is active, and the status All chip starts checked.
    EXPECT_EQ(find(QStringLiteral("filterSheet.clear")), nullptr);
    EXPECT_TRUE(waitFor(QStringLiteral("filterSheet.chip.status.all"))->property("checked").toBool());

    // The list behind the sheet follows each tap.
    click(QStringLiteral("filterSheet.chip.room.room-bed"));
    // The tap applies at once, while the sheet is still open.
    EXPECT_EQ(state->automationFilters().roomId, QStringLiteral("room-bed"));
    EXPECT_EQ(state->automationCards()->count(), 1);
    EXPECT_EQ(state->automationCards()->rowAt(0).value(QStringLiteral("name")), QStringLiteral("Alpha"));
    click(QStringLiteral("filterSheet.sort.name"));
    click(QStringLiteral("filterSheet.direction"));
    // Choosing the name sort and then flipping the direction leaves it descending.
    EXPECT_FALSE(state->automationSort().ascending);

    click(QStringLiteral("filterSheet.clear"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    EXPECT_FALSE(state->automationFilters().any());
    EXPECT_FALSE(state->automationSort().ascending); // the sort choice stays
    // With the room filter gone, both rules return descending by name, so beta leads.
    EXPECT_EQ(cardText(QStringLiteral("automations.card.0"), "name"), QStringLiteral("beta"));
}

TEST_F(RemindersScreenTest, TheSheetOpensAtNineTenthsAndIsDraggedBetweenHalfAndNineteenTwentieths)
{
    ASSERT_TRUE(openTab());
    click(QStringLiteral("reminders.filter"));
    QQuickItem* sheet = waitFor(QStringLiteral("filterSheet"));
    ASSERT_TRUE(sheet);
    // Heights are fractions of the window height, checked within a pixel; the sheet opens at 0.9.
    EXPECT_TRUE(waitUntil([&] { return std::abs(sheet->height() - 0.9 * window->height()) < 1; }));
    QQuickItem* header = waitFor(QStringLiteral("filterSheet.header"));
    ASSERT_TRUE(header);
    // Dragging the header 400 pixels up stops at the 0.95 maximum.
    drag(header, QPoint(0, -400));
    EXPECT_TRUE(waitUntil([&] { return std::abs(sheet->height() - 0.95 * window->height()) < 1; }));
    drag(header, QPoint(0, int(0.4 * window->height())));
    // Dragging down by 0.4 of the window goes from 0.95 to 0.55, above the half minimum, so the
    // sheet stays open. A second drag would reach 0.15 and dismisses it.
    EXPECT_TRUE(waitUntil([&] { return std::abs(sheet->height() - 0.55 * window->height()) < 2; }));
    EXPECT_TRUE(messenger->hasModal());
    drag(header, QPoint(0, int(0.4 * window->height())));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
}

TEST_F(RemindersScreenTest, PausingAndResumingSendsTheNewStatusAndReloads)
{
    serveAutomations(R"({"automations":[)" + automationJson("a1", "Cool", "Active", "room-living") + "," +
                     automationJson("a2", "Dry", "disabled", "room-living") + "]}");
    std::vector<nlohmann::json> bodies;
    // Records each PUT body and answers with a small automation object.
    auto answer = [&](const RecordedRequest& request) {
        bodies.push_back(nlohmann::json::parse(request.body));
        return ScriptedResponse::json(200, R"({"automation":{"id":"x","name":"x"}})");
    };
    server.respond("PUT", "/api/automations/a1", answer);
    server.respond("PUT", "/api/automations/a2", answer);
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    showAutomationsTab(state);

    std::size_t before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("automations.card.0.toggle"));
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 1; }));
    // The active rule is sent enabled false; the disabled one below is sent enabled true.
    EXPECT_EQ(bodies[0].at("enabled"), false);
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Automation paused"); }));
    EXPECT_TRUE(waitForReload(state, before));

    // Clears the first snack bar so the second one's text is the one read.
    messenger->clearSnackBars();
    before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("automations.card.1.toggle"));
    ASSERT_TRUE(waitUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[1].at("enabled"), true);
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Automation activated"); }));
    EXPECT_TRUE(waitForReload(state, before));
}

TEST_F(RemindersScreenTest, AFailedStatusChangeShowsTheFullFailureTextAndDoesNotReload)
{
    serveAutomations(R"({"automations":[)" + automationJson("a1", "Cool", "active", "room-living") + "]}");
    server.respond("PUT", "/api/automations/a1", ScriptedResponse::json(500, "{}"));
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    showAutomationsTab(state);
    const std::size_t before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("automations.card.0.toggle"));
    EXPECT_TRUE(waitUntil(
        [&] { return snackBarText().startsWith(QStringLiteral("Failed to update automation: Exception: ")); }));
    EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid()); // the default colour
    QTest::qWait(200);
    // A failed change is not followed by a reload: the automations count is unchanged after 200
    // ms.
    EXPECT_EQ(server.requestsTo("/api/automations").size(), before);
}

TEST_F(RemindersScreenTest, DeletingAsksFirstAndOnlyDeletesOnYes)
{
    serveReminders("[" + reminderJson("r1", "Evening", "scheduled", "dev-switch", 3600) + "]");
    server.respond("DELETE", "/api/reminders/r1", ScriptedResponse::json(200, R"({"message":"ok"})"));
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);

    click(QStringLiteral("reminders.card.0.delete"));
    ASSERT_TRUE(waitFor(QStringLiteral("deleteDialog")));
    // Reminder deletion is titled "Delete Action"; automations get "Delete Automation" further
    // down.
    EXPECT_EQ(waitFor(QStringLiteral("deleteDialog"))->property("title"), QStringLiteral("Delete Action"));
    EXPECT_EQ(waitFor(QStringLiteral("deleteDialog"))->property("text"),
              QStringLiteral("Are you sure you want to delete \"Evening\"?"));
    // Cancelling closes the dialog and sends no DELETE.
    click(QStringLiteral("deleteDialog.cancel"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    QTest::qWait(100);
    EXPECT_TRUE(server.requestsTo("/api/reminders/r1").empty());

    // The reload is still counted through /api/automations, since a load fetches both lists.
    const std::size_t before = server.requestsTo("/api/automations").size();
    click(QStringLiteral("reminders.card.0.delete"));
    click(waitFor(QStringLiteral("deleteDialog.delete")));
    // Confirming sends exactly one DELETE, followed by a snack bar and a reload.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/reminders/r1").size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Action deleted successfully"); }));
    EXPECT_TRUE(waitForReload(state, before));
}

TEST_F(RemindersScreenTest, RefusedDeletionsKeepTheItemAndSayWhy)
{
    serveReminders("[" + reminderJson("r1", "Evening", "scheduled", "dev-switch", 3600) + "]");
    serveAutomations(R"({"automations":[)" + automationJson("a1", "Cool", "active", "room-living") + "]}");
    server.respond("DELETE", "/api/reminders/r1", ScriptedResponse::json(500, "{}"));
    server.respond("DELETE", "/api/automations/a1", ScriptedResponse::json(500, "{}"));
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);

    click(QStringLiteral("reminders.card.0.delete"));
    click(waitFor(QStringLiteral("deleteDialog.delete")));
    EXPECT_TRUE(waitUntil([&] {
        // A refused reminder deletion shows a generic message on the error colour and keeps the
        // card.
        return snackBarText() ==
               QStringLiteral("Failed to delete action: An unexpected error occurred. Please try again.");
    }));
    EXPECT_TRUE(messenger->currentSnackBar()->backgroundColor.isValid()); // the error colour
    EXPECT_TRUE(waitFor(QStringLiteral("reminders.card.0")));

    messenger->clearSnackBars();
    // Waits for every modal to close before switching sub-tab.
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    showAutomationsTab(state);
    click(QStringLiteral("automations.card.0.delete"));
    ASSERT_TRUE(waitFor(QStringLiteral("deleteDialog")));
    EXPECT_EQ(waitFor(QStringLiteral("deleteDialog"))->property("title"), QStringLiteral("Delete Automation"));
    click(QStringLiteral("deleteDialog.delete"));
    // A refused automation deletion reads differently and uses the default colour; its card stays
    // as well.
    EXPECT_TRUE(waitUntil(
        [&] { return snackBarText() == QStringLiteral("Failed to delete automation: Failed to delete automation"); }));
    EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid());
    EXPECT_TRUE(waitFor(QStringLiteral("automations.card.0")));
}

TEST_F(RemindersScreenTest, TheEmptyViewsOpenTheCreatingPages)
{
    reminders::RemindersScreenState* state = openTab();
    ASSERT_TRUE(state);
    click(QStringLiteral("emptyState.action"));
    EXPECT_TRUE(waitFor(QStringLiteral("addReminderPage")));
    // The reminder page is pushed as a full-screen dialog route on top of the stack.
    EXPECT_TRUE(navigator->route(navigator->depth() - 1).fullscreenDialog);
    click(QStringLiteral("addReminder.cancel"));
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("addReminderPage")) == nullptr; }));

    showAutomationsTab(state);
    // On the automations sub-tab, the same empty-view button opens the automation page instead.
    click(QStringLiteral("emptyState.action"));
    EXPECT_TRUE(waitFor(QStringLiteral("addAutomationPage")));
}

} // namespace
