// Devices, rooms and units, and the operations that only report success.
#include "api_fixture.h"

#include "core/services/network_error_handler.h"

using namespace core;
using namespace testsupport;
using Json = nlohmann::ordered_json;

namespace {

// An operation whose answer body is not read: its request and its status rules.
struct SimpleOperation {
    // Serves as the test name through the instantiation's name generator, so each name must be
    // unique.
    const char* name;
    std::function<QCoro::Task<>(ApiService&)> call;
    // The method and path are both scripted at the server and compared with the recorded request.
    const char* method;
    const char* path;
    const char* body; // nullptr: no body
    // The text that follows "Exception: " for the 204, 302 and 500 refusals. A 401 gets its own
    // text instead.
    const char* failureText;
};

QStringList twoDevices() { return {qs("d1"), qs("d2")}; }

// An edit that keeps a type the sheet has no segment for and empties the description.
core::Unit editedUnit()
{
    // Only id, name, type and address are set. The update_unit row expects the missing description
    // to be sent as "", and the type "garage" to go out unchanged.
    core::Unit unit;
    unit.id = qs("u1");
    unit.name = qs("Cabin");
    unit.type = qs("garage");
    unit.address = qs("Lake 1");
    return unit;
}

// Each body is compared byte for byte with the recorded request, so key order and spacing matter.
// For example, toggle_gang turns the text "2" into the number gang_index 2 and the path segment
// gang/2. update_device passes its ordered_json through with "name" before "x".
// assign_electrician, given an empty third argument, sends only device_ids.
const SimpleOperation kSimpleOperations[] = {
    {"update_device",
     [](ApiService& a) { return discard(a.updateDevice(qs("d1"), Json::parse(R"({"name":"Lamp","x":[1]})"))); }, "PUT",
     "/api/devices/d1", R"({"name":"Lamp","x":[1]})", "Failed to update device"},
    {"assign_device", [](ApiService& a) { return discard(a.assignDeviceToRoom(qs("d1"), qs("r1"))); }, "PUT",
     "/api/devices/d1", R"({"room_id":"r1"})", "Failed to assign device to room"},
    {"unassign_device", [](ApiService& a) { return discard(a.unassignDeviceFromRoom(qs("d1"))); }, "PUT",
     "/api/devices/d1", R"({"room_id":null})", "Failed to unassign device from room"},
    {"delete_device", [](ApiService& a) { return discard(a.deleteDevice(qs("d1"))); }, "DELETE", "/api/devices/d1",
     nullptr, "Failed to delete device"},
    {"toggle_device", [](ApiService& a) { return discard(a.toggleDevice(qs("d1"), qs("on"))); }, "POST",
     "/api/devices/d1/toggle", R"({"state":"on"})", "Failed to toggle device"},
    {"toggle_gang", [](ApiService& a) { return discard(a.toggleDevice(qs("d1"), qs("off"), qs("2"))); }, "POST",
     "/api/devices/d1/gang/2/toggle", R"({"gang_index":2,"state":"off"})", "Failed to toggle device"},
    {"fan_speed", [](ApiService& a) { return discard(a.setFanSpeed(qs("d1"), 1, 3)); }, "POST",
     "/api/devices/d1/fan/1/speed", R"({"level":3})", "Failed to set fan speed"},
    {"toggle_fan", [](ApiService& a) { return discard(a.toggleFan(qs("d1"), 0, qs("off"))); }, "POST",
     "/api/devices/d1/fan/0/toggle", R"({"state":"off"})", "Failed to toggle fan"},
    {"assign_room", [](ApiService& a) { return discard(a.assignRoomToUnit(qs("r1"), qs("u1"))); }, "PUT",
     "/api/rooms/r1", R"({"unit_id":"u1"})", "Failed to assign room to unit"},
    {"update_unit", [](ApiService& a) { return discard(a.updateUnit(editedUnit())); }, "PUT", "/api/units/u1",
     R"({"name":"Cabin","type":"garage","address":"Lake 1","description":""})", "Failed to update unit"},
    {"delete_unit", [](ApiService& a) { return discard(a.deleteUnit(qs("u1"))); }, "DELETE", "/api/units/u1", nullptr,
     "Failed to delete unit"},
    {"delete_reminder", [](ApiService& a) { return discard(a.deleteReminder(qs("m1"))); }, "DELETE",
     "/api/reminders/m1", nullptr, "Failed to delete reminder"},
    {"delete_automation", [](ApiService& a) { return discard(a.deleteAutomation(qs("a1"))); }, "DELETE",
     "/api/automations/a1", nullptr, "Failed to delete automation"},
    {"soft_register",
     [](ApiService& a) { return discard(a.softRegisterDevice(qs("dev-9"), qs("orvane"), qs("2gang"))); }, "POST",
     "/api/admin/devices/soft-register", R"({"device_id":"dev-9","device_type":"orvane","switch_type":"2gang"})",
     "Failed to register device"},
    {"assign_electrician",
     [](ApiService& a) { return discard(a.assignDevicesToElectrician(qs("e1"), twoDevices(), qs(""))); }, "POST",
     "/api/admin/electricians/e1/devices", R"({"device_ids":["d1","d2"]})", "Failed to assign devices"},
};

class SimpleOperations : public ApiTest, public ::testing::WithParamInterface<SimpleOperation> {};

TEST_P(SimpleOperations, SendTheirRequestAndSucceedOn200And201Only)
{
    const SimpleOperation& op = GetParam();
    signIn();
    // Success: the body of the answer is not read, so an empty one is fine.
    for (const int status : {200, 201}) {
        server.respond(op.method, op.path, ScriptedResponse::empty(status));
        EXPECT_EQ(failureOf(op.call(*api)), nullptr) << status;
    }
    // The first recorded request is checked for method, target, body and bearer token.
    const RecordedRequest request = server.requests().front();
    EXPECT_EQ(request.method, op.method);
    EXPECT_EQ(request.target, op.path);
    EXPECT_EQ(request.body, op.body ? op.body : "");
    EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + kToken);

    // Only 200 and 201 succeed: a 204 fails even though it is a 2xx status, and a 302 is not
    // followed. A 401 gives the same sign-in text for every operation.
    const std::pair<int, std::string> refusals[] = {
        {204, std::string("Exception: ") + op.failureText},
        {302, std::string("Exception: ") + op.failureText},
        {500, std::string("Exception: ") + op.failureText},
        {401, "Exception: Authentication required. Please log in again."},
    };
    for (const auto& [status, text] : refusals) {
        server.respond(op.method, op.path,
                       status == 302 ? ScriptedResponse::redirect(302, "/x") : ScriptedResponse::json(status, "{}"));
        EXPECT_EQ(textOf(failureOf(op.call(*api))), text) << status;
    }

    // With the token removed, the call fails before anything is sent, so the request count stays
    // the same.
    platform.secureStore.clear();
    const std::size_t sent = server.requestCount();
    EXPECT_EQ(textOf(failureOf(op.call(*api))), "Exception: No authentication token found");
    EXPECT_EQ(server.requestCount(), sent);
}

// A request that changes something reaches the server at most once: when the connection
// breaks after it went out, nobody knows whether it was carried out, so it is not sent again.
void expectSentOnceWhenTheConnectionBreaks(TestHttpServer& server, const char* method, const char* path,
                                           QCoro::Task<> call)
{
    // The server takes the request and then resets the connection without answering.
    server.respond(method, path, ScriptedResponse::stalled(ScriptedResponse::Stall::resetUnanswered));
    const auto failure = failureOf(std::move(call));
    EXPECT_TRUE(isKind<SocketFailure>(failure)) << textOf(failure);
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "Network connection failed. Please check your internet connection and try again.");
    // Exactly one request reached the path, so the broken connection caused no retry.
    EXPECT_EQ(server.requestsTo(path).size(), 1u);
}

TEST_P(SimpleOperations, ReachTheServerAtMostOnceWhenTheConnectionBreaksAfterSending)
{
    signIn();
    expectSentOnceWhenTheConnectionBreaks(server, GetParam().method, GetParam().path, GetParam().call(*api));
}

// A change whose answer does not come within the client's limit: the caller gets the
// time-out's text and sentence, and since the request went out its outcome is unknown (the
// screens read the state again); it is not sent a second time.
constexpr std::chrono::milliseconds kShortLimit(300);

void expectATimeOutOfUnknownOutcome(TestHttpServer& server, const char* method, const char* path, QCoro::Task<> call)
{
    // The server never sends headers, so the client's own time limit is what ends the call.
    server.respond(method, path, ScriptedResponse::stalled(ScriptedResponse::Stall::beforeHeaders));
    const auto failure = failureOf(std::move(call));
    ASSERT_TRUE(isKind<TimeoutFailure>(failure)) << textOf(failure);
    // rfind at position 0 checks for a prefix: the 300 ms limit is written as 0:00:00.300000,
    // followed by the rest of the text.
    EXPECT_EQ(textOf(failure).rfind("TimeoutException after 0:00:00.300000: ", 0), 0u) << textOf(failure);
    EXPECT_EQ(NetworkErrorHandler::getUserFriendlyErrorMessage(failure).toStdString(),
              "Request timed out. Please check your internet connection and try again.");
    // The failure is rethrown to reach the exception object that outcomeUnknown inspects.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        EXPECT_TRUE(outcomeUnknown(error));
    }
    EXPECT_EQ(server.requestsTo(path).size(), 1u);
}

TEST_P(SimpleOperations, TimeOutWithTheirOutcomeUnknownAndAreNotSentAgain)
{
    // The client is restarted with the 300 ms limit before signing in, so the limit applies to the
    // call under test.
    startClient(kShortLimit);
    signIn();
    expectATimeOutOfUnknownOutcome(server, GetParam().method, GetParam().path, GetParam().call(*api));
}

// Instantiated from the table, one test per row, named after the row's name.
INSTANTIATE_TEST_SUITE_P(Endpoints, SimpleOperations, ::testing::ValuesIn(kSimpleOperations),
                         [](const ::testing::TestParamInfo<SimpleOperation>& info) {
                             return std::string(info.param.name);
                         });

// The other calls that change something, whatever they answer.
struct Change {
    const char* name;
    std::function<QCoro::Task<>(ApiService&)> call;
    const char* method;
    const char* path;
};

// A fixed UTC time of 22:00 keeps the request independent of the machine's time zone.
core::Reminder nightReminder()
{
    core::Reminder reminder;
    reminder.deviceId = qs("d1");
    reminder.action = qs("off");
    reminder.scheduledTime = QDateTime(QDate(2024, 6, 1), QTime(22, 0), Qt::UTC);
    return reminder;
}

core::Automation dryRule()
{
    core::Automation automation;
    automation.id = qs("a1");
    automation.name = qs("Dry");
    automation.deviceId = qs("d1");
    return automation;
}

// Each row's path is exactly as listed. create_automation posts to /api/automation, while
// update_automation puts to /api/automations/a1.
const Change kChanges[] = {
    {"login", [](ApiService& a) { return discard(a.login(qs("a@b.c"), qs("secret"))); }, "POST", "/api/login"},
    {"register", [](ApiService& a) { return discard(a.registerUser(qs("Ann"), qs("a@b.c"), qs("secret"))); }, "POST",
     "/api/register"},
    {"update_profile", [](ApiService& a) { return discard(a.updateUserProfile(Json::parse(R"({"name":"Ann"})"))); },
     "PUT", "/api/profile"},
    {"create_room", [](ApiService& a) { return discard(a.createRoom(qs("Attic"), qs("storage"), qs("u1"))); }, "POST",
     "/api/rooms"},
    {"room_lights", [](ApiService& a) { return discard(a.controlRoomLights(qs("r1"), qs("on"))); }, "POST",
     "/api/rooms/r1/lights/control"},
    {"create_unit", [](ApiService& a) { return discard(a.createUnit(qs("Cabin"), qs("home"))); }, "POST", "/api/units"},
    {"create_reminder", [](ApiService& a) { return discard(a.createReminder(nightReminder())); }, "POST",
     "/api/reminders"},
    {"create_automation", [](ApiService& a) { return discard(a.createAutomation(dryRule())); }, "POST",
     "/api/automation"},
    {"update_automation", [](ApiService& a) { return discard(a.updateAutomation(dryRule())); }, "PUT",
     "/api/automations/a1"},
};

class Changes : public ApiTest, public ::testing::WithParamInterface<Change> {};

TEST_P(Changes, ReachTheServerAtMostOnceWhenTheConnectionBreaksAfterSending)
{
    signIn();
    expectSentOnceWhenTheConnectionBreaks(server, GetParam().method, GetParam().path, GetParam().call(*api));
}

TEST_P(Changes, TimeOutWithTheirOutcomeUnknownAndAreNotSentAgain)
{
    startClient(kShortLimit);
    signIn();
    expectATimeOutOfUnknownOutcome(server, GetParam().method, GetParam().path, GetParam().call(*api));
}

INSTANTIATE_TEST_SUITE_P(Endpoints, Changes, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Sign-out is awaited with run rather than failureOf. Only the single request to /auth/logout is
// checked.
TEST_F(ApiTest, SignOutReachesTheServerAtMostOnceWhenTheConnectionBreaks)
{
    signIn();
    server.respond("POST", "/auth/logout", ScriptedResponse::stalled(ScriptedResponse::Stall::resetUnanswered));
    run(api->logout());
    EXPECT_EQ(server.requestsTo("/auth/logout").size(), 1u);
}

class Devices : public ApiTest {
protected:
    // Every Devices test starts signed in, so its requests carry the bearer token.
    void SetUp() override
    {
        ApiTest::SetUp();
        signIn();
    }
};

TEST_F(Devices, AGangIndexThatIsNoIntegerFailsUnsent)
{
    // "two" is not an integer. The call fails as a format failure before any request is sent.
    EXPECT_TRUE(isKind<FormatFailure>(failureOf(api->toggleDevice(qs("d1"), qs("on"), qs("two")))));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(Devices, ListsAreAcceptedBareOrWrapped)
{
    // A list is accepted both wrapped in "devices" and as a bare array. A record may name its id
    // with "id" instead of "_id".
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":[{"_id":"d1"},{"id":"d2"}]})"));
    const QList<Device> wrapped = run(api->getDevices());
    ASSERT_EQ(wrapped.size(), 2);
    EXPECT_EQ(wrapped[1].id, qs("d2"));
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"([{"_id":"d3"}])"));
    EXPECT_EQ(run(api->getDevices())[0].id, qs("d3"));

    // A null list, a missing key and a bare string all fail with the same text.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"devices":null})", "Exception: Invalid response format: devices field is not a list"},
        {R"({"items":[]})", "Exception: Invalid response format: devices field is not a list"},
        {R"("devices")", "Exception: Invalid response format: devices field is not a list"},
    };
    for (const auto& [body, text] : refused) {
        server.respond("GET", "/api/devices", ScriptedResponse::json(200, body));
        EXPECT_EQ(textOf(failureOf(api->getDevices())), text) << body;
    }
    // A list element that is not an object fails the whole list with a type failure, instead of
    // being skipped.
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"({"devices":[{"_id":"d1"}, 7]})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getDevices())));
    server.respond("GET", "/api/devices", ScriptedResponse::json(200, R"([{"status":5}])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getDevices()))) << "a record that does not read fails the list";
}

// The records are read while the answer is parsed; the outcome must be that of reading the
// whole answer first: its syntax, then the list, then the records in order.
struct ListAnswer {
    // The answer text, served as a 200 JSON body.
    const char* body;
    const char* ids;             // the devices read, comma-separated; nullptr: the list fails
    const char* failure;         // the failure's text
    const char* names = nullptr; // the devices' names, comma-separated, when they matter
};

// When "devices" appears more than once, the last one decides, as with a whole-answer parse. For
// example, 7 followed by a list reads d2. A record fault in an earlier, replaced list is ignored,
// but a final null fails. Character positions count from 1: in `{"devices":[{"name":7}]} x`, the x
// is the 26th character.
const ListAnswer kListAnswers[] = {
    {R"([])", "", nullptr},
    {R"({"devices":[]})", "", nullptr},
    {R"({"rooms":[{"_id":"r1"}],"devices":[{"_id":"d1","status":{"gangs":[{"name":"A"}]}}],"more":[[{"_id":"x"}]]})",
     "d1", nullptr},
    {R"({"devices":7,"devices":[{"_id":"d2"}]})", "d2", nullptr},
    {R"({"devices":[{"_id":"d1"}],"devices":[{"_id":"d2"},{"_id":"d3"}]})", "d2,d3", nullptr},
    {R"({"devices":[{"status":5}],"devices":[{"_id":"d2"}]})", "d2", nullptr},
    {R"({"devices":[{"_id":"d1"}],"devices":null})", nullptr,
     "Exception: Invalid response format: devices field is not a list"},
    {R"({"devices":{"_id":"d1"}})", nullptr, "Exception: Invalid response format: devices field is not a list"},
    {R"({"list":[{"_id":"d1"}]})", nullptr, "Exception: Invalid response format: devices field is not a list"},
    {R"(null)", nullptr, "Exception: Invalid response format: devices field is not a list"},
    {R"([{"_id":"d1"},[{"_id":"d2"}]])", nullptr,
     "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"({"devices":[null]})", nullptr, "type 'Null' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"([{"name":7},{"status":5}])", nullptr, "type 'int' is not a subtype of type 'String' of 'name'"},
    {R"([{"name":7},{"_id":"d2","status":{"gangs":[{"name":"A"}]}}])", nullptr,
     "type 'int' is not a subtype of type 'String' of 'name'"},
    {R"([{"status":5},{"name":7}])", nullptr, "type 'int' is not a subtype of type 'String' of 'status'"},
    // A fault of the text wins over a record that does not read before it.
    {R"([{"name":7},{"_id":"d2"})", nullptr, "FormatException: Unexpected end of input (at character 25)"},
    {R"({"devices":[{"name":7}],"devices":[{"_id":"d2"}],})", nullptr,
     "FormatException: Unexpected character (at character 50)"},
    {R"({"devices":[{"name":7}]} x)", nullptr, "FormatException: Unexpected character (at character 26)"},
    // Half of a UTF-16 pair reads as U+FFFD in place, as ill-formed UTF-8 does; a whole pair
    // and an escaped backslash before "u" stay as they are.
    {R"([{"_id":"d1","name":"A\ud800B"},{"_id":"d2","name":"Fan"}])", "d1,d2", nullptr, "A\uFFFDB,Fan"},
    {R"([{"_id":"d1","name":"\udc00"},{"_id":"d2","name":"Lamp \uD83D"}])", "d1,d2", nullptr, "\uFFFD,Lamp \uFFFD"},
    {R"({"devices":[{"_id":"d1","name":"\ud83d\ud83d\ude00\ude00"}]})", "d1", nullptr, "\uFFFD\U0001F600\uFFFD"},
    {R"([{"_id":"d1","name":"\\ud800 \u00e9"}])", "d1", nullptr, "\\ud800 \u00e9"},
    {R"([{"_id":"d1","name":"\ud800"},{"name":7}])", nullptr, "type 'int' is not a subtype of type 'String' of 'name'"},
    {R"([{"_id":"d1","name":"\ud800"} x])", nullptr, "FormatException: Unexpected character (at character 31)"},
};

// Shared by the device, room and unit tables, which differ only in path, record type and which
// call reads the answer.
class ListAnswers : public Devices, public ::testing::WithParamInterface<ListAnswer> {
protected:
    // The records that read gives for the answer at path, or its failure, as the table says.
    template <typename Record>
    void expectReadAsTheWholeAnswerWould(const char* path, const std::function<QCoro::Task<QList<Record>>()>& read)
    {
        const ListAnswer& answer = GetParam();
        server.respond("GET", path, ScriptedResponse::json(200, answer.body));
        // A null ids field means the list must fail, so only the failure's text is compared.
        if (!answer.ids) {
            EXPECT_EQ(textOf(failureOf(read())), answer.failure);
            return;
        }
        QStringList ids;
        QStringList names;
        for (const Record& record : run(read())) {
            ids.append(record.id);
            names.append(record.name);
        }
        // An empty list joins to "", which matches rows whose ids are "".
        EXPECT_EQ(ids.join(u','), qs(answer.ids));
        // Names are compared only when the row gives them, as in the UTF-16 rows.
        if (answer.names) {
            EXPECT_EQ(names.join(u','), qs(answer.names));
        }
    }
};

class DeviceListAnswers : public ListAnswers {};

TEST_P(DeviceListAnswers, ReadAsTheWholeAnswerWould)
{
    expectReadAsTheWholeAnswerWould<Device>("/api/devices", [this] { return api->getDevices(); });
}

// No name generator is given, so the cases are named by their index in the table.
INSTANTIATE_TEST_SUITE_P(Answers, DeviceListAnswers, ::testing::ValuesIn(kListAnswers));

// Rooms come only inside an object; its "rooms" may be absent or null. Every element is checked
// to be an object before any room is read.
const ListAnswer kRoomListAnswers[] = {
    {R"({"rooms":[]})", "", nullptr},
    {R"({})", "", nullptr},
    {R"({"rooms":null})", "", nullptr},
    {R"({"devices":[{"_id":"d1"}],"rooms":[{"_id":"r1","device_ids":["d1"],"more":{"rooms":[{"_id":"x"}]}},{"id":"r2"}],"more":[[{"_id":"x"}]]})",
     "r1,r2", nullptr},
    {R"({"rooms":7,"rooms":[{"_id":"r2"}]})", "r2", nullptr},
    {R"({"rooms":[{"name":7}],"rooms":[{"_id":"r2"},{"_id":"r3"}]})", "r2,r3", nullptr},
    {R"({"rooms":[{"_id":"r1"}],"rooms":null})", "", nullptr},
    {R"({"rooms":[{"_id":"r1"}],"rooms":{}})", nullptr,
     "type 'Map' is not a subtype of type 'List<dynamic>' of 'rooms'"},
    {R"({"rooms":"r1"})", nullptr, "type 'String' is not a subtype of type 'List<dynamic>' of 'rooms'"},
    {R"([])", nullptr, "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"([{"_id":"r1"}])", nullptr, "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"("rooms")", nullptr, "type 'String' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"(null)", nullptr, "type 'Null' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"({"rooms":[{"_id":"r1"},7]})", nullptr, "type 'int' is not a subtype of type 'Map<String, dynamic>' of 'rooms'"},
    {R"({"rooms":[{"name":7},[{"_id":"r2"}]]})", nullptr,
     "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'rooms'"},
    {R"({"rooms":[{"_id":"r1"},{"name":7},{"device_ids":[1]}]})", nullptr,
     "type 'int' is not a subtype of type 'String' of 'name'"},
    {R"({"rooms":[{"device_ids":"d1"}]})", nullptr,
     "type 'String' is not a subtype of type 'List<dynamic>' of 'device_ids'"},
    {R"({"rooms":[{"name":7}],"rooms":[{"_id":"r2"}])", nullptr,
     "FormatException: Unexpected end of input (at character 45)"},
    {R"({"rooms":[7]} x)", nullptr, "FormatException: Unexpected character (at character 15)"},
    {R"({"rooms":[{"_id":"r1","name":"A\ud800B"},{"_id":"r2","name":"Hall \ud83d\ude00"}]})", "r1,r2", nullptr,
     "A\uFFFDB,Hall \U0001F600"},
};

// For rooms, the last "rooms" key decides, and a final null means no rooms. Every element is
// checked to be an object before any room is read: in [{"name":7},[...]] the List fault is
// reported, not the name fault. A non-object element is reported against 'rooms', while a
// non-object answer is reported against 'record'.
class RoomListAnswers : public ListAnswers {};

TEST_P(RoomListAnswers, ReadAsTheWholeAnswerWould)
{
    expectReadAsTheWholeAnswerWould<Room>("/api/rooms", [this] { return api->getRooms(); });
}

INSTANTIATE_TEST_SUITE_P(Answers, RoomListAnswers, ::testing::ValuesIn(kRoomListAnswers));

// Units come bare or under "units"; any other answer is no units. Each element is checked as it
// is read.
const ListAnswer kUnitListAnswers[] = {
    {R"([])", "", nullptr},
    {R"({"units":[]})", "", nullptr},
    {R"([{"_id":"u1","units":[{"_id":"x"}]},{"id":"u2","name":"Flat"}])", "u1,u2", nullptr, "Unknown Unit,Flat"},
    {R"({"total":2,"units":[{"_id":"u1"}],"more":{"units":[{"_id":"x"}]}})", "u1", nullptr},
    {R"({"units":null})", "", nullptr},
    {R"({"data":{"units":[{"_id":"x"}]}})", "", nullptr},
    {R"("units")", "", nullptr},
    {R"(null)", "", nullptr},
    {R"(7)", "", nullptr},
    {R"({"units":false,"units":[{"_id":"u2"}]})", "u2", nullptr},
    {R"({"units":[{"_id":"u1"}],"units":null})", "", nullptr},
    {R"({"units":[{"name":7}],"units":[{"_id":"u2"}]})", "u2", nullptr},
    {R"({"units":[{"_id":"u1"}],"units":"u2"})", nullptr,
     "type 'String' is not a subtype of type 'List<dynamic>' of 'units'"},
    {R"({"units":{"_id":"u1"}})", nullptr, "type 'Map' is not a subtype of type 'List<dynamic>' of 'units'"},
    {R"({"units":5})", nullptr, "type 'int' is not a subtype of type 'List<dynamic>' of 'units'"},
    {R"([{"_id":"u1"},null])", nullptr, "type 'Null' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"([{"name":7},[{"_id":"u2"}]])", nullptr, "type 'int' is not a subtype of type 'String' of 'name'"},
    {R"({"units":[[1],{"name":7}]})", nullptr,
     "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'record'"},
    {R"([{"is_default":"yes"}])", nullptr, "type 'String' is not a subtype of type 'bool' of 'is_default'"},
    {R"([{"name":7},{"_id":"u2"})", nullptr, "FormatException: Unexpected end of input (at character 25)"},
    {R"("units" x)", nullptr, "FormatException: Unexpected character (at character 9)"},
    {R"([{"_id":"u1","name":"\udc00 Cabin"}])", "u1", nullptr, "\uFFFD Cabin"},
};

// For units, an answer that is neither a list nor an object, such as "units", null or 7, reads as
// no units. Under the "units" key, null reads as no units, but a string, object or number fails.
// Elements are checked in order, so [{"name":7},[...]] reports the name fault first. A unit
// without a name reads as "Unknown Unit".
class UnitListAnswers : public ListAnswers {};

TEST_P(UnitListAnswers, ReadAsTheWholeAnswerWould)
{
    expectReadAsTheWholeAnswerWould<Unit>("/api/units", [this] { return api->getUnits(); });
}

INSTANTIATE_TEST_SUITE_P(Answers, UnitListAnswers, ::testing::ValuesIn(kUnitListAnswers));

TEST_F(Devices, ADeviceListForAUnitHoldsOnlyTheDevicesOfItsRooms)
{
    server.respond("GET", "/api/devices",
                   ScriptedResponse::json(200, R"([{"_id":"d1","room_id":"r1"},{"_id":"d2","room_id":"r3"},)"
                                               R"({"_id":"d3"},{"_id":"d4","room_id":"r2"}])"));
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"({"units":[{"_id":"u1"}]})"));
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[{"_id":"r1"},{"_id":"r2"}]})"));

    QStringList ids;
    for (const Device& device : run(api->getDevices(qs("u1"))))
        ids.append(device.id);
    // The devices keep their order from the device answer.
    EXPECT_EQ(ids, (QStringList{"d1", "d4"}));
    // The rooms request carries unit_id=u1 as its only query item.
    EXPECT_EQ(server.requestsTo("/api/rooms").at(0).queryItems(),
              (std::map<std::string, std::string>{{"unit_id", "u1"}}));

    const std::size_t sent = server.requestCount();
    // An empty unit id sends only the device request and returns all four devices.
    EXPECT_EQ(run(api->getDevices(qs(""))).size(), 4) << "an empty unit id lists every device";
    EXPECT_EQ(server.requestCount(), sent + 1);

    server.respond("GET", "/api/rooms", ScriptedResponse::json(500, "{}"));
    EXPECT_EQ(textOf(failureOf(api->getDevices(qs("u1")))), "Exception: Failed to fetch rooms");
}

TEST_F(Devices, RoomsAskForAUnitOnlyWhenItIsListedOrTheUnitsCannotBeRead)
{
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":[{"_id":"r1","name":"Hall"}]})"));
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"([{"_id":"u1"}])"));
    // "elsewhere" is not among the listed units (u1 only), so rooms are asked for without a query.
    EXPECT_EQ(run(api->getRooms(qs("elsewhere")))[0].name, qs("Hall"));
    EXPECT_FALSE(server.requestsTo("/api/rooms").back().hasQuery);

    // When the units cannot be read, the given unit is sent as unit_id anyway.
    server.respond("GET", "/api/units", ScriptedResponse::json(500, "{}"));
    run(api->getRooms(qs("u2")));
    EXPECT_EQ(server.requestsTo("/api/rooms").back().query, "unit_id=u2");

    const std::size_t unitCalls = server.requestsTo("/api/units").size();
    run(api->getRooms());
    EXPECT_EQ(server.requestsTo("/api/units").size(), unitCalls) << "no unit, no unit lookup";
}

TEST_F(Devices, RoomsComeOnlyWrapped)
{
    // Rooms must be wrapped. A null or absent "rooms" reads as no rooms, while a bare array is a
    // type failure.
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({"rooms":null})"));
    EXPECT_TRUE(run(api->getRooms()).isEmpty());
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"({})"));
    EXPECT_TRUE(run(api->getRooms()).isEmpty());
    server.respond("GET", "/api/rooms", ScriptedResponse::json(200, R"([])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getRooms())));
}

TEST_F(Devices, RecordsOfAListShareTheTextsTheyRepeat)
{
    server.respond(
        "GET", "/api/rooms",
        ScriptedResponse::json(200, R"({"rooms":[{"_id":"r1","user_id":"o1","unit_id":"u1"},)"
                                    R"({"_id":"r2","user_id":"o1","unit_id":"u1"},)"
                                    R"({"_id":"r3","user_id":"o2","unitId":"u2"},{"_id":"r4","user_id":"o2"}]})"));
    const QList<Room> rooms = run(api->getRooms());
    ASSERT_EQ(rooms.size(), 4);
    EXPECT_EQ(rooms[1].userId, qs("o1"));
    EXPECT_EQ(rooms[1].unitId, qs("u1"));
    // Equal constData pointers mean both rooms hold the same shared string data, not merely equal
    // texts.
    EXPECT_EQ(rooms[1].userId.constData(), rooms[0].userId.constData());
    EXPECT_EQ(rooms[1].unitId->constData(), rooms[0].unitId->constData());
    EXPECT_EQ(rooms[2].userId, qs("o2"));
    // r3 gives its unit under "unitId" instead of "unit_id", and it still reads. r4 names no unit,
    // so its unitId is empty.
    EXPECT_EQ(rooms[2].unitId, qs("u2"));
    EXPECT_EQ(rooms[3].userId.constData(), rooms[2].userId.constData());
    EXPECT_EQ(rooms[3].unitId, std::nullopt);

    server.respond("GET", "/api/units",
                   ScriptedResponse::json(200, R"([{"_id":"u1","user_id":"o1","type":"home"},)"
                                               R"({"_id":"u2","user_id":"o1","type":"home"},{"_id":"u3"}])"));
    const QList<Unit> units = run(api->getUnits());
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units[1].userId.constData(), units[0].userId.constData());
    EXPECT_EQ(units[1].type.constData(), units[0].type.constData());
    // A unit with no user_id or type reads as "" and "other".
    EXPECT_EQ(units[2].userId, qs(""));
    EXPECT_EQ(units[2].type, qs("other"));
}

TEST_F(Devices, CreateRoomSendsTheUnitOnlyWhenGiven)
{
    server.respond("POST", "/api/rooms",
                   ScriptedResponse::json(201, R"({"room":{"_id":"r9","name":"Attic","unit_id":"u1"}})"));
    const Room room = run(api->createRoom(qs("Attic"), qs("storage"), qs("u1")));
    EXPECT_EQ(room.id, qs("r9"));
    // The unit_id key is added only when the unit id is not empty.
    EXPECT_EQ(server.requests().back().body, R"({"name":"Attic","type":"storage","unit_id":"u1"})");
    run(api->createRoom(qs("Attic"), qs("storage"), qs("")));
    EXPECT_EQ(server.requests().back().body, R"({"name":"Attic","type":"storage"})");

    // The created room must come under "room". A bare object is a type failure, even with status
    // 200.
    server.respond("POST", "/api/rooms", ScriptedResponse::json(200, R"({"id":"r9"})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->createRoom(qs("A"), qs("t"), qs("")))));
    server.respond("POST", "/api/rooms", ScriptedResponse::json(400, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->createRoom(qs("A"), qs("t"), qs("")))), "Exception: Failed to create room");
}

TEST_F(Devices, RoomLightsTakeOnlyOnOrOff)
{
    // The action is matched case-sensitively, so "ON" is refused before any request is sent.
    EXPECT_EQ(textOf(failureOf(api->controlRoomLights(qs("r1"), qs("ON")))),
              "Exception: Action must be \"on\" or \"off\"");
    EXPECT_EQ(server.requestCount(), 0u);

    server.respond("POST", "/api/rooms/r1/lights/control", ScriptedResponse::json(200, R"({"switched":3})"));
    // The answer object is returned to the caller, so "switched" can be read from it. A bare array
    // is a type failure.
    EXPECT_EQ(run(api->controlRoomLights(qs("r1"), qs("off")))["switched"], 3);
    EXPECT_EQ(onlyRequest().body, R"({"action":"off"})");
    server.respond("POST", "/api/rooms/r1/lights/control", ScriptedResponse::json(200, R"([])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->controlRoomLights(qs("r1"), qs("on")))));
    server.respond("POST", "/api/rooms/r1/lights/control", ScriptedResponse::json(404, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->controlRoomLights(qs("r1"), qs("on")))),
              "Exception: Failed to control room lights");
}

TEST_F(Devices, UnitListsAreTolerant)
{
    // Each entry pairs an answer with the number of units it must read as.
    const std::pair<const char*, qsizetype> answers[] = {
        {R"({"units":[{"_id":"u1"},{"_id":"u2"}]})", 2},
        {R"([{"_id":"u1"}])", 1},
        {R"({"units":null})", 0},
        {R"({"total":3})", 0},
        {R"("units")", 0},
    };
    for (const auto& [body, count] : answers) {
        server.respond("GET", "/api/units", ScriptedResponse::json(200, body));
        EXPECT_EQ(run(api->getUnits()).size(), count) << body;
    }
    // A "units" value that is an object, not a list, fails instead of reading as empty.
    server.respond("GET", "/api/units", ScriptedResponse::json(200, R"({"units":{"_id":"u1"}})"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->getUnits())));
}

struct CustomAnswer {
    int status;
    const char* body;
    // The full failure text expected; nullptr means a format failure is expected instead.
    const char* text; // nullptr: a format failure
};

TEST_F(Devices, UnitRefusalsUseTheAnswersMessageOrTheirOwnText)
{
    // For 403 and 404, a string "message" is used as the text. A missing or null message gives the
    // call's own text. A message of any other type, or a non-object answer, gives "Request
    // failed:" with the status. A 500 ignores the message entirely.
    const CustomAnswer listing[] = {
        {403, R"({"message":"Owners only, please"})", "Exception: Owners only, please"},
        {403, R"({})", "Exception: Only owners can view units"},
        {404, R"({"message":null})", "Exception: User not found"},
        {403, R"({"message":5})", "Exception: Request failed: 403"},
        {404, R"([])", "Exception: Request failed: 404"},
        {404, "not json", nullptr},
        {500, R"({"message":"ignored"})", "Exception: Failed to get units"},
    };
    for (const CustomAnswer& c : listing) {
        server.respond("GET", "/api/units", ScriptedResponse::json(c.status, c.body));
        const auto failure = failureOf(api->getUnits());
        if (c.text)
            EXPECT_EQ(textOf(failure), c.text) << c.body;
        else
            EXPECT_TRUE(isKind<FormatFailure>(failure));
    }
    // Deleting uses its own texts for 403 and 404, and a string message still takes their place.
    const CustomAnswer deleting[] = {
        {403, R"({})", "Exception: Only owners can delete units"},
        {404, R"({})", "Exception: Unit not found"},
        {404, R"({"message":"Connection lost upstream"})", "Exception: Connection lost upstream"},
    };
    for (const CustomAnswer& c : deleting) {
        server.respond("DELETE", "/api/units/u1", ScriptedResponse::json(c.status, c.body));
        EXPECT_EQ(textOf(failureOf(api->deleteUnit(qs("u1")))), c.text);
    }
}

TEST_F(Devices, CreateUnitHasItsOwnStatusRules)
{
    server.respond("POST", "/api/units", ScriptedResponse::json(201, R"({"unit":{"_id":"u5","name":"Cabin"}})"));
    // A null description is left out, while the given address is sent.
    EXPECT_EQ(run(api->createUnit(qs("Cabin"), qs("home"), qs("Lake 1"), qs(""))).id, qs("u5"));
    const RecordedRequest request = onlyRequest();
    EXPECT_EQ(request.body, R"({"name":"Cabin","type":"home","address":"Lake 1"})");
    EXPECT_EQ(request.header("Authorization"), std::string("Bearer ") + kToken);
    // The request also carries Access-Control-Allow-Origin: *.
    EXPECT_EQ(request.header("Access-Control-Allow-Origin"), "*");

    // The created unit is also accepted unwrapped, straight from the answer object.
    server.respond("POST", "/api/units", ScriptedResponse::json(201, R"({"_id":"u6","name":"Flat"})"));
    EXPECT_EQ(run(api->createUnit(qs("Flat"), qs("airbnb"), std::nullopt, qs("Top floor"))).name, qs("Flat"));
    EXPECT_EQ(server.requests().back().body, R"({"name":"Flat","type":"airbnb","description":"Top floor"})");

    // Only 201 succeeds here. A 200 fails with a text holding both the status and the raw body.
    server.respond("POST", "/api/units", ScriptedResponse::json(200, R"({"unit":{}})"));
    EXPECT_EQ(textOf(failureOf(api->createUnit(qs("A"), qs("home")))),
              R"(Exception: Failed to create unit: 200 - {"unit":{}})");
    server.respond("POST", "/api/units", ScriptedResponse::json(401, R"({})"));
    EXPECT_EQ(textOf(failureOf(api->createUnit(qs("A"), qs("home")))),
              "Exception: Authentication required. Please log in again.");
    server.respond("POST", "/api/units", ScriptedResponse::json(201, R"([1])"));
    EXPECT_TRUE(isKind<TypeFailure>(failureOf(api->createUnit(qs("A"), qs("home")))));

    // Without a token, createUnit also fails before sending anything.
    platform.secureStore.clear();
    const std::size_t sent = server.requestCount();
    EXPECT_EQ(textOf(failureOf(api->createUnit(qs("A"), qs("home")))), "Exception: No authentication token found");
    EXPECT_EQ(server.requestCount(), sent);
}

TEST_F(Devices, IdsStayOneSegmentOfThePath)
{
    signIn();
    // Each id is percent-encoded as one path segment: "/" becomes %2F, "?" %3F, "#" %23 and "%"
    // %25. So the "%2F" inside the id becomes %252F.
    server.respond("POST", "/api/devices/a%2Fb%3Fc%23%252F/fan/1/toggle", ScriptedResponse::json(200, "{}"));
    EXPECT_TRUE(run(api->toggleFan(qs("a/b?c#%2F"), 1, qs("on"))));
    EXPECT_EQ(onlyRequest().target, "/api/devices/a%2Fb%3Fc%23%252F/fan/1/toggle");

    // The dots of "../admin" are left as they are, but the slash is encoded, so the id cannot
    // climb out of /api/units/.
    server.respond("DELETE", "/api/units/..%2Fadmin", ScriptedResponse::json(200, "{}"));
    EXPECT_TRUE(run(api->deleteUnit(qs("../admin"))));
    EXPECT_EQ(server.requests().back().target, "/api/units/..%2Fadmin");
}

} // namespace
