// A page that the user leaves while its save or export is under way: every request of that
// work still goes out, and what it leaves outside the page (the clipboard) is still written;
// only the page's own steps (messages, closing) are dropped.
#include "screen_fixture.h"

#include "core/models/device.h"
#include "core/models/unit.h"
#include "features/devices/device_edit_page_state.h"
#include "features/units/unit_values.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

using testsupport::AnswerGate;
using testsupport::ScriptedResponse;
using Json = nlohmann::ordered_json;

const char* kCsv = "date,gang_index,gang_name,hours\n2024-05-01,0,Light,1.5\n";

class LeavingTest;

struct LeavingCase {
    const char* name;
    // The request whose answer is held until the page has gone.
    const char* heldMethod;
    const char* heldPath;
    // Shows the page, starts its work; the name of its app bar, empty when it failed.
    std::function<QString(LeavingTest&)> start;
    // Everything the work had to do, once it is done.
    std::function<bool(LeavingTest&)> done;
};

void PrintTo(const LeavingCase& value, std::ostream* out) { *out << value.name; }

class LeavingTest : public testsupport::ScreenTest, public ::testing::WithParamInterface<LeavingCase> {
public:
    // For the table's steps.
    using ScreenTest::click;
    using ScreenTest::server;
    using ScreenTest::showPage;
    using ScreenTest::waitFor;
    using ScreenTest::waitUntil;
    // The page that is left; it goes away with its state.
    QPointer<QQuickItem> page;
};

QString startDeviceEdit(LeavingTest& test)
{
    test.server.respond(
        "GET", "/api/rooms",
        ScriptedResponse::json(200, R"({"rooms":[{"id":"r1","name":"Hall"},{"id":"r2","name":"Kitchen"}]})"));
    core::Device device =
        core::Device::fromJson(Json::parse(R"({"id":"sw","name":"Lamp","type":"light","room_id":"r1"})"));
    QQuickItem* page = test.page = test.showPage(QStringLiteral("qrc:/Draviks/Devices/DeviceEditPage.qml"),
                                                 {{QStringLiteral("device"), QVariant::fromValue(device)}});
    auto* state = page ? page->findChild<devices::DeviceEditPageState*>() : nullptr;
    if (!state || !test.waitUntil([&] { return state->roomOptions().size() == 3; }))
        return {};
    state->setProperty("name", QStringLiteral("Desk Lamp"));
    state->chooseRoom(QStringLiteral("r2"));
    test.click(QStringLiteral("deviceEdit.save"));
    return QStringLiteral("deviceEdit.bar");
}

bool deviceEditDone(LeavingTest& test)
{
    const auto sent = test.server.requestsTo("/api/devices/sw");
    return sent.size() == 2 && Json::parse(sent[0].body) == Json::parse(R"({"name":"Desk Lamp"})") &&
           Json::parse(sent[1].body) == Json::parse(R"({"room_id":"r2"})");
}

QString startRoomAssignment(LeavingTest& test)
{
    test.server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[
        {"id":"r1","name":"Kitchen"},{"id":"r2","name":"Loft"},{"id":"r3","name":"Porch"}]})"));
    for (const char* room : {"/api/rooms/r2", "/api/rooms/r3"})
        test.server.respond("PUT", room, ScriptedResponse::json(200, "{}"));
    core::Unit unit;
    unit.id = QStringLiteral("u7");
    unit.name = QStringLiteral("Beach House");
    QQuickItem* page = test.page = test.showPage(QStringLiteral("qrc:/Draviks/Units/UnitRoomAssignmentPage.qml"),
                                                 {{QStringLiteral("unit"), units::unitToVariant(unit)}});
    if (!page || !test.waitFor(QStringLiteral("roomAssignment.room.2.check")))
        return {};
    for (int room = 0; room < 3; ++room)
        test.click(QStringLiteral("roomAssignment.room.%1.check").arg(room));
    test.click(QStringLiteral("roomAssignment.save"));
    return QStringLiteral("roomAssignment.bar");
}

bool roomAssignmentDone(LeavingTest& test)
{
    for (const char* room : {"/api/rooms/r1", "/api/rooms/r2", "/api/rooms/r3"}) {
        const auto sent = test.server.requestsTo(room);
        if (sent.size() != 1 || Json::parse(sent[0].body) != Json::parse(R"({"unit_id":"u7"})"))
            return false;
    }
    return true;
}

QString startCsvExport(LeavingTest& test)
{
    test.server.respond("GET", "/api/devices/sw/consumption",
                        ScriptedResponse::json(200, R"({"start_date":"2024-05-01","end_date":"2024-05-07"})"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    core::Device device;
    device.id = QStringLiteral("sw");
    device.name = QStringLiteral("Living Switch");
    device.type = QStringLiteral("orvane");
    QQuickItem* page = test.page = test.showPage(QStringLiteral("qrc:/Draviks/Devices/OrvaneConsumptionPage.qml"),
                                                 {{QStringLiteral("device"), QVariant::fromValue(device)}});
    if (!page || !test.waitFor(QStringLiteral("consumption.copyCsv")))
        return {};
    test.click(QStringLiteral("consumption.copyCsv"));
    return QStringLiteral("consumption.bar");
}

bool csvExportDone(LeavingTest&) { return QGuiApplication::clipboard()->text() == QString::fromLatin1(kCsv); }

TEST_P(LeavingTest, TheWorkGoesOutInFullAndThePageStaysQuiet)
{
    const LeavingCase& row = GetParam();
    signIn(2);
    AnswerGate gate;
    server.respond(row.heldMethod, row.heldPath,
                   gate.hold(std::string(row.heldMethod) == "GET" ? ScriptedResponse::text(200, kCsv, "text/csv")
                                                                  : ScriptedResponse::json(200, "{}")));
    resetStack(); // a page below, so that the page has its back arrow
    const QString bar = row.start(*this);
    ASSERT_FALSE(bar.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return gate.waiting() == 1; }));

    // The system's back; the app bar's own arrow is not shown for a page pushed this way.
    navigator->pop();
    ASSERT_TRUE(waitUntil([&] { return !page; })) << "the page was not released";
    gate.release();

    EXPECT_TRUE(waitUntil([&] { return row.done(*this); }));
    QTest::qWait(100);
    EXPECT_TRUE(row.done(*this)) << "nothing more is sent";
    EXPECT_TRUE(snackBarText().isEmpty());
    EXPECT_EQ(navigator->depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LeavingTest,
    ::testing::Values(LeavingCase{"deviceEdit", "PUT", "/api/devices/sw", startDeviceEdit, deviceEditDone},
                      LeavingCase{"roomAssignment", "PUT", "/api/rooms/r1", startRoomAssignment, roomAssignmentDone},
                      LeavingCase{"csvExport", "GET", "/api/devices/sw/consumption/export", startCsvExport,
                                  csvExportDone}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
