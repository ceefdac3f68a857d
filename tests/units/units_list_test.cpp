/*
 * Drives the units list screen end to end against a scripted server. Each test serves a list,
 * opens the page through the fixture and clicks named items such as unitCard.N.tap, where N is the
 * card's place in list order. It then checks texts, visibility, the page state's selection, snack
 * bars and the requests the server recorded. The tests cover loading, empty and failed states, and
 * the options sheet and card menu, parameterised by unit type and default flag. They also cover
 * set-as-default done only on screen, delete with its failure and late-finish cases, edit and
 * create flows, the rental showcase pages, dialog contrast and memory use while scrolling.
 */
#include "units_fixture.h"
#include "quick_items.h"

#include "core/providers/unit_provider.h"
#include "core/services/api_service.h"
#include "features/units/unit_create_page_state.h"
#include "features/units/unit_room_assignment_page_state.h"
#include "features/units/units_list_page_real_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/color/color_math.h"
#include "material/theme/theme.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testsupport::ScriptedResponse;
using unitstest::UnitJson;

// kRental and kOffice are both flagged default, so tests can check that the first flagged unit in
// list order becomes active; kHome alone has an address.
const UnitJson kHome{"u1", "Maple Street Home", "home", false, 1, 0, "12 Elm St"};
const UnitJson kRental{"u2", "Lakeside Rental", "airbnb", true, 2, 1};
const UnitJson kOffice{"u3", "Corner Office", "office", true, 0, 12};

class UnitsListTest : public unitstest::UnitsScreenTest {
protected:
    // An item counts as shown only when find locates it; the tests use its absence for items the
    // page leaves out.
    bool visible(const QString& name) const { return find(name) != nullptr; }
};

// The served order is home, rental, office. u2 is the first default, so it becomes the selection,
// while u3 still shows its default badge without being active.
TEST_F(UnitsListTest, ShowsEveryUnitWithItsCountsAndTheFirstDefaultOneActive)
{
    serveUnits({kHome, kRental, kOffice});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor(QStringLiteral("unitCard.2")));
    EXPECT_EQ(state->selectedUnitId(), QStringLiteral("u2"));
    EXPECT_FALSE(visible(QStringLiteral("unitCard.0.active")));
    EXPECT_TRUE(visible(QStringLiteral("unitCard.1.active")));
    EXPECT_FALSE(visible(QStringLiteral("unitCard.2.active")));

    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.name")), QStringLiteral("Maple Street Home"));
    // The type string is shown with a capital first letter, so home appears as Home and office as
    // Office.
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.type")), QStringLiteral("Home"));
    // The counts pick singular or plural from the number: kHome's 1 room and kRental's 1 device
    // are singular, while 0 devices and 2 rooms are plural.
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.rooms.text")), QStringLiteral("1 room"));
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.devices.text")), QStringLiteral("0 devices"));
    EXPECT_EQ(textOf(QStringLiteral("unitCard.1.rooms.text")), QStringLiteral("2 rooms"));
    EXPECT_EQ(textOf(QStringLiteral("unitCard.1.devices.text")), QStringLiteral("1 device"));
    EXPECT_EQ(textOf(QStringLiteral("unitCard.2.type")), QStringLiteral("Office"));
    // Only kHome has an address, and since unitObject drops empty addresses, card 1 has no address
    // line.
    EXPECT_TRUE(visible(QStringLiteral("unitCard.0.address")));
    EXPECT_FALSE(visible(QStringLiteral("unitCard.1.address")));
    EXPECT_FALSE(visible(QStringLiteral("unitCard.0.default")));
    EXPECT_TRUE(visible(QStringLiteral("unitCard.1.default")));
    EXPECT_TRUE(visible(QStringLiteral("unitCard.2.default")));
    EXPECT_TRUE(visible(QStringLiteral("units.add")));

    // A single load carrying the bearer token from the fixture's sign-in shows that opening the
    // page asks exactly once and authenticates.
    const auto requests = server.requestsTo("/api/units");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.at(0).header("Authorization"), "Bearer session-token");
    // The list keeps its own selection: the shared one is not touched.
    EXPECT_FALSE(providers->read<core::UnitProvider>().selectedUnit().has_value());
}

// With no default flag anywhere in the answer, the selection falls back to the first card, u1.
TEST_F(UnitsListTest, WithoutADefaultUnitTheFirstIsActive)
{
    UnitJson second = kRental;
    second.isDefault = false;
    serveUnits({kHome, second});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selectedUnitId(), QStringLiteral("u1"));
    EXPECT_TRUE(waitFor(QStringLiteral("unitCard.0.active")));
}

// An empty units array replaces the add button with the empty state, leaves the selection empty,
// and the empty state's own button opens the create sheet.
TEST_F(UnitsListTest, AnEmptyAnswerShowsTheEmptyStateWhoseButtonOpensTheSheet)
{
    serveUnits({});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    ASSERT_TRUE(waitFor(QStringLiteral("units.empty")));
    EXPECT_EQ(textOf(QStringLiteral("units.empty.title")), QStringLiteral("No Units Yet"));
    EXPECT_FALSE(visible(QStringLiteral("units.add")));
    EXPECT_EQ(state->selectedUnitId(), QString());
    click(QStringLiteral("units.createFirst"));
    EXPECT_EQ(textOf(QStringLiteral("unitSheet.title")), QStringLiteral("Create New Unit"));
}

// The 500 and the 403 both get the generic load failure title, but with different messages; the
// 403 message is fixed and does not echo the server's text. An unreachable server gets the
// connection title instead.
TEST_F(UnitsListTest, AFailedLoadShowsTheFailureViewAndTryAgainLoadsAgain)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString title;
        QString message;
    };
    const std::vector<Case> cases{
        {"refused status", [&] { server.respond("GET", "/api/units", ScriptedResponse::json(500, "{}")); },
         QStringLiteral("Failed to load units"), QStringLiteral("An unexpected error occurred. Please try again.")},
        {"not an owner",
         [&] {
             server.respond("GET", "/api/units",
                            ScriptedResponse::json(403, R"({"message":"Forbidden for this role"})"));
         },
         QStringLiteral("Failed to load units"), QStringLiteral("You don't have permission to perform this action.")},
        {"server unreachable", [&] { pointAt(unreachableUrl()); }, QStringLiteral("No Internet Connection"),
         QStringLiteral("Unable to connect to the server. Please check your internet connection.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the scripted server, because the unreachable case swaps the URL in
        // its arrange step.
        pointAt(QString::fromStdString(server.baseUrl()));
        c.arrange();
        ASSERT_TRUE(openUnits());
        ASSERT_TRUE(waitFor(QStringLiteral("units.error")));
        EXPECT_EQ(textOf(QStringLiteral("errorState.title")), c.title);
        EXPECT_EQ(textOf(QStringLiteral("errorState.message")), c.message);

        // Restores the URL and serves one unit before retrying, so Try Again must send a new GET,
        // which now succeeds and shows card 0.
        pointAt(QString::fromStdString(server.baseUrl()));
        serveUnits({kHome});
        click(QStringLiteral("errorState.retry"));
        EXPECT_TRUE(waitFor(QStringLiteral("unitCard.0")));
        EXPECT_FALSE(visible(QStringLiteral("units.error")));
        // Returns to the fixture's base stack, so the next case opens a fresh list page rather
        // than reusing this one.
        resetStack();
    }
}

// showcaseEntries marks the scenes and analytics entries, which appear only for the lowercase
// rental type. defaultOnlyEntries is true exactly when the unit is not the default.
struct OptionsCase {
    const char* name;
    UnitJson unit;
    bool showcaseEntries;
    bool defaultOnlyEntries; // "Set as Default" and "Delete"
};

// Names each parameter by its case name in test output instead of dumping the struct's bytes.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

class UnitOptions : public unitstest::UnitsScreenTest, public ::testing::WithParamInterface<OptionsCase> {};

// u0 is the default and comes first, so the first default selects it; tapping card 1 must move the
// selection onto the tapped unit.
TEST_P(UnitOptions, TappingACardMakesItActiveAndOffersItsEntries)
{
    const OptionsCase& c = GetParam();
    UnitJson other{"u0", "Other Place", "home", true};
    serveUnits({other, c.unit});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    click(QStringLiteral("unitCard.1.tap"));
    ASSERT_TRUE(waitFor(QStringLiteral("unitOptions.title")));
    EXPECT_EQ(textOf(QStringLiteral("unitOptions.title")), QString::fromStdString(c.unit.name));
    EXPECT_EQ(state->selectedUnitId(), QString::fromStdString(c.unit.id));
    EXPECT_TRUE(find(QStringLiteral("unitCard.1.active")));
    EXPECT_FALSE(find(QStringLiteral("unitCard.0.active")));

    EXPECT_TRUE(find(QStringLiteral("unitOptions.viewDashboard")));
    EXPECT_TRUE(find(QStringLiteral("unitOptions.edit")));
    // The capitalised rental case expects no showcase entries, so the type match for these entries
    // is case-sensitive.
    EXPECT_EQ(find(QStringLiteral("unitOptions.airbnbScenes")) != nullptr, c.showcaseEntries);
    EXPECT_EQ(find(QStringLiteral("unitOptions.propertyAnalytics")) != nullptr, c.showcaseEntries);
    EXPECT_EQ(find(QStringLiteral("unitOptions.setDefault")) != nullptr, c.defaultOnlyEntries);
    EXPECT_EQ(find(QStringLiteral("unitOptions.delete")) != nullptr, c.defaultOnlyEntries);

    // The card menu offers the same default-only entries.
    messenger->closeAllModals();
    // Waits until no modal is open, so the card menu is not opened under the closing options
    // sheet.
    waitUntil([&] { return messenger->modalCount() == 0; });
    click(QStringLiteral("unitCard.1.menu"));
    ASSERT_TRUE(waitFor(QStringLiteral("unitMenu.edit")));
    EXPECT_EQ(find(QStringLiteral("unitMenu.setDefault")) != nullptr, c.defaultOnlyEntries);
    EXPECT_EQ(find(QStringLiteral("unitMenu.delete")) != nullptr, c.defaultOnlyEntries);
}

// The four cases are a plain home, a non-default rental, a rental type spelled with a capital
// letter, and a default rental that loses Set as Default and Delete.
INSTANTIATE_TEST_SUITE_P(
    Units, UnitOptions,
    ::testing::Values(OptionsCase{"home", UnitJson{"u1", "Maple Street Home", "home"}, false, true},
                      OptionsCase{"rental", UnitJson{"u2", "Lakeside Rental", "airbnb"}, true, true},
                      OptionsCase{"capitalisedRental", UnitJson{"u3", "Shore Cabin", "Airbnb"}, false, true},
                      OptionsCase{"defaultRental", UnitJson{"u4", "Dune House", "airbnb", true}, true, false}));

// The dashboard entry only shows a primary-container snack bar and closes the sheet; it neither
// navigates nor sets the shared unit selection.
TEST_F(UnitsListTest, ViewDashboardOnlySaysWhereItWouldGo)
{
    serveUnits({kHome, kRental});
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.tap"));
    click(QStringLiteral("unitOptions.viewDashboard"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Opening Maple Street Home dashboard...")));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().primaryContainer());
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    EXPECT_FALSE(providers->read<core::UnitProvider>().selectedUnit().has_value());
}

// Setting a default is local only: u1 gains the badge and becomes active, and u2, the served
// default, loses its badge.
TEST_F(UnitsListTest, SetAsDefaultMovesTheFlagOnThisScreenWithoutARequest)
{
    serveUnits({kHome, kRental});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.setDefault"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Set Maple Street Home as default unit")));
    EXPECT_TRUE(waitFor(QStringLiteral("unitCard.0.default")));
    EXPECT_FALSE(find(QStringLiteral("unitCard.1.default")));
    EXPECT_TRUE(find(QStringLiteral("unitCard.0.active")));
    EXPECT_EQ(state->selectedUnitId(), QStringLiteral("u1"));
    // One request in total, the first load, means no update was sent for the default change.
    EXPECT_EQ(server.requestCount(), 1u);

    // The next load takes the backend's flags again.
    click(QStringLiteral("unitCard.0.tap"));
    click(QStringLiteral("unitOptions.edit"));
    // Saving the unchanged edit is answered by serveUnits' update script and followed by a reload.
    // The reload's flags still mark u2, so u2 is the default and the selection again.
    click(QStringLiteral("unitSheet.submit"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Updated unit: Maple Street Home")));
    EXPECT_EQ(state->selectedUnitId(), QStringLiteral("u2"));
    EXPECT_TRUE(find(QStringLiteral("unitCard.1.default")));
}

// Cancelling sends nothing to the unit's path. Confirming sends one DELETE, shows the success text
// and reloads, so two GETs are counted.
TEST_F(UnitsListTest, DeletingFromTheCardMenuAsksFirstThenDeletesAndReloads)
{
    serveUnits({kHome, kRental});
    server.respond("DELETE", "/api/units/u1", ScriptedResponse::json(200, R"({"message":"Unit deleted"})"));
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.delete"));
    EXPECT_EQ(textOf(QStringLiteral("deleteUnitDialog.text")),
              QStringLiteral("Are you sure you want to delete \"Maple Street Home\"? This action cannot be undone. All "
                             "rooms and devices in this unit will need to be reassigned."));
    click(QStringLiteral("deleteUnitDialog.cancel"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    EXPECT_TRUE(server.requestsTo("/api/units/u1").empty());

    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.delete"));
    // Scripted before confirming, so the reload after the delete returns only the rental, which
    // moves to card 0 and leaves no card 1.
    serveUnits({kRental});
    click(QStringLiteral("deleteUnitDialog.delete"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Maple Street Home deleted successfully. Rooms have been unassigned.")));
    ASSERT_EQ(server.requestsTo("/api/units/u1").size(), 1u);
    EXPECT_EQ(server.requestsTo("/api/units/u1").at(0).method, "DELETE");
    EXPECT_EQ(unitLoads(), 2u);
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.name")), QStringLiteral("Lakeside Rental"));
    EXPECT_FALSE(find(QStringLiteral("unitCard.1")));
}

// The question is drawn on the raised colour of dialogs, so that it stands out from the dimmed
// page in both themes; the page's own surface colour all but vanished there.
TEST_F(UnitsListTest, TheDeleteQuestionStandsOutFromTheDimmedPageInBothThemes)
{
    serveUnits({kHome, kRental});
    ASSERT_TRUE(openUnits());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        material::Theme::instance().setDark(dark);
        click(QStringLiteral("unitCard.0.menu"));
        click(QStringLiteral("unitMenu.delete"));
        QQuickItem* dialog = waitFor(QStringLiteral("deleteUnitDialog"));
        ASSERT_TRUE(dialog);
        // Waits for the scene to settle, so the grab shows the dialog and dim fully drawn rather
        // than mid-transition.
        ASSERT_TRUE(testsupport::waitUntilSettled(window.get()));
        const QImage picture = window->grabWindow();
        // Beside the text, and just outside the dialog's left edge.
        const QColor fill =
            picture.pixelColor(dialog->mapToScene(QPointF(dialog->width() - 12, dialog->height() / 2)).toPoint());
        // Both sample points are mapped to scene coordinates, so they index the window grab: 12 px
        // inside the right edge and 12 px left of the left edge, at mid-height.
        const QColor around = picture.pixelColor(dialog->mapToScene(QPointF(-12, dialog->height() / 2)).toPoint());
        const QColor raised = material::Theme::instance().surfaceContainerHigh();
        // Allows 2 per channel for rounding between the rendered fill and the theme's raised
        // colour.
        EXPECT_NEAR(fill.red(), raised.red(), 2) << fill.name().toStdString();
        EXPECT_NEAR(fill.green(), raised.green(), 2) << fill.name().toStdString();
        EXPECT_NEAR(fill.blue(), raised.blue(), 2) << fill.name().toStdString();
        // The page's surface colour came to about 1.08:1 against the dim in the dark theme.
        EXPECT_GE(material::color::contrastRatio(fill.rgb(), around.rgb()), 1.25)
            << fill.name().toStdString() << " on " << around.name().toStdString();
        // Closes the dialog and waits for no modals, so the next theme's run starts from the bare
        // list.
        click(QStringLiteral("deleteUnitDialog.cancel"));
        ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    }
    material::Theme::instance().setDark(true);
}

// From the options sheet the question names the rooms as kept, unlike the card menu's wording. A
// 404 answer gives an error-container snack bar with a fixed reason text, no reload, and the list
// as it was.
TEST_F(UnitsListTest, AFailedDeleteFromTheOptionsSheetKeepsTheListAsItWas)
{
    serveUnits({kHome, kRental});
    server.respond("DELETE", "/api/units/u1", ScriptedResponse::json(404, R"({"message":"Unit not found"})"));
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.tap"));
    click(QStringLiteral("unitOptions.delete"));
    EXPECT_EQ(textOf(QStringLiteral("deleteUnitDialog.text")),
              QStringLiteral("Are you sure you want to delete \"Maple Street Home\"? This will unassign all rooms "
                             "from this unit, but the rooms themselves will not be deleted."));
    click(QStringLiteral("deleteUnitDialog.delete"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Failed to delete unit: The requested resource was not found.")));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().errorContainer());
    EXPECT_EQ(unitLoads(), 1u);
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.name")), QStringLiteral("Maple Street Home"));
}

// Rescripting the GET after the first load makes the delete succeed but its reload fail. The
// success snack bar still shows, and the page switches to its error view.
TEST_F(UnitsListTest, ADeleteWhoseReloadFailsStillReportsTheDeletion)
{
    serveUnits({kHome, kRental});
    server.respond("DELETE", "/api/units/u1", ScriptedResponse::json(200, "{}"));
    ASSERT_TRUE(openUnits());
    server.respond("GET", "/api/units", ScriptedResponse::json(500, "{}"));
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.delete"));
    click(QStringLiteral("deleteUnitDialog.delete"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Maple Street Home deleted successfully. Rooms have been unassigned.")));
    EXPECT_TRUE(find(QStringLiteral("units.error")));
}

// The DELETE answer is held for 600 ms and the page is popped meanwhile. The 1200 ms wait lets the
// answer land after the page is gone, and then neither a snack bar nor a reload may follow.
TEST_F(UnitsListTest, ADeleteThatEndsAfterTheScreenClosedShowsNothing)
{
    serveUnits({kHome, kRental});
    server.respond("DELETE", "/api/units/u1", [](const testsupport::RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return ScriptedResponse::json(200, "{}");
    });
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.delete"));
    click(QStringLiteral("deleteUnitDialog.delete"));
    // Pops only once the server has recorded the request, so the delete is in flight rather than
    // never sent.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/units/u1").size() == 1u; }));
    navigator->pop();
    QTest::qWait(1200);
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_EQ(unitLoads(), 1u);
}

// Tapping card 0 selects u1, but the reload after saving picks the first default again, so u2 ends
// up active.
TEST_F(UnitsListTest, EditingAfterChoosingAnotherCardEndsWithTheDefaultActiveAgain)
{
    serveUnits({kHome, kRental});
    units::UnitsListPageRealState* state = openUnits();
    ASSERT_TRUE(state);
    click(QStringLiteral("unitCard.0.tap"));
    click(QStringLiteral("unitOptions.edit"));
    EXPECT_EQ(textOf(QStringLiteral("unitSheet.title")), QStringLiteral("Edit Unit"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Maple Home"));
    click(QStringLiteral("unitSheet.submit"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Updated unit: Maple Home")));
    EXPECT_EQ(unitLoads(), 2u);
    EXPECT_EQ(state->selectedUnitId(), QStringLiteral("u2"));
    EXPECT_TRUE(find(QStringLiteral("unitCard.1.active")));
}

TEST_F(UnitsListTest, AnEditIsStoredBeforeTheListReloads)
{
    serveUnits({kHome, kRental});
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.edit"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Maple Home"));
    enterText(QStringLiteral("unitSheet.address"), QString());
    click(QStringLiteral("unitSheet.submit"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Updated unit: Maple Home")));
    // The body is compared as parsed JSON, so key order does not matter; it carries name, type,
    // address and an empty description.
    const auto stored = server.requestsTo("/api/units/u1");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].method, "PUT");
    // An emptied address is sent empty, so that the stored one is cleared.
    EXPECT_EQ(nlohmann::json::parse(stored[0].body),
              nlohmann::json::parse(R"({"name":"Maple Home","type":"home","address":"","description":""})"));
    EXPECT_EQ(unitLoads(), 2u);
}

// A 404 on save keeps the list with its single load and shows an error snack bar. It then brings
// the sheet back holding the typed name, and a second save after rescripting the PUT succeeds,
// making two PUTs.
TEST_F(UnitsListTest, AFailedEditKeepsTheListSaysWhyAndOffersWhatWasTypedForAnotherSave)
{
    serveUnits({kHome, kRental});
    server.respond("PUT", "/api/units/u1", ScriptedResponse::json(404, R"({"message":"Unit not found"})"));
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.edit"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Maple Home"));
    click(QStringLiteral("unitSheet.submit"));
    // Only the prefix is matched; the reason text after it is not pinned by this test.
    EXPECT_TRUE(waitUntil([&] { return snackBarText().startsWith(QStringLiteral("Failed to update unit: ")); }))
        << snackBarText().toStdString();
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().errorContainer());
    EXPECT_EQ(unitLoads(), 1u);
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.name")), QStringLiteral("Maple Street Home"));

    // The sheet is back with the edit, and Save can be pressed again.
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("unitSheet.name")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("unitSheet.name"))->property("text").toString(), QStringLiteral("Maple Home"));
    server.respond("PUT", "/api/units/u1", ScriptedResponse::json(200, R"({"success":true})"));
    QTest::qWait(300); // the sheet's entrance
    click(QStringLiteral("unitSheet.submit"));
    EXPECT_TRUE(waitForSnackBar(QStringLiteral("Updated unit: Maple Home")));
    EXPECT_EQ(server.requestsTo("/api/units/u1").size(), 2u);
}

// Both the close icon and the cancel button discard the typed name: no reload follows, no snack
// bar shows, and the old name stays.
TEST_F(UnitsListTest, ClosingTheSheetWithoutSavingChangesNothing)
{
    serveUnits({kHome, kRental});
    ASSERT_TRUE(openUnits());
    for (const char* closer : {"unitSheet.close", "unitSheet.cancel"}) {
        SCOPED_TRACE(closer);
        click(QStringLiteral("unitCard.0.menu"));
        click(QStringLiteral("unitMenu.edit"));
        enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Changed"));
        click(QString::fromLatin1(closer));
        EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    }
    // A short wait gives any late save or reload a chance to appear before the counts are checked.
    QTest::qWait(100);
    EXPECT_EQ(unitLoads(), 1u);
    EXPECT_EQ(snackBarText(), QString());
    EXPECT_EQ(textOf(QStringLiteral("unitCard.0.name")), QStringLiteral("Maple Street Home"));
}

// The POST answers with u7. The list is rescripted before submit, so the reload includes it, and
// the room assignment page pushed on top gets the new unit's name, with no snack bar shown.
TEST_F(UnitsListTest, ACreatedUnitIsFollowedByItsRoomAssignment)
{
    serveUnits({kHome});
    server.respond("POST", "/api/units",
                   ScriptedResponse::json(201, R"({"unit":{"id":"u7","name":"Beach House","type":"airbnb"}})"));
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[]})"));
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("units.add"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Beach House"));
    serveUnits({kHome, UnitJson{"u7", "Beach House", "airbnb"}});
    click(QStringLiteral("unitSheet.submit"));
    auto* assignment = topState<units::UnitRoomAssignmentPageState>();
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->unitName(), QStringLiteral("Beach House"));
    EXPECT_EQ(unitLoads(), 2u);
    EXPECT_EQ(snackBarText(), QString());

    // Leaving it does not reload the list.
    click(QStringLiteral("roomAssignment.skip"));
    // Depth 2 is the fixture's base page plus the list, so skipping removes only the assignment
    // page.
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));
    QTest::qWait(100);
    EXPECT_EQ(unitLoads(), 2u);
}

// Each showcase entry pushes a page titled with the unit's name. The bar's leading button brings
// the stack back to depth 2 before the second entry is tried.
TEST_F(UnitsListTest, ARentalPropertysEntriesOpenItsShowcasePages)
{
    serveUnits({kHome, kRental});
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.1.tap"));
    click(QStringLiteral("unitOptions.airbnbScenes"));
    ASSERT_TRUE(waitFor(QStringLiteral("scenesPage")));
    EXPECT_EQ(find(QStringLiteral("scenes.bar"))->property("title").toString(),
              QStringLiteral("Scenes - Lakeside Rental"));
    click(QStringLiteral("scenes.bar.leading"));
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));

    click(QStringLiteral("unitCard.1.tap"));
    click(QStringLiteral("unitOptions.propertyAnalytics"));
    ASSERT_TRUE(waitFor(QStringLiteral("analyticsPage")));
    EXPECT_EQ(find(QStringLiteral("analytics.bar"))->property("title").toString(),
              QStringLiteral("Analytics - Lakeside Rental"));
    EXPECT_TRUE(find(QStringLiteral("analytics.occupancy")));
}

TEST_F(UnitsListTest, ScrollingALongListToTheEndAndBackKeepsMemoryFlat)
{
    std::vector<UnitJson> many;
    // Every third unit from 0 gets the rental type and only u0 is default. Odd units have an
    // address, and the counts cycle mod 7 and mod 11, so singular, plural and zero labels all
    // occur.
    for (int i = 0; i < 500; ++i)
        many.emplace_back("u" + std::to_string(i), "Unit " + std::to_string(i), i % 3 ? "home" : "airbnb", i == 0,
                          i % 7, i % 11, i % 2 ? "12 Elm St" : "");
    serveUnits(many);
    ASSERT_TRUE(openUnits());
    QQuickItem* list = waitFor(QStringLiteral("units.list"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor(QStringLiteral("unitCard.0")));

    // The first pass makes what every card shares (glyphs, shaders, pooled delegates).
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    EXPECT_TRUE(find(QStringLiteral("unitCard.499")));
    // The baseline is taken after the first pass, so only growth from repeated passes is measured.
    const qint64 before = testsupport::residentBytes();
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    ASSERT_TRUE(testsupport::scrollToEnd(list));
    const qint64 grown = testsupport::residentBytes() - before;
    // Two more full passes must add less than 32 MiB of resident memory; the failure message gives
    // the growth in KiB.
    EXPECT_LT(grown, 32 * 1024 * 1024) << "grew by " << grown / 1024 << " KiB";
}

} // namespace
