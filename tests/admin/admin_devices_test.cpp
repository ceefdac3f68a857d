/*
 * Tests of the admin devices screen. It sorts devices into registered, assigned and installed tabs
 * and names each owner from the user list, the electrician records or the raw id. Repeated ids,
 * empty stages, an empty list and failed loads each have their own view. The assignment sheet is
 * tested from opening to the POST body, the snack bar, the reload and the progress shown while a
 * request runs. The last test checks that the tab bar and the swipeable pages follow each other.
 * Helpers build card object names and click through the sheet. Their waits do not assert, so each
 * test checks the outcome itself.
 */
#include "admin_fixture.h"
#include "quick_items.h"

#include "core/utils/iso8601.h"
#include "features/admin/admin_devices_screen_state.h"
#include "features/admin/assign_device_sheet_state.h"
#include "material/navigation/messenger.h"

#include <QLocale>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using admintest::AdminScreenTest;
using testsupport::ScriptedResponse;

// The sheet's title item; waiting for it tells a test that the sheet is open.
const QString kTitle = QStringLiteral("assignSheet.title");

class AdminDevicesTest : public AdminScreenTest {
protected:
    // Returns null if the page or its state is missing or the wait runs out. Requiring a users
    // request means that a false loading() counts only once the load has actually asked for the
    // user list.
    admin::AdminDevicesScreenState* openDevices()
    {
        QQuickItem* page = showPage(admintest::kDevicesScreen);
        auto* state = page ? page->findChild<admin::AdminDevicesScreenState*>() : nullptr;
        // The load starts with the page.
        if (!state || !waitUntil([&] { return !state->loading() && server.requestsTo("/api/admin/users").size() > 0; }))
            return nullptr;
        return state;
    }
    // Builds names such as "adminDevices.page.0.device.d-1": the page index, then the device id.
    static QString card(int tab, const char* deviceId)
    {
        return QStringLiteral("adminDevices.page.%1.device.%2").arg(tab).arg(QString::fromLatin1(deviceId));
    }
    // Keeps the order in which the state lists the stage, so the comparisons check both membership
    // and order.
    static QStringList idsIn(const admin::AdminDevicesScreenState& state, core::DeviceCategory stage)
    {
        QStringList ids;
        for (const core::Device* device : state.devicesIn(stage))
            ids.append(device->id);
        return ids;
    }
    // Waits for the chosen page but does not assert, so a missing page shows up in the test's own
    // checks.
    void showTab(int index)
    {
        click(QStringLiteral("adminDevices.tabs.%1").arg(index));
        waitFor(QStringLiteral("adminDevices.page.%1").arg(index));
    }
    // Only cards on the registered tab (index 0) have an assign button.
    void openSheetFor(const char* deviceId)
    {
        click(card(0, deviceId) + QStringLiteral(".assign"));
        waitFor(kTitle);
    }
    // Gives an empty string when the sheet or its state cannot be found, so comparing it with an
    // id simply fails.
    QString chosenElectrician()
    {
        QQuickItem* sheet = waitFor(QStringLiteral("assignSheet"));
        auto* choices = sheet ? sheet->findChild<admin::AssignDeviceSheetState*>() : nullptr;
        return choices ? choices->electricianId() : QString();
    }
    // Waits until every modal has closed, meaning the sheet has been dismissed after accepting.
    void acceptAssignment()
    {
        click(QStringLiteral("assignSheet.assign"));
        waitUntil([&] { return messenger->modalCount() == 0; });
    }
    // The POST route is per electrician. A status of 200 gets the "Assigned" body and any other
    // status gets a "down" message.
    void serveAssignment(const char* electricianId, int status)
    {
        server.respond(
            "POST", std::string("/api/admin/electricians/") + electricianId + "/devices",
            ScriptedResponse::json(status, status == 200 ? R"({"message":"Assigned"})" : R"({"message":"down"})"));
    }
};

// kDevices lists d-2 before d-1, and d-1's status is "Registered" with a capital. d-1 still comes
// first because it is connected, and the capital still counts as registered.
TEST_F(AdminDevicesTest, SplitsTheDevicesByStageConnectedFirst)
{
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    EXPECT_EQ(idsIn(*state, core::DeviceCategory::registered),
              (QStringList{QStringLiteral("d-1"), QStringLiteral("d-2")}));
    EXPECT_EQ(idsIn(*state, core::DeviceCategory::assigned), (QStringList{QStringLiteral("d-3")}));
    EXPECT_EQ(idsIn(*state, core::DeviceCategory::installed),
              (QStringList{QStringLiteral("d-4"), QStringLiteral("d-5")}));

    struct Shown {
        int tab;
        const char* id;
        QString owner;
        QString connection;
    };
    // d-3's user-eli matches the user entry keyed "_id", which is named by "username" as "eli".
    // d-5's 16-character id has no user entry and is cut to its first 12 characters plus "...".
    // Devices without a user_id show "No user".
    const std::vector<Shown> shown{
        {0, "d-1", QStringLiteral("User: No user"), QStringLiteral("Connected")},
        {0, "d-2", QStringLiteral("User: No user"), QStringLiteral("Offline")},
        {1, "d-3", QStringLiteral("User: eli"), QStringLiteral("Connected")},
        {2, "d-4", QStringLiteral("User: Olivia Owner"), QStringLiteral("Connected")},
        {2, "d-5", QStringLiteral("User: abcdefghijkl..."), QStringLiteral("Offline")},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.id);
        showTab(s.tab);
        ASSERT_TRUE(waitFor(card(s.tab, s.id)));
        EXPECT_EQ(textOf(card(s.tab, s.id) + QStringLiteral(".owner")), s.owner);
        EXPECT_EQ(textOf(card(s.tab, s.id) + QStringLiteral(".connection")), s.connection);
        // Every tab shows the total of all six records, d-6 included.
        EXPECT_EQ(textOf(QStringLiteral("adminDevices.page.%1.total.value").arg(s.tab)), QStringLiteral("6"));
        // Only registered devices can be assigned.
        EXPECT_EQ(find(card(s.tab, s.id) + QStringLiteral(".assign")) != nullptr, s.tab == 0);
    }
    // The installed tab's own count is 2, for d-4 and d-5.
    EXPECT_EQ(textOf(QStringLiteral("adminDevices.page.2.stageCount.value")), QStringLiteral("2"));
    // A status of no stage shows nowhere.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_FALSE(find(card(tab, "d-6")));
}

// With the users request failing, d-3's owner user-eli is named by the electrician record that
// carries that user_id. d-4's user-olivia has no electrician record, so the raw id is shown.
TEST_F(AdminDevicesTest, WithoutTheUserListOwnersAreNamedByElectricianRecordsOrIds)
{
    serveUsers(R"({"message":"down"})", 500);
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    // A failed user list does not put the screen into its error state.
    EXPECT_FALSE(state->hasError());
    showTab(1);
    EXPECT_EQ(textOf(card(1, "d-3") + QStringLiteral(".owner")), QStringLiteral("User: Eli Electrician"));
    showTab(2);
    EXPECT_EQ(textOf(card(2, "d-4") + QStringLiteral(".owner")), QStringLiteral("User: user-olivia"));
}

// Three records share the id d-1, and each must still get its own row, in the order the server
// sent them.
TEST_F(AdminDevicesTest, RecordsOfARepeatedIdEachShowTheirOwnCard)
{
    serveDevices(R"({"devices":[
        {"id":"d-1","name":"Hall Switch","registration_status":"registered","is_connected":true},
        {"id":"d-1","name":"Porch Switch","registration_status":"registered"},
        {"id":"d-2","name":"Attic Sensor","registration_status":"registered"},
        {"id":"d-1","name":"Shed Switch","registration_status":"registered"}]})");
    ASSERT_TRUE(openDevices());
    QQuickItem* list = waitFor(QStringLiteral("adminDevices.page.0"));
    ASSERT_TRUE(list);
    // The list view's "count" counts rows. It must reach 4, so no record was merged away by its
    // id.
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == 4; }));
    QStringList shown;
    for (int row = 0; row < 4; ++row) {
        QQuickItem* delegate = nullptr;
        // itemAtIndex is called through the meta-object because the list is a QML item.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
        ASSERT_TRUE(delegate);
        // The search is scoped to each delegate because delegates for the same id share an object
        // name.
        QQuickItem* name = testsupport::findVisible(delegate, delegate->objectName() + QStringLiteral(".name"));
        ASSERT_TRUE(name);
        shown.append(name->property("text").toString());
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Hall Switch"), QStringLiteral("Porch Switch"),
                                  QStringLiteral("Attic Sensor"), QStringLiteral("Shed Switch")}));
}

// One registered device leaves the installed stage empty, yet the page still shows a total of 1
// and a stage count of 0.
TEST_F(AdminDevicesTest, AnEmptyStageStillShowsBothCounts)
{
    serveDevices(R"({"devices":[{"id":"d-1","name":"Hall Switch","registration_status":"registered"}]})");
    ASSERT_TRUE(openDevices());
    showTab(2);
    EXPECT_TRUE(waitFor(QStringLiteral("adminDevices.page.2.empty")));
    EXPECT_EQ(textOf(QStringLiteral("adminDevices.page.2.total.value")), QStringLiteral("1"));
    EXPECT_EQ(textOf(QStringLiteral("adminDevices.page.2.stageCount.value")), QStringLiteral("0"));
}

TEST_F(AdminDevicesTest, NoDevicesAtAllShowsTheEmptyView)
{
    // With no devices at all, the screen-wide empty view replaces the tabbed pages.
    serveDevices(R"({"devices":[]})");
    ASSERT_TRUE(openDevices());
    EXPECT_TRUE(waitFor(QStringLiteral("adminDevices.empty")));
    EXPECT_FALSE(find(QStringLiteral("adminDevices.pages")));
}

TEST_F(AdminDevicesTest, AFailedDeviceOrElectricianListShowsTheErrorViewAndRetryLoadsAgain)
{
    // Each pass fails a different route. Both routes are scripted again before retrying, because
    // the failing one was overwritten.
    for (const char* failing : {"/api/admin/devices", "/api/admin/electricians"}) {
        SCOPED_TRACE(failing);
        server.respond("GET", failing, ScriptedResponse::json(500, R"({"message":"down"})"));
        ASSERT_TRUE(openDevices());
        ASSERT_TRUE(waitFor(QStringLiteral("adminDevices.error")));
        EXPECT_EQ(textOf(QStringLiteral("adminDevices.error.title")), QStringLiteral("Something went wrong"));
        EXPECT_EQ(textOf(QStringLiteral("adminDevices.error.message")),
                  QStringLiteral("An unexpected error occurred. Please try again."));
        serveDevices(kDevices);
        serveElectricians(kElectricians);
        click(QStringLiteral("adminDevices.error.retry"));
        EXPECT_TRUE(waitFor(card(0, "d-1")));
        // Clears the stack so that the next pass opens a new page.
        resetStack();
    }
}

// With zero electricians canAssign() is false, and the assign buttons are still shown but
// disabled.
TEST_F(AdminDevicesTest, WithoutElectriciansNoDeviceCanBeAssigned)
{
    serveElectricians(R"({"electricians":[],"total":0})");
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->canAssign());
    for (const char* id : {"d-1", "d-2"}) {
        QQuickItem* button = waitFor(card(0, id) + QStringLiteral(".assign"));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled());
    }
}

// The sheet's default electrician is e-1, the first in kElectricians, and it has no date or notes,
// so the body carries only device_ids.
TEST_F(AdminDevicesTest, AssigningWithTheSheetsDefaultsSendsOnlyTheDevice)
{
    serveAssignment("e-1", 200);
    ASSERT_TRUE(openDevices());
    openSheetFor("d-2");
    EXPECT_EQ(textOf(kTitle), QStringLiteral("Assign \"Kitchen Sensor\""));
    EXPECT_EQ(textOf(QStringLiteral("assignSheet.date")), QStringLiteral("Expected installation date (optional)"));
    acceptAssignment();

    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/admin/electricians/e-1/devices").size() == 1; }));
    const auto body = nlohmann::json::parse(server.requestsTo("/api/admin/electricians/e-1/devices").at(0).body);
    EXPECT_EQ(body, nlohmann::json::parse(R"({"device_ids":["d-2"]})"));
    // The electrician is named by the user list's entry for its user account.
    ASSERT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Assigned Kitchen Sensor to eli"); }))
        << snackBarText().toStdString();
    // A successful assignment loads the device list again, which makes the second devices request.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/admin/devices").size() == 2; }));
}

TEST_F(AdminDevicesTest, AssigningSendsTheChosenElectricianTrimmedNotesAndDate)
{
    serveAssignment("e-2", 200);
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    openSheetFor("d-1");
    // Opens the electrician menu and picks its second entry, e-2.
    click(QStringLiteral("assignSheet.electrician"));
    click(QStringLiteral("assignSheet.electrician.1"));
    ASSERT_TRUE(waitUntil([&] { return chosenElectrician() == QStringLiteral("e-2"); }));
    // The menu lies over the notes while it closes.
    ASSERT_TRUE(waitUntil([&] { return !find(QStringLiteral("assignSheet.electrician.0")); }));
    click(QStringLiteral("assignSheet.notes.input"));
    // The notes are typed with spaces at both ends, to check that they are sent trimmed.
    for (const char character : std::string("  ring twice  "))
        QTest::keyClick(window.get(), character);

    click(QStringLiteral("assignSheet.date"));
    // One step forward in the picker is next month, and day 15 is picked there. "picked" computes
    // the same date from today.
    click(QStringLiteral("datePicker.next"));
    click(QStringLiteral("datePicker.day.15"));
    click(QStringLiteral("datePicker.ok"));
    const QDate picked = QDate(QDate::currentDate().addMonths(1).year(), QDate::currentDate().addMonths(1).month(), 15);
    // One modal left means the date picker has closed and the sheet is still open.
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 1; }));
    EXPECT_EQ(textOf(QStringLiteral("assignSheet.date")), admin::mediumDateText(picked, QLocale()));
    acceptAssignment();

    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/api/admin/electricians/e-2/devices").size() == 1; }));
    const auto body = nlohmann::json::parse(server.requestsTo("/api/admin/electricians/e-2/devices").at(0).body);
    EXPECT_EQ(body.at("device_ids"), nlohmann::json::parse(R"(["d-1"])"));
    EXPECT_EQ(body.at("assignment_notes"), "ring twice");
    // The date is sent as the ISO 8601 form of the picked day's local midnight converted to UTC.
    EXPECT_EQ(QString::fromStdString(body.at("expected_installation_date").get<std::string>()),
              core::toIso8601(picked.startOfDay().toUTC()));
    // Sam has no user entry: the record's name is used.
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Assigned Hall Switch to Sam Sparks"); }))
        << snackBarText().toStdString();
    // After success no device is marked as assigning and the reload has finished.
    EXPECT_TRUE(waitUntil([&] { return state->assigningDeviceId().isEmpty() && !state->loading(); }));
}

TEST_F(AdminDevicesTest, EachOpeningOfTheSheetStartsAfresh)
{
    ASSERT_TRUE(openDevices());
    openSheetFor("d-1");
    click(QStringLiteral("assignSheet.electrician"));
    click(QStringLiteral("assignSheet.electrician.1"));
    ASSERT_TRUE(waitUntil([&] { return chosenElectrician() == QStringLiteral("e-2"); }));
    // Closing the sheet without accepting discards the choice of e-2.
    messenger->dismissTopModal();
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    openSheetFor("d-1");
    // Reopening starts again from the default, e-1.
    EXPECT_EQ(chosenElectrician(), QStringLiteral("e-1"));
    messenger->dismissTopModal();
    ASSERT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    // The short wait gives any stray request time to arrive before the methods are checked.
    QTest::qWait(100);
    // Closing the sheet any other way assigns nothing.
    for (const auto& request : server.requests())
        EXPECT_EQ(request.method, "GET") << request.path;
}

// A 500 on the POST leads to a snack bar built from the general error message.
TEST_F(AdminDevicesTest, AFailedAssignmentSaysSoAndKeepsTheList)
{
    serveAssignment("e-1", 500);
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    openSheetFor("d-1");
    acceptAssignment();
    ASSERT_TRUE(waitUntil([&] {
        return snackBarText() ==
               QStringLiteral("Failed to assign device: An unexpected error occurred. Please try again.");
    })) << snackBarText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return state->assigningDeviceId().isEmpty(); }));
    // Only the first devices request was made, so a failed assignment does not reload the list.
    EXPECT_EQ(server.requestsTo("/api/admin/devices").size(), 1u);
    // The device is still registered, so its card keeps the assign button.
    EXPECT_TRUE(find(card(0, "d-1") + QStringLiteral(".assign")));
}

TEST_F(AdminDevicesTest, ARunningAssignmentShowsProgressOnItsCard)
{
    // The stalled answer keeps the POST running so that the in-progress state can be observed.
    server.respond("POST", "/api/admin/electricians/e-1/devices", ScriptedResponse::stalled());
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    openSheetFor("d-2");
    acceptAssignment();
    ASSERT_TRUE(waitUntil([&] { return state->assigningDeviceId() == QStringLiteral("d-2"); }));
    // The assigning card shows progress in place of its assign button, while other cards keep
    // theirs.
    EXPECT_TRUE(waitFor(card(0, "d-2") + QStringLiteral(".assigning")));
    EXPECT_FALSE(find(card(0, "d-2") + QStringLiteral(".assign")));
    EXPECT_TRUE(find(card(0, "d-1") + QStringLiteral(".assign")));
}

TEST_F(AdminDevicesTest, TheTabBarAndTheSwipeablePagesFollowEachOther)
{
    admin::AdminDevicesScreenState* state = openDevices();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->currentTab(), 0);
    showTab(2);
    EXPECT_EQ(state->currentTab(), 2);
    QQuickItem* pages = waitFor(QStringLiteral("adminDevices.pages"));
    ASSERT_TRUE(pages);
    EXPECT_TRUE(waitUntil([&] { return pages->property("currentIndex").toInt() == 2; }));
    // Dragging 400 pixels to the right swipes back from page 2 to page 1, and the state's tab
    // follows.
    drag(pages, QPoint(400, 0));
    EXPECT_TRUE(waitUntil([&] { return state->currentTab() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return pages->property("currentIndex").toInt() == 1; }));
}

} // namespace
