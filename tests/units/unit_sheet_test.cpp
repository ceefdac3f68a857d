/*
 * Tests the unit sheet opened from the units list, in create mode and in edit mode.
 * openCreateSheet scripts a list holding one home and an empty room list, opens the units screen
 * and presses add. sheetState finds the sheet's state object. creations and lastCreation read the
 * POSTs to /api/units. The tests cover checking the name on submit, mapping the type segment to
 * the backend's word, and sending optional texts trimmed or leaving them out. They also cover
 * keeping the sheet open after a failure, closing during a submit, and prefilling in edit mode.
 */
#include "units_fixture.h"

#include "features/units/unit_create_page_state.h"
#include "features/units/units_list_page_real_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using testsupport::ScriptedResponse;
using unitstest::UnitJson;

// This is the one unit the list shows. Its name and address are the values the edit tests expect
// in the fields.
const UnitJson kDefaultHome{"u1", "Maple Street Home", "home", true, 1, 0, "12 Elm St"};
// After a successful create the app moves on to depth 3, past the list at depth 2.
const char* kCreated = R"({"unit":{"id":"u7","name":"Beach House","type":"airbnb"}})";

class UnitSheetTest : public unitstest::UnitsScreenTest {
protected:
    // Opens the units list and, from it, the sheet in create mode.
    units::UnitCreatePageState* openCreateSheet()
    {
        serveUnits({kDefaultHome});
        // The empty room list serves the page that follows a successful creation.
        server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[]})"));
        if (!openUnits())
            return nullptr;
        click(QStringLiteral("units.add"));
        return sheetState();
    }

    units::UnitCreatePageState* sheetState()
    {
        QQuickItem* sheet = waitFor(QStringLiteral("unitSheet"));
        return sheet ? sheet->findChild<units::UnitCreatePageState*>() : nullptr;
    }

    // Walks the requests backwards and returns the newest POST body, or JSON null if none was
    // made.
    nlohmann::json lastCreation() const
    {
        const auto posts = server.requestsTo("/api/units");
        for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
            if (post->method == "POST")
                return nlohmann::json::parse(post->body);
        }
        return nullptr;
    }

    // Counts POSTs only; the list loads to the same path are GETs.
    size_t creations() const
    {
        size_t count = 0;
        for (const auto& request : server.requestsTo("/api/units"))
            count += request.method == "POST" ? 1 : 0;
        return count;
    }
};

TEST_F(UnitSheetTest, TheNameIsCheckedWhenCreateIsPressed)
{
    units::UnitCreatePageState* sheet = openCreateSheet();
    ASSERT_TRUE(sheet);
    QQuickItem* field = waitFor(QStringLiteral("unitSheet.name"));
    ASSERT_TRUE(field);
    // No error is shown before the first submit, because the name is checked only when Create is
    // pressed.
    EXPECT_EQ(field->property("errorText").toString(), QString());

    const std::vector<std::pair<QString, QString>> cases{
        {QString(), QStringLiteral("Please enter a unit name")},
        {QStringLiteral("   "), QStringLiteral("Please enter a unit name")},
        {QStringLiteral(" a "), QStringLiteral("Unit name must be at least 2 characters")},
    };
    // " a " trims to a single character, so it fails on length rather than on emptiness.
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name.toStdString());
        enterText(QStringLiteral("unitSheet.name"), name);
        click(QStringLiteral("unitSheet.submit"));
        EXPECT_TRUE(waitUntil([&] { return field->property("errorText").toString() == message; }));
    }
    // Invalid names never reach the server, and the sheet stays open.
    EXPECT_EQ(creations(), 0u);
    EXPECT_TRUE(find(QStringLiteral("unitSheet")));
}

struct SentTypeCase {
    const char* name;
    int segment; // -1: the starting selection
    const char* wireType;
};

void PrintTo(const SentTypeCase& c, std::ostream* out) { *out << c.name; }

class UnitTypeSent : public UnitSheetTest, public ::testing::WithParamInterface<SentTypeCase> {};

TEST_P(UnitTypeSent, AsTheBackendsWord)
{
    units::UnitCreatePageState* sheet = openCreateSheet();
    ASSERT_TRUE(sheet);
    server.respond("POST", "/api/units", ScriptedResponse::json(201, kCreated));
    // A segment of -1 leaves the starting selection untouched.
    if (GetParam().segment >= 0)
        click(QStringLiteral("unitSheet.type.%1").arg(GetParam().segment));
    // The padded name must arrive trimmed as "Beach House".
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("  Beach House "));
    click(QStringLiteral("unitSheet.submit"));
    ASSERT_TRUE(waitUntil([&] { return creations() == 1u; }));
    const nlohmann::json body = lastCreation();
    // The body holds only name and type; empty address and description keys are left out.
    EXPECT_EQ(body,
              nlohmann::json::parse(std::string(R"({"name":"Beach House","type":")") + GetParam().wireType + R"("})"));
}

INSTANTIATE_TEST_SUITE_P(Segments, UnitTypeSent,
                         ::testing::Values(SentTypeCase{"startsWithHome", -1, "home"}, SentTypeCase{"home", 0, "home"},
                                           SentTypeCase{"work", 1, "office"}, SentTypeCase{"airbnb", 2, "airbnb"}));

TEST_F(UnitSheetTest, AddressAndDescriptionAreSentTrimmedAndOnlyWhenThereIsText)
{
    units::UnitCreatePageState* sheet = openCreateSheet();
    ASSERT_TRUE(sheet);
    // A 500 keeps the sheet open, so the same sheet can be submitted a second time.
    server.respond("POST", "/api/units", ScriptedResponse::json(500, "{}"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Beach House"));
    enterText(QStringLiteral("unitSheet.address"), QStringLiteral("   "));
    enterText(QStringLiteral("unitSheet.description"), QStringLiteral("  "));
    click(QStringLiteral("unitSheet.submit"));
    // The test waits for submitting to clear, so that the second press is not made while the first
    // request is still in flight.
    ASSERT_TRUE(waitUntil([&] { return creations() == 1u && !sheet->submitting(); }));
    // Whitespace-only address and description are left out entirely, not sent empty.
    EXPECT_EQ(lastCreation(), nlohmann::json::parse(R"({"name":"Beach House","type":"home"})"));

    enterText(QStringLiteral("unitSheet.address"), QStringLiteral(" 1 Shore Rd "));
    enterText(QStringLiteral("unitSheet.description"), QStringLiteral(" Sea view "));
    click(QStringLiteral("unitSheet.submit"));
    ASSERT_TRUE(waitUntil([&] { return creations() == 2u; }));
    // Texts that have content are trimmed and included.
    EXPECT_EQ(lastCreation(),
              nlohmann::json::parse(
                  R"({"name":"Beach House","type":"home","address":"1 Shore Rd","description":"Sea view"})"));
}

TEST_F(UnitSheetTest, AFailedCreationKeepsTheSheetOpenAndFilled)
{
    units::UnitCreatePageState* sheet = openCreateSheet();
    ASSERT_TRUE(sheet);
    server.respond("POST", "/api/units", ScriptedResponse::json(500, R"({"message":"boom"})"));
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Beach House"));
    click(QStringLiteral("unitSheet.submit"));
    EXPECT_TRUE(
        waitForSnackBar(QStringLiteral("Failed to create unit: Server error occurred. Please try again later.")));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_TRUE(waitUntil([&] { return !sheet->submitting(); }));
    EXPECT_TRUE(find(QStringLiteral("unitSheet")));
    EXPECT_EQ(sheet->property("name").toString(), QStringLiteral("Beach House"));
    EXPECT_TRUE(find(QStringLiteral("unitSheet.submit"))->isEnabled());
    // A failed creation does not reload the units list.
    EXPECT_EQ(unitLoads(), 1u);

    // Pressing again tries again.
    server.respond("POST", "/api/units", ScriptedResponse::json(201, kCreated));
    click(QStringLiteral("unitSheet.submit"));
    // The retry succeeds and moves on to depth 3.
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 3; }));
}

TEST_F(UnitSheetTest, ClosingWhileACreationIsUnderWayLeavesTheSheetClosed)
{
    units::UnitCreatePageState* sheet = openCreateSheet();
    ASSERT_TRUE(sheet);
    // The 600 ms delay keeps the creation in progress while the sheet is closed.
    server.respond("POST", "/api/units", [](const testsupport::RecordedRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return ScriptedResponse::json(201, kCreated);
    });
    enterText(QStringLiteral("unitSheet.name"), QStringLiteral("Beach House"));
    click(QStringLiteral("unitSheet.submit"));
    ASSERT_TRUE(waitUntil([&] { return sheet->submitting(); }));
    EXPECT_FALSE(find(QStringLiteral("unitSheet.submit"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("unitSheet.cancel"))->isEnabled());
    EXPECT_TRUE(find(QStringLiteral("unitSheet.submitting")));
    // The close control still works while submit and cancel are disabled.
    click(QStringLiteral("unitSheet.close"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // 900 ms outlasts the 600 ms delay, so the reply has arrived before the checks below.
    QTest::qWait(900);
    EXPECT_EQ(creations(), 1u);
    EXPECT_EQ(navigator->depth(), 2); // no room assignment
    EXPECT_EQ(unitLoads(), 1u);       // no reload
    // A reply that arrives after closing shows no snackbar.
    EXPECT_EQ(snackBarText(), QString());
}

struct EditCase {
    const char* name;
    const char* type;
    // The expected selectedSet: "office" selects the form's "work", and unknown types select
    // nothing.
    QVariantList selection;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class UnitSheetEditing : public UnitSheetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UnitSheetEditing, OpensWithTheUnitsValues)
{
    // Only the type varies; the name and address come from kDefaultHome.
    UnitJson unit = kDefaultHome;
    unit.type = GetParam().type;
    serveUnits({unit});
    ASSERT_TRUE(openUnits());
    click(QStringLiteral("unitCard.0.menu"));
    click(QStringLiteral("unitMenu.edit"));
    units::UnitCreatePageState* sheet = sheetState();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->editMode());
    EXPECT_EQ(textOf(QStringLiteral("unitSheet.title")), QStringLiteral("Edit Unit"));
    EXPECT_EQ(find(QStringLiteral("unitSheet.submit"))->property("text").toString(), QStringLiteral("Save Changes"));
    EXPECT_EQ(find(QStringLiteral("unitSheet.name"))->property("text").toString(), QStringLiteral("Maple Street Home"));
    EXPECT_EQ(find(QStringLiteral("unitSheet.address"))->property("text").toString(), QStringLiteral("12 Elm St"));
    EXPECT_EQ(find(QStringLiteral("unitSheet.description"))->property("text").toString(), QString());
    EXPECT_EQ(sheet->selectedSet(), GetParam().selection);
    // The control's selected value is the first selection entry, or an empty variant when nothing
    // is selected.
    EXPECT_EQ(find(QStringLiteral("unitSheet.type"))->property("selected"),
              GetParam().selection.isEmpty() ? QVariant() : GetParam().selection.first());
}

INSTANTIATE_TEST_SUITE_P(Types, UnitSheetEditing,
                         ::testing::Values(EditCase{"office", "office", {QStringLiteral("work")}},
                                           EditCase{"home", "home", {QStringLiteral("home")}},
                                           EditCase{"garage", "garage", {}}, EditCase{"other", "other", {}}));

} // namespace
