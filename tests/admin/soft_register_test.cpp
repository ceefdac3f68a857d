/*
 * Covers the soft-registration page against a simulated Bluetooth LE device and the test HTTP
 * server. It checks which advertised devices the scan lists, when the scan ends, and what the page
 * does without an adapter. It checks how the identifier read back from the device becomes the
 * registered id and how each failure along connect, discovery, write, read and request is shown.
 * It also checks what closing the page at each stage does. Tests open the page with the fixture
 * and pick a line, then drive the page through object names while checking the device's recorded
 * scans, connections and writes and the requests that reached the server.
 */
#include "soft_register_fixture.h"

#include "await_task.h"

#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QElapsedTimer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace {

using admintest::SoftRegisterTest;
using namespace std::chrono_literals;
namespace uuids = testsupport::uuids;

// Parses a recorded request body as JSON, so tests compare the whole body rather than its text.
nlohmann::json bodyOf(const testsupport::RecordedRequest& request) { return nlohmann::json::parse(request.body); }

// The remote identifiers the page lists, in order.
QStringList listedIds(const admin::DeviceSoftRegisterPageState& state)
{
    QStringList ids;
    // Reads the page's device model directly rather than its drawn rows.
    for (const platform::BleDevice& device : state.devices()->devices())
        ids.append(device.remoteId);
    return ids;
}

TEST_F(SoftRegisterTest, ListsEachDeviceOfTheLineOnceByNameOrByService)
{
    // Reports repeat every 10 ms, so duplicates arrive many times within the shortened window.
    device.repeatReportsEvery = 10ms;
    // Matching is by name or by service, and both are case-insensitive. The capitalized line name
    // and the uppercased service are listed. The other line's names and the device with only the
    // generic-access service are not.
    device.neighbours = {
        {QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("Hall Sensor"), {uuids::kService}, -60, 5ms},
        {QStringLiteral("AA:BB:CC:DD:EE:03"), QStringLiteral("NIMBREL Porch"), {}, -70, 10ms},
        {QStringLiteral("AA:BB:CC:DD:EE:04"), QStringLiteral("Orvane Switch"), {}, -50, 0ms},
        {QStringLiteral("AA:BB:CC:DD:EE:05"),
         QStringLiteral("Quilvo Purifier"),
         {uuids::kService.toUpper()},
         -65,
         15ms},
        {QStringLiteral("AA:BB:CC:DD:EE:06"), QString(), {uuids::kGenericAccess}, -80, 0ms},
    };
    admin::DeviceSoftRegisterPageState* state = openAndPick();
    ASSERT_TRUE(state);
    EXPECT_EQ(textOf(QStringLiteral("softRegister.scanning.text")),
              QStringLiteral("Searching for Nimbrel devices\u2026"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices")));

    // Reported again and again, each device is listed once, in the order first found.
    QTest::qWait(60);
    // The neighbours follow the simulated device in the order of their delays: 5, 10 and 15 ms.
    EXPECT_EQ(listedIds(*state),
              (QStringList{testsupport::SimulatedDevice::kRemoteId, QStringLiteral("AA:BB:CC:DD:EE:02"),
                           QStringLiteral("AA:BB:CC:DD:EE:03"), QStringLiteral("AA:BB:CC:DD:EE:05")}));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.devices.heading")), QStringLiteral("Found 4 devices"));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.0.name")), QStringLiteral("Nimbrel Kitchen"));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.2.name")), QStringLiteral("NIMBREL Porch"));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.1.id")), QStringLiteral("ID: AA:BB:CC:DD:EE:02"));
    EXPECT_EQ(state->title(), QStringLiteral("Register Nimbrel Device"));
    // The platform scan is asked for 25 s even though the page's own window is shortened, and it
    // has stopped by the end.
    EXPECT_EQ(device.scanTimeouts, (QList<std::chrono::milliseconds>{25s}));
    EXPECT_FALSE(device.scanning());
}

TEST_F(SoftRegisterTest, OneDeviceIsHeadedInTheSingular)
{
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.devices.heading")), QStringLiteral("Found 1 device"));
}

TEST_F(SoftRegisterTest, TheScanEndsTheSettleTimeAfterTheLastNewDevice)
{
    // Two devices at 2 s and 4 s of a 20 s window with a 3 s settle time, a tenth as long.
    device.heardAfter = 200ms;
    device.repeatReportsEvery = 50ms;
    device.neighbours = {{QStringLiteral("AA:BB:CC:DD:EE:02"), QStringLiteral("Nimbrel Hall"), {}, -60, 400ms}};
    admin::DeviceSoftRegisterPageState* state = openRegisterPage();
    ASSERT_TRUE(state);
    state->setScanTiming({2000ms, 300ms});
    QElapsedTimer clock;
    std::optional<qint64> completedAfter;
    // The changed signal fires often; only the first time the scan reads as completed is timed.
    QObject::connect(state, &admin::DeviceSoftRegisterPageState::changed, state, [&] {
        if (state->scanCompleted() && !completedAfter)
            completedAfter = clock.elapsed();
    });
    clock.start();
    click(QStringLiteral("deviceType.nimbrel"));

    // The last new device at 400 ms plus the 300 ms settle time gives about 700 ms. The lower
    // bound leaves a little room for timer slack.
    ASSERT_TRUE(waitUntil([&] { return completedAfter.has_value(); }, 5000));
    EXPECT_GE(*completedAfter, 650);  // about 7 s
    EXPECT_LT(*completedAfter, 1500); // well before the window's end
    EXPECT_EQ(listedIds(*state).size(), 2);
    // The status message uses its own "device(s)" wording, unlike the heading.
    EXPECT_EQ(state->statusMessage(), QStringLiteral("Found 2 device(s). Scan stopped."));
    EXPECT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
}

TEST_F(SoftRegisterTest, NothingFoundShowsTheNoDevicesViewAtTheWindowsEnd)
{
    device.platformName = QStringLiteral("Orvane Study");
    device.advertisedServices = {};
    admin::DeviceSoftRegisterPageState* state = openRegisterPage();
    ASSERT_TRUE(state);
    // Set on the page before the click, so the 300 ms window applies to this scan.
    state->setScanTiming({300ms, 30ms});
    QElapsedTimer clock;
    clock.start();
    click(QStringLiteral("deviceType.nimbrel"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.scanning")));
    ASSERT_TRUE(waitUntil([&] { return state->isScanning(); }));
    // The bar's scan-again action is absent while scanning.
    EXPECT_FALSE(find(QStringLiteral("softRegister.scanAgainAction")));

    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.none")));
    // A little under 300 ms, to allow for timer granularity.
    EXPECT_GE(clock.elapsed(), 280);
    EXPECT_EQ(textOf(QStringLiteral("softRegister.none.title")), QStringLiteral("No Nimbrel devices found"));
    // The text names the full twenty-second window whatever timing the test set.
    EXPECT_EQ(textOf(QStringLiteral("softRegister.none.text")),
              QStringLiteral("No Nimbrel devices found after 20 seconds."));

    // Both "Scan Again" controls start a new, empty scan.
    device.platformName = QStringLiteral("Nimbrel Study");
    // Renaming the device into the line lets the next scan find it.
    click(QStringLiteral("softRegister.scanAgain"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
    // One scan request per scan: the first scan and this one.
    EXPECT_EQ(device.scanTimeouts.size(), 2);
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.scanAgainAction")));
    // Renamed out of the line again, so the second control's scan comes back empty.
    device.platformName = QStringLiteral("Orvane Study");
    click(QStringLiteral("softRegister.scanAgainAction"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.none")));
    EXPECT_TRUE(listedIds(*state).isEmpty());
}

TEST_F(SoftRegisterTest, WithoutBluetoothTheScanCannotStart)
{
    // Without an adapter the scan fails before any scan request is made, as the empty timeouts
    // list confirms.
    device.adapterPresent = false;
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.error")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.error.text")),
              QStringLiteral("Failed to start scan: Exception: Bluetooth is not available"));
    EXPECT_TRUE(device.scanTimeouts.isEmpty());

    // "Try Again" scans again, without asking for permissions.
    device.adapterPresent = true;
    click(QStringLiteral("softRegister.tryAgain"));
    EXPECT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
}

// What the device's identifier characteristic holds, and what comes of it.
struct ReadCase {
    const char* name;
    QByteArray value;
    std::optional<const char*> registeredAs; // none: refused on the page with `error`
    const char* error = "";
};

class SoftRegisterReadTest : public SoftRegisterTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SoftRegisterReadTest, RegistersTheIdentifierReadBack)
{
    const ReadCase& row = GetParam();
    device.identifierValue = row.value;
    ASSERT_TRUE(openAndPick());
    registerRow(0);
    // Before reading, the page writes a single zero byte to the identifier characteristic, and it
    // connects with a 10 s timeout.
    EXPECT_EQ(device.writesTo(uuids::kIdentifier), QList<QByteArray>{QByteArray(1, '\0')});
    EXPECT_EQ(device.connectTimeouts, (QList<std::chrono::milliseconds>{10s}));
    if (row.registeredAs) {
        ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess")));
        ASSERT_EQ(registrations().size(), 1u);
        const nlohmann::json body = bodyOf(registrations().front());
        // The body carries the id read back, the device type of the line picked, and the device's
        // advertised name as switch type.
        EXPECT_EQ(body, (nlohmann::json{{"device_id", *row.registeredAs},
                                        {"device_type", "nimbrel"},
                                        {"switch_type", "Nimbrel Kitchen"}}));
    } else {
        EXPECT_EQ(textOf(QStringLiteral("softRegister.error.text")), QString::fromUtf8(row.error));
        EXPECT_TRUE(registrations().empty());
    }
    // In both outcomes the page disconnects from the device.
    EXPECT_TRUE(waitUntil([&] { return !device.connected(); }));
}

// The rows take bytes up to the first zero byte when there is one, or else all bytes, and trim
// surrounding whitespace. Empty, blank or invalid UTF-8 input is refused as unreadable. Control
// characters are refused with their own message.
INSTANTIATE_TEST_SUITE_P(Values, SoftRegisterReadTest,
                         ::testing::Values(ReadCase{"UpToTheZeroByte", QByteArray::fromHex("414243007a"), "ABC"},
                                           ReadCase{"WithoutZeroByte", QByteArray::fromHex("414243"), "ABC"},
                                           ReadCase{"TrimmedOfBlanks", QByteArray("  NIM-01 \n"), "NIM-01"},
                                           ReadCase{"Empty", QByteArray(), std::nullopt,
                                                    "Exception: Unable to read device identifier characteristic"},
                                           ReadCase{"OnlyBlanks", QByteArray("   "), std::nullopt,
                                                    "Exception: Unable to read device identifier characteristic"},
                                           ReadCase{"MalformedUtf8", QByteArray::fromHex("41c328"), std::nullopt,
                                                    "Exception: Unable to read device identifier characteristic"},
                                           ReadCase{"TruncatedUtf8", QByteArray::fromHex("41e282"), std::nullopt,
                                                    "Exception: Unable to read device identifier characteristic"},
                                           // Decoded whole: the leading NUL stays, and no backend record takes it.
                                           ReadCase{"LeadingZeroByte", QByteArray::fromHex("00414243"), std::nullopt,
                                                    "Exception: Device identifier contains control characters"},
                                           ReadCase{"ControlCharacterInside",
                                                    QByteArray("NIM\x1b"
                                                               "01"),
                                                    std::nullopt,
                                                    "Exception: Device identifier contains control characters"}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A registration that fails on the way, and the text it shows.
struct FailureCase {
    const char* name;
    // Sets up the failure on the device or the server before the page is opened.
    std::function<void(testsupport::SimulatedDevice&, testsupport::TestHttpServer&)> arrange;
    const char* error;
    // Only a backend refusal reaches the server; every other failure stops on the device side
    // first.
    bool reachedBackend = false;
};

class SoftRegisterFailureTest : public SoftRegisterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SoftRegisterFailureTest, ShowsTheFailureAndLetsTheDeviceGo)
{
    const FailureCase& row = GetParam();
    row.arrange(device, server);
    ASSERT_TRUE(openAndPick());
    registerRow(0);
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.error")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.error.text")), QString::fromUtf8(row.error));
    EXPECT_EQ(registrations().size(), row.reachedBackend ? 1u : 0u);
    EXPECT_TRUE(waitUntil([&] { return !device.connected(); }));
    EXPECT_GE(device.disconnects, 1);

    // "Try Again" starts from a fresh scan.
    click(QStringLiteral("softRegister.tryAgain"));
    EXPECT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SoftRegisterFailureTest,
    ::testing::Values(
        FailureCase{"BackendRefuses",
                    [](auto&, auto& server) {
                        server.respond(
                            "POST", "/api/admin/devices/soft-register",
                            testsupport::ScriptedResponse::json(409, R"({"message":"Device already registered"})"));
                    },
                    "Exception: Failed to register device", true},
        FailureCase{"NoProvisioningService", [](auto& device, auto&) { device.services.removeLast(); },
                    "Exception: Provisioning service not found"},
        FailureCase{"NoIdentifierCharacteristic",
                    [](auto& device, auto&) { device.services.last().second.removeAll(uuids::kIdentifier); },
                    "Exception: Identifier characteristic not found"},
        FailureCase{"WriteFails", [](auto& device, auto&) { device.failingWrites.insert(uuids::kIdentifier); },
                    "PlatformException(gatt-error, GATT operation failed)"},
        FailureCase{"ReadFails", [](auto& device, auto&) { device.failingReads.insert(uuids::kIdentifier); },
                    "Exception: Unable to read device identifier characteristic"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(SoftRegisterTest, ADeviceWithoutNameIsRegisteredAsUnknownDevice)
{
    // With no advertised name the page labels the row "Unknown Device" and sends the same text as
    // switch type.
    device.platformName.clear();
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.0.name")), QStringLiteral("Unknown Device"));
    registerRow(0);
    ASSERT_EQ(registrations().size(), 1u);
    EXPECT_EQ(bodyOf(registrations().front())["switch_type"], "Unknown Device");
}

TEST_F(SoftRegisterTest, AfterTheRegistrationOkClosesThePageWithTrue)
{
    // Delaying the identifier's reply holds the page on its working view long enough to read its
    // status.
    device.replyDelay.insert(uuids::kIdentifier, 150ms);
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.0.register")));
    click(QStringLiteral("softRegister.device.0.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.working")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.working.status")), QStringLiteral("Connecting to device..."));
    EXPECT_FALSE(find(QStringLiteral("softRegister.scanAgainAction")));

    ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess")));
    EXPECT_EQ(pageState()->statusMessage(), QStringLiteral("Device registered successfully!"));
    EXPECT_TRUE(waitUntil([&] { return !device.connected(); }));
    click(QStringLiteral("softRegisterSuccess.ok"));
    // The push's task resolves to true once the success dialog's OK is clicked.
    EXPECT_EQ(testsupport::awaitTask(std::move(*pageResult)), QVariant(true));
    EXPECT_TRUE(pageClosed());
}

TEST_F(SoftRegisterTest, DismissingTheSuccessDialogLeavesThePageOnItsList)
{
    ASSERT_TRUE(openAndPick());
    registerRow(0);
    ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess")));
    // A tap on the scrim, beside the dialog.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, window->height() - 20));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices")));
    // The dialog goes, but the page stays open with its list.
    EXPECT_FALSE(pageClosed());
}

TEST_F(SoftRegisterTest, ClosingMidRegistrationSendsNoRequestAndLetsTheDeviceGo)
{
    // The 300 ms delay keeps the registration in flight when back is clicked.
    device.replyDelay.insert(uuids::kIdentifier, 300ms);
    ASSERT_TRUE(openAndPick());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.0.register")));
    click(QStringLiteral("softRegister.device.0.register"));
    ASSERT_TRUE(waitUntil([&] { return device.connected(); }));
    click(QStringLiteral("softRegister.bar.leading"));
    ASSERT_TRUE(waitUntil([&] { return pageClosed(); }));

    QTest::qWait(500); // past the delayed answers
    EXPECT_TRUE(registrations().empty());
    EXPECT_FALSE(device.connected());
}

TEST_F(SoftRegisterTest, ClosingWhileScanningStopsTheScan)
{
    // The device is heard 100 ms in, inside a 2000 ms window, so the page is still scanning when
    // back is clicked.
    device.heardAfter = 100ms;
    ASSERT_TRUE(openAndPick(QStringLiteral("nimbrel"), {2000ms, 30ms}));
    ASSERT_TRUE(waitUntil([&] { return device.scanning(); }));
    click(QStringLiteral("softRegister.bar.leading"));
    ASSERT_TRUE(waitUntil([&] { return pageClosed(); }));
    EXPECT_TRUE(waitUntil([&] { return !device.scanning(); }));
    QTest::qWait(200); // the device is heard after the page has gone: nothing happens
    EXPECT_TRUE(registrations().empty());
}

TEST_F(SoftRegisterTest, ClosingThePickerClosesThePage)
{
    ASSERT_TRUE(openRegisterPage());
    navigator->pop(); // the picker's back
    // A page closed from its picker resolves with an invalid variant, and no scan was ever asked
    // for.
    EXPECT_FALSE(testsupport::awaitTask(std::move(*pageResult)).isValid());
    EXPECT_TRUE(waitUntil([&] { return pageClosed(); }));
    EXPECT_TRUE(device.scanTimeouts.isEmpty());
}

TEST_F(SoftRegisterTest, TheConsoleOpensThePageAndLoadsAgainWhenItCloses)
{
    ASSERT_TRUE(openPage(admintest::kDevicesScreen, QStringLiteral("adminDevices.page.0.device.d-1")));
    // Counts the loads so far, so the reload on close can be told apart.
    const std::size_t loads = server.requestsTo("/api/admin/devices").size();
    QQuickItem* action = find(QStringLiteral("adminDevices.register"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->property("toolTip").toString(), QStringLiteral("Register Device via BLE"));
    EXPECT_EQ(action->property("iconName").toString(), QStringLiteral("bluetooth_searching"));
    click(action);
    ASSERT_TRUE(waitFor(QStringLiteral("deviceTypeSelectionPage")));
    navigator->pop(); // the picker's back
    // Closing the picker pops the page, and the console loads its device list once more, leaving
    // only the console on the stack.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("/api/admin/devices").size() == loads + 1; }));
    EXPECT_EQ(navigator->depth(), 1);
}

} // namespace
