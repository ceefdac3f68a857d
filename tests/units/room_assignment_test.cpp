/*
 * Tests the page where a unit takes over existing rooms. The page loads every room from a scripted
 * server and shows one tickable row per room. On save it sends one PUT per ticked room, in tick
 * order, carrying the unit's id. openAssignment scripts the room load, shows the page for unit
 * "u7" and waits for loading to end. tick, primaryLabel, assignments and answerAssignments wrap
 * clicks, the save button's text and the server's recorded PUTs. The tests cover the counting
 * label, both ways of skipping, request order, stopping at the first failure, a tick during
 * saving, a failed load, lazy rows and Tab order.
 */
#include "units_fixture.h"
#include "quick_items.h"

#include "features/units/unit_room_assignment_page_state.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using testsupport::ScriptedResponse;

// Row indices follow this order, so tick(0) is r1 and tick(2) is r3. r1 and r3 already name other
// units and r2 names none, yet the first test expects all three offered and unticked.
const char* kRooms = R"({"rooms":[
    {"id":"r1","name":"Kitchen","user_id":"owner-1","unit_id":"u1"},
    {"id":"r2","name":"Loft","user_id":"owner-1","description":"Upstairs"},
    {"id":"r3","name":"Porch","user_id":"owner-1","unit_id":"u2"}]})";

class RoomAssignmentTest : public unitstest::UnitsScreenTest {
protected:
    // Returns null when the page does not show, has no state object, or never finishes loading
    // within waitUntil's wait. Callers assert on the result, so a broken load stops the test
    // instead of dereferencing null. The GET must be scripted before showPage because the page
    // asks for rooms as it opens.
    units::UnitRoomAssignmentPageState* openAssignment(const char* rooms = kRooms)
    {
        server.respond("GET", "/api/rooms", ScriptedResponse::json(200, rooms));
        const core::Unit unit = unitstest::unitOf({"u7", "Beach House", "airbnb"});
        QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml"),
                                    {{QStringLiteral("unit"), units::unitToVariant(unit)}});
        // The page state is found as a child object of the page, so no QML property lookup is
        // needed.
        auto* state = page ? page->findChild<units::UnitRoomAssignmentPageState*>() : nullptr;
        if (!state || !waitUntil([&] { return !state->loading(); }))
            return nullptr;
        return state;
    }

    // Each click toggles the row, so a second tick on the same index unticks it.
    void tick(int room) { click(QStringLiteral("roomAssignment.room.%1.check").arg(room)); }
    // The save button doubles as the skip action: it reads "Skip for Now" with nothing ticked and
    // "Assign N Room(s)" otherwise.
    QString primaryLabel() { return find(QStringLiteral("roomAssignment.save"))->property("text").toString(); }

    // Only PUTs are kept, in the order the server recorded them; the room load is a GET and drops
    // out.
    std::vector<testsupport::RecordedRequest> assignments() const
    {
        std::vector<testsupport::RecordedRequest> puts;
        for (const auto& request : server.requests()) {
            if (request.method == "PUT")
                puts.push_back(request);
        }
        return puts;
    }

    // A later respond for the same path replaces an earlier one, so a test can call this and then
    // override one room.
    void answerAssignments(int status)
    {
        for (const char* room : {"r1", "r2", "r3"})
            server.respond("PUT", std::string("/api/rooms/") + room, ScriptedResponse::json(status, "{}"));
    }
};

TEST_F(RoomAssignmentTest, OffersEveryRoomUntickedAndCountsTheTicks)
{
    units::UnitRoomAssignmentPageState* state = openAssignment();
    ASSERT_TRUE(state);
    // Exactly one load with no query string means the page asks for all rooms, not only those of
    // this unit.
    const auto loads = server.requestsTo("/api/rooms");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_FALSE(loads.at(0).hasQuery);
    EXPECT_EQ(textOf(QStringLiteral("roomAssignment.unitName")), QStringLiteral("Beach House"));
    // The test waits for the last row, because rows may still be building after the loading flag
    // clears.
    ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.room.2")));
    for (int room = 0; room < 3; ++room)
        EXPECT_FALSE(find(QStringLiteral("roomAssignment.room.%1.check").arg(room))->property("checked").toBool());
    EXPECT_EQ(primaryLabel(), QStringLiteral("Skip for Now"));

    // Ticks 0, 2, 0, 2 take the count 1, 2, 1 and back to 0, where the label returns to skipping.
    tick(0);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Assign 1 Room(s)"));
    tick(2);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Assign 2 Room(s)"));
    tick(0);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Assign 1 Room(s)"));
    tick(2);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Skip for Now"));
}

TEST_F(RoomAssignmentTest, SkippingMakesNoRequest)
{
    // With nothing ticked, both the save button and the skip button pop back to the list at depth
    // 1; each pass opens a fresh page.
    for (const char* button : {"roomAssignment.save", "roomAssignment.skip"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(openAssignment());
        click(QString::fromLatin1(button));
        EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
        // The short wait gives any stray PUT time to reach the server before the final check.
        QTest::qWait(350);
    }
    EXPECT_TRUE(assignments().empty());
}

TEST_F(RoomAssignmentTest, TickedRoomsAreAssignedOneByOneInTheOrderTheyWereTicked)
{
    ASSERT_TRUE(openAssignment());
    answerAssignments(200);
    // r3 is ticked before r1, so the expected PUT order below is r3 then r1, not list order.
    tick(2);
    tick(0);
    click(QStringLiteral("roomAssignment.save"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("2 room(s) assigned to Beach House")));
    // Success is shown in the theme's primaryContainer colour; failures below use error.
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().primaryContainer());
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    const auto puts = assignments();
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts.at(0).path, "/api/rooms/r3");
    EXPECT_EQ(puts.at(1).path, "/api/rooms/r1");
    for (const auto& put : puts)
        EXPECT_EQ(nlohmann::json::parse(put.body), nlohmann::json::parse(R"({"unit_id":"u7"})"));
}

TEST_F(RoomAssignmentTest, TheFirstFailureEndsTheRunAndTheNextSaveStartsOver)
{
    units::UnitRoomAssignmentPageState* state = openAssignment();
    ASSERT_TRUE(state);
    answerAssignments(200);
    // This overrides r2 only. Its message "Room not found" is not shown: the snackbar carries a
    // generic text.
    server.respond("PUT", "/api/rooms/r2", ScriptedResponse::json(404, R"({"message":"Room not found"})"));
    tick(0);
    tick(1);
    tick(2);
    click(QStringLiteral("roomAssignment.save"));
    EXPECT_TRUE(
        waitForSnackBar(QStringLiteral("Failed to assign rooms: An unexpected error occurred. Please try again.")));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_TRUE(waitUntil([&] { return !state->saving(); }));
    auto puts = assignments();
    // Ticks go r1, r2, r3, so the run stops after r2 fails and r3 is never sent. The page stays at
    // depth 2 with all three ticks kept.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts.at(0).path, "/api/rooms/r1");
    EXPECT_EQ(puts.at(1).path, "/api/rooms/r2");
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Assign 3 Room(s)"));

    answerAssignments(200);
    click(QStringLiteral("roomAssignment.save"));
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    puts = assignments();
    // The second save starts again from r1 and does not resume at r3. That gives 2 + 3 = 5 PUTs,
    // with indices 2 to 4 being r1, r2 and r3.
    ASSERT_EQ(puts.size(), 5u);
    EXPECT_EQ(puts.at(2).path, "/api/rooms/r1");
    EXPECT_EQ(puts.at(4).path, "/api/rooms/r3");
}

TEST_F(RoomAssignmentTest, ATickWhileSavingEndsTheRunAsAFailure)
{
    units::UnitRoomAssignmentPageState* state = openAssignment();
    ASSERT_TRUE(state);
    // Delaying r1's answer by 500 ms keeps the run in progress long enough to act on it.
    server.respond("PUT", "/api/rooms/r1", [](const testsupport::RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return ScriptedResponse::json(200, "{}");
    });
    tick(0);
    click(QStringLiteral("roomAssignment.save"));
    ASSERT_TRUE(waitUntil([&] { return state->saving(); }));
    // While saving, both buttons are disabled and a saving indicator is shown.
    EXPECT_FALSE(find(QStringLiteral("roomAssignment.save"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("roomAssignment.skip"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("roomAssignment.saving")));
    // The one request under way was the last, yet the run counts as failed.
    state->setRoomChosen(QStringLiteral("r2"), true);
    EXPECT_TRUE(
        waitForSnackBar(QStringLiteral("Failed to assign rooms: An unexpected error occurred. Please try again.")));
    EXPECT_EQ(assignments().size(), 1u);
    EXPECT_TRUE(waitUntil([&] { return !state->saving(); }));
    // A failed run leaves the page open at depth 2.
    EXPECT_EQ(navigator->depth(), 2);
}

TEST_F(RoomAssignmentTest, AFailedLoadOffersRetry)
{
    // A 500 on the load leads to the error view instead of rows.
    server.respond("GET", "/api/rooms", ScriptedResponse::json(500, "{}"));
    const core::Unit unit = unitstest::unitOf({"u7", "Beach House", "airbnb"});
    QQuickItem* page = showPage(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml"),
                                {{QStringLiteral("unit"), units::unitToVariant(unit)}});
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.error")));
    // The shown text is generic and does not come from the reply body.
    EXPECT_EQ(textOf(QStringLiteral("roomAssignment.errorText")),
              QStringLiteral("An unexpected error occurred. Please try again."));

    // A null rooms value is treated as an empty list, and retry issues a new GET.
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":null})"));
    click(QStringLiteral("roomAssignment.retry"));
    EXPECT_TRUE(waitFor(QStringLiteral("roomAssignment.empty")));
    EXPECT_FALSE(find(QStringLiteral("roomAssignment.error")));
    EXPECT_EQ(primaryLabel(), QStringLiteral("Skip for Now"));
}

TEST_F(RoomAssignmentTest, AThousandRoomsMakeRowsOnlyInViewAndATickFarDownKeepsThePlace)
{
    // There are 1000 rooms with ids room0 to room999 and no unit ids.
    nlohmann::json rooms = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        rooms.push_back({{"id", "room" + std::to_string(i)}, {"name", "Room " + std::to_string(i)}});
    const std::string answer = nlohmann::json{{"rooms", rooms}}.dump();
    units::UnitRoomAssignmentPageState* state = openAssignment(answer.c_str());
    ASSERT_TRUE(state);
    QQuickItem* list = waitFor(QStringLiteral("roomAssignment.list"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.room.0")));
    // The pattern is anchored, so it counts row items and not their ".check" children.
    const QString rows = QStringLiteral("^roomAssignment\\.room\\.\\d+$");
    // Fewer than 100 row items exist out of 1000, because rows are made only for the visible part
    // of the list.
    EXPECT_LT(testsupport::countNamed(list, rows), 100);

    // The list is still lazy after jumping to the end: row 999 exists, but the total stays under
    // 100.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    ASSERT_TRUE(waitFor(QStringLiteral("roomAssignment.room.999")));
    EXPECT_LT(testsupport::countNamed(list, rows), 100);
    // As far as a wheel goes: positionViewAtEnd stops short of the bottom margin, where the
    // ticked row would be scrolled into view and the place would move for that reason.
    const auto number = [list](const char* name) { return list->property(name).toReal(); };
    // This is the largest contentY, computed as originY + contentHeight + bottomMargin - height;
    // for example 0 + 50000 + 16 - 600 gives 49416.
    const qreal place = number("originY") + number("contentHeight") + number("bottomMargin") - number("height");
    list->setProperty("contentY", place);
    tick(999);
    EXPECT_EQ(primaryLabel(), QStringLiteral("Assign 1 Room(s)"));
    EXPECT_TRUE(find(QStringLiteral("roomAssignment.room.999.check"))->property("checked").toBool());
    // Ticking the last row must not scroll, so contentY stays exactly at the bottom.
    EXPECT_EQ(list->property("contentY").toReal(), place);
}

// Tab and Shift+Tab go through the rooms in their order however the list was scrolled, though
// it makes its rows only as they show (and remakes them in the other order as it scrolls
// back): into the list at its first room, from after it at its last, each reached room in view.
TEST_F(RoomAssignmentTest, TabGoesThroughTheRoomsInOrderFromEitherEnd)
{
    // 300 rooms are far more than fit in view, so Tab has to bring rows into existence as it goes.
    nlohmann::json rooms = nlohmann::json::array();
    for (int i = 0; i < 300; ++i)
        rooms.push_back({{"id", "room" + std::to_string(i)}, {"name", "Room " + std::to_string(i)}});
    const std::string answer = nlohmann::json{{"rooms", rooms}}.dump();
    ASSERT_TRUE(openAssignment(answer.c_str()));
    QQuickItem* list = waitFor(QStringLiteral("roomAssignment.list"));
    ASSERT_TRUE(list);
    // The window needs keyboard focus for the simulated key clicks to reach its items.
    ASSERT_TRUE(takeKeyboard());
    const auto focused = [&] { return focusedName(); };
    const auto room = [](int index) { return "roomAssignment.room." + std::to_string(index) + ".check"; };
    const auto inView = [&] { return focusedWithin(list); };
    const auto press = [&](bool forward) {
        if (forward)
            QTest::keyClick(window.get(), Qt::Key_Tab);
        else
            QTest::keyClick(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    };

    // The app bar's leading item is the focus stop just before the list.
    find(QStringLiteral("roomAssignment.bar.leading"))->forceActiveFocus(Qt::TabFocusReason);
    // Forty Tabs reach rows 0 to 39, which is more than fit on screen, so each step must scroll
    // the list.
    for (int index = 0; index < 40; ++index) {
        press(true);
        ASSERT_EQ(focused(), room(index));
        ASSERT_TRUE(inView()) << room(index);
    }
    // Counting back starts at 38, because the first Shift+Tab from row 39 lands on row 38.
    for (int index = 38; index >= 0; --index) {
        press(false);
        ASSERT_EQ(focused(), room(index));
        ASSERT_TRUE(inView()) << room(index);
    }
    // One more Shift+Tab from row 0 leaves the list for the item before it.
    press(false);
    EXPECT_EQ(focused(), "roomAssignment.bar.leading");

    // Scrolled to its end with the wheel, Tab still enters it at its first room.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    // The short wait lets the list settle after the jump before a key is sent.
    QTest::qWait(50);
    press(true);
    EXPECT_EQ(focused(), room(0));
    EXPECT_TRUE(inView());
    // From the button after it, Shift+Tab comes to its last room.
    find(QStringLiteral("roomAssignment.save"))->forceActiveFocus(Qt::TabFocusReason);
    press(false);
    EXPECT_EQ(focused(), room(299));
    EXPECT_TRUE(inView());
    // Tab from the last room leaves the list and returns to save.
    press(true);
    EXPECT_EQ(focused(), "roomAssignment.save");
}

} // namespace
