/*
 * Tests the device-provisioning service and the Bluetooth service singleton without any page. The
 * DiscoveryTest cases talk to AdvertisingRadio, which answers the central's method channel and
 * plays scripted advertisement events through its event channel, so scanning, filtering and
 * de-duplication can be read from the lists the ServiceRecorder captures. The OnboardingFixture
 * cases run a full connection against a SimulatedDevice whose services, replies, delays and join
 * outcome each test shapes before calling connect. They then read back the stages, the error
 * texts, the debug log and what the device received. A parameterized suite removes one requirement
 * at a time and checks that each failure is reported and ends in a disconnect.
 */
#include "onboarding_fixture.h"

#include "core/services/bluetooth_service/bluetooth_service.h"

#include "engine/channel_names.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <QCborArray>
#include <QCborMap>

#include <optional>

namespace onboardingtest {
namespace {

using core::ConnectionStage;
using testsupport::SimulatedDevice;
namespace uuids = testsupport::uuids;

// One advertising device as a single scan result reports it.
struct Advertisement {
    QString remoteId;
    QString name;
    QStringList services;
};

// A radio full of advertising devices on the host end of the central's channels: each scan
// start sends the scripted scan-result events. Connections succeed, MTU requests are refused
// and the devices offer no services.
class AdvertisingRadio {
public:
    // Registers handlers on the host end of both central channels. Every call's method name is
    // recorded. startScan fails when failScanStart is set, requestMtu always fails,
    // discoverServices returns an empty service list and every other method succeeds.
    explicit AdvertisingRadio(engine::BinaryMessenger& host) : host_(host)
    {
        engine::MethodChannel(host_, engine::channels::kBleCentral)
            .setMethodCallHandler([this](const engine::MethodCall& call, const engine::MethodResult& result) {
                methods.append(call.method);
                if (call.method == QLatin1String("startScan") && failScanStart) {
                    result.error(QStringLiteral("scan-failed"), QStringLiteral("adapter busy"));
                } else if (call.method == QLatin1String("requestMtu")) {
                    result.error(QStringLiteral("gatt-error"), QStringLiteral("MTU refused"));
                } else if (call.method == QLatin1String("discoverServices")) {
                    result.success(QCborArray());
                } else {
                    result.success();
                }
                // Events go out only after startScan has been answered, and only while a listener
                // is attached. Without a listener, or when the start failed, they are dropped.
                if (call.method == QLatin1String("startScan") && sink_ && !failScanStart) {
                    for (const QList<Advertisement>& event : events)
                        sink_->success(encode(event));
                }
            });
        // Listening keeps the sink and returns no error response. Cancelling forgets the sink, so
        // later scans send nothing.
        engine::EventChannel(host_, engine::channels::kBleCentralEvents)
            .setStreamHandler({
                [this](const QCborValue&, engine::EventSink sink) -> std::optional<engine::MethodResponse> {
                    sink_ = sink;
                    return std::nullopt;
                },
                [this](const QCborValue&) { sink_.reset(); },
            });
    }
    // The platform is one instance for the whole process, so both handlers are cleared here. That
    // lets the next test's radio or fixture register on the same channels.
    ~AdvertisingRadio()
    {
        engine::MethodChannel(host_, engine::channels::kBleCentral).setMethodCallHandler({});
        engine::EventChannel(host_, engine::channels::kBleCentralEvents).setStreamHandler({});
    }

    // The scan-result events of every scan, each the whole list seen so far.
    QList<QList<Advertisement>> events;
    // When set, startScan answers with an "adapter busy" error and sends no events.
    bool failScanStart = false;
    // Method names in call order, so tests can check which call came last.
    QStringList methods;

private:
    // Builds the "scanResults" payload, one map per device with its id, name and advertised UUIDs.
    // The signal strength is fixed at -50.
    static QCborMap encode(const QList<Advertisement>& event)
    {
        QCborArray results;
        for (const Advertisement& advertisement : event) {
            QCborMap result;
            result.insert(QStringLiteral("remoteId"), advertisement.remoteId);
            result.insert(QStringLiteral("platformName"), advertisement.name);
            result.insert(QStringLiteral("advertisedServiceUuids"), QCborArray::fromStringList(advertisement.services));
            result.insert(QStringLiteral("rssi"), -50);
            results.append(result);
        }
        QCborMap map;
        map.insert(QStringLiteral("scanResults"), results);
        return map;
    }

    engine::BinaryMessenger& host_;
    std::optional<engine::EventSink> sink_;
};

// Members are built in declaration order: the radio's handlers exist before the service is
// created, and the recorder attaches to a finished service. On teardown the radio is destroyed
// last.
class DiscoveryTest : public ::testing::Test {
protected:
    testsupport::ProcessPlatform& platform = testsupport::ProcessPlatform::instance();
    AdvertisingRadio radio{platform.pair.host()};
    core::DeviceProvisioningService service{platform.pair.app(), quickTiming()};
    ServiceRecorder recorder{service};

    // Awaits the scan start, then waits on an always-false condition for 50 ms. The wait is only a
    // pause, so the events are delivered and their broadcasts recorded.
    void scanAndSettle()
    {
        testsupport::awaitTask(service.startScan());
        testsupport::waitUntil([] { return false; }, 50ms);
    }
};

// Reduces a device list to its remote ids so whole lists compare in one expectation.
QStringList remoteIds(const QList<platform::BleDevice>& devices)
{
    QStringList ids;
    for (const platform::BleDevice& device : devices)
        ids.append(device.remoteId);
    return ids;
}

// A name counts only when it begins with a line name, ignoring case: "my quilvo" is dropped while
// "Quilvo Air" is kept. The nameless 03 is accepted through the provisioning service UUID sent in
// upper case, so that comparison ignores case too. 04 advertises another service and is dropped.
TEST_F(DiscoveryTest, AcceptsDevicesByLineNameOrByTheAdvertisedProvisioningService)
{
    radio.events = {{
        {QStringLiteral("01"), QStringLiteral("NIMBREL Living Room"), {}},
        {QStringLiteral("02"), QStringLiteral("orvane-3g"), {}},
        {QStringLiteral("03"), QString(), {uuids::kService.toUpper()}},
        {QStringLiteral("04"), QStringLiteral("Headphones"), {QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb")}},
        {QStringLiteral("05"), QStringLiteral("my quilvo"), {}},
        {QStringLiteral("06"), QStringLiteral("Quilvo Air"), {}},
    }};
    scanAndSettle();
    EXPECT_EQ(recorder.stages, QList<ConnectionStage>{ConnectionStage::scanning});
    ASSERT_FALSE(recorder.deviceLists.isEmpty());
    EXPECT_TRUE(recorder.deviceLists.first().isEmpty()) << "a scan starts with an empty list";
    EXPECT_EQ(remoteIds(recorder.deviceLists.last()),
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("06")}));
    // One broadcast per accepted device after the empty one.
    EXPECT_EQ(recorder.deviceLists.size(), 5);
}

TEST_F(DiscoveryTest, ADeviceSeenInManyEventsIsBroadcastOnceAndASecondOneGrowsTheSameList)
{
    const Advertisement first{QStringLiteral("01"), QStringLiteral("Nimbrel Hall"), {}};
    const Advertisement second{QStringLiteral("02"), QStringLiteral("Nimbrel Attic"), {}};
    // Ten events repeat device 01 before an eleventh adds 02. The expected three broadcasts are
    // the empty start, [01], and [01, 02].
    for (int i = 0; i < 10; ++i)
        radio.events.append({first});
    radio.events.append({first, second});
    scanAndSettle();
    ASSERT_EQ(recorder.deviceLists.size(), 3);
    EXPECT_EQ(remoteIds(recorder.deviceLists[1]), QStringList{QStringLiteral("01")});
    EXPECT_EQ(remoteIds(recorder.deviceLists[2]), (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    // The service's own list equals the last broadcast.
    EXPECT_EQ(service.foundDevices(), recorder.deviceLists[2]);
}

TEST_F(DiscoveryTest, EveryScanStartsWithAnEmptyListAndFindsTheDevicesAgain)
{
    radio.events = {{{QStringLiteral("01"), QStringLiteral("Orvane Porch"), {}}}};
    scanAndSettle();
    // The first scan's broadcasts are dropped, so only the second scan's two remain: empty, then
    // 01 found again.
    recorder.deviceLists.clear();
    scanAndSettle();
    ASSERT_EQ(recorder.deviceLists.size(), 2);
    EXPECT_TRUE(recorder.deviceLists[0].isEmpty());
    EXPECT_EQ(remoteIds(recorder.deviceLists[1]), QStringList{QStringLiteral("01")});
}

TEST_F(DiscoveryTest, StopScanStopsListeningToResults)
{
    radio.events = {};
    scanAndSettle();
    testsupport::awaitTask(service.stopScan());
    // Stopping ends with a stopScan call on the central channel.
    EXPECT_EQ(radio.methods.last(), QStringLiteral("stopScan"));
}

TEST_F(DiscoveryTest, AFailedScanStartIsReportedStoppedAndPassedOn)
{
    radio.failScanStart = true;
    // The failure reaches the caller as an exception as well as on the error stream.
    const std::exception_ptr failure = testsupport::failureOf(service.startScan());
    ASSERT_TRUE(failure);
    ASSERT_EQ(recorder.errors.size(), 1);
    EXPECT_TRUE(recorder.errors[0].startsWith(QStringLiteral("Scan failed: "))) << recorder.errors[0].toStdString();
    EXPECT_TRUE(recorder.errors[0].contains(QStringLiteral("adapter busy")));
    // Even a start that failed is followed by stopScan.
    EXPECT_EQ(radio.methods.last(), QStringLiteral("stopScan"));
}

// Connects to a nameless device against the radio, which refuses MTU and offers no services. The
// attempt gets past the MTU step to discovery, then fails for lack of the provisioning service.
TEST_F(DiscoveryTest, RefusedMtuRequestsDoNotStopTheChecksAndTheNameFallsBackToTheIdentifier)
{
    std::optional<QString> nameDuringConnection;
    // The context object ends the connection when the test returns, so the lambda never runs with
    // dangling references.
    QObject context;
    QObject::connect(&service, &core::DeviceProvisioningService::connectionStageChanged, &context,
                     [this, &nameDuringConnection](ConnectionStage stage) {
                         // The name is read during discovery because a failed connection forgets
                         // the device afterwards.
                         if (stage == ConnectionStage::discoveringServices)
                             nameDuringConnection = service.getConnectedDeviceName();
                     });
    const platform::BleDevice unnamed{QStringLiteral("3f2a9c1d-77aa-4b1e-9c0d-5e6f7a8b9c0d"), QString()};
    EXPECT_FALSE(testsupport::awaitTask(service.connectToDevice(unnamed, QStringLiteral("user-1"))));
    // Two refused MTU requests are tolerated and the connection moves on to discovery.
    EXPECT_EQ(radio.methods.count(QStringLiteral("requestMtu")), 2);
    EXPECT_TRUE(radio.methods.contains(QStringLiteral("discoverServices")));
    // Without a name, the device is named by the identifier's leading part: 3f2a9c1d from
    // 3f2a9c1d-77aa-....
    EXPECT_EQ(nameDuringConnection, QStringLiteral("3f2a9c1d"));
    EXPECT_EQ(recorder.errors,
              QStringList{QStringLiteral("Connection failed: Exception: Required provisioning service not found")});
    EXPECT_EQ(service.getConnectedDeviceName(), std::nullopt) << "a failed connection forgets the device";
    // The failure ends with a disconnect call.
    EXPECT_EQ(radio.methods.last(), QStringLiteral("disconnect"));
}

using ProvisioningServiceTest = OnboardingFixture;

TEST_F(ProvisioningServiceTest, InitializeFailsWithoutBluetooth)
{
    // With an adapter present, initialize completes. Removing the adapter makes the next call
    // fail.
    EXPECT_NO_THROW(testsupport::awaitTask(service->initialize()));
    device.adapterPresent = false;
    const std::exception_ptr failure = testsupport::failureOf(service->initialize());
    ASSERT_TRUE(failure);
    EXPECT_EQ(testsupport::textOf(failure), "Exception: Bluetooth is not available");
    // The error stream prefixes the same exception text with its own context.
    EXPECT_EQ(recorder.errors,
              QStringList{QStringLiteral("Failed to initialize Bluetooth: Exception: Bluetooth is not available")});
}

// A full connection passes all five stages in this order and ends with the device still connected.
TEST_F(ProvisioningServiceTest, ConnectsThroughEveryStageAndHandsTheDeviceTheUserId)
{
    ASSERT_TRUE(connect(QStringLiteral("user-42")));
    EXPECT_EQ(recorder.stages,
              (QList<ConnectionStage>{ConnectionStage::connecting, ConnectionStage::discoveringServices,
                                      ConnectionStage::initializingTransport, ConnectionStage::establishingSession,
                                      ConnectionStage::gettingVerificationCode}));
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(device.receivedUserId, QByteArrayLiteral("user-42"));
    // The user id is written once to the custom-data characteristic.
    EXPECT_EQ(device.writesTo(uuids::kCustomData), QList<QByteArray>{QByteArrayLiteral("user-42")});
    EXPECT_TRUE(device.connected());
    EXPECT_EQ(service->getConnectedDeviceName(), QStringLiteral("Nimbrel Kitchen"));
    EXPECT_TRUE(debugLogHas(QStringLiteral("Connecting to device: Nimbrel Kitchen")));
    EXPECT_TRUE(debugLogHas(QStringLiteral("MTU update successful: 247 bytes")));
    // The simulated device offers two services. The last one (index 1) is the provisioning service
    // the fault cases alter.
    EXPECT_TRUE(debugLogHas(QStringLiteral("Found 2 services")));
}

// One fault case: a name for the test suffix, a change applied to the device before connecting,
// and text the failure must contain.
struct ConnectionFault {
    const char* name;
    std::function<void(SimulatedDevice&)> shape;
    const char* expectedText; // contained in the error stream's "Connection failed: " text
};

class ConnectionFaultTest : public OnboardingFixture, public ::testing::WithParamInterface<ConnectionFault> {};

// Whatever the fault, the connection fails before gettingVerificationCode, the device is
// disconnected and forgotten, and the same detail reaches the debug log. For example "Connection
// failed: Exception: X" must come with "Connection error: Exception: X" in the log.
TEST_P(ConnectionFaultTest, FailsReportsAndDisconnects)
{
    GetParam().shape(device);
    EXPECT_FALSE(connect());
    ASSERT_FALSE(recorder.errors.isEmpty());
    const QString last = recorder.errors.last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Connection failed: "))) << last.toStdString();
    EXPECT_TRUE(last.contains(QString::fromLatin1(GetParam().expectedText))) << last.toStdString();
    EXPECT_FALSE(recorder.stages.contains(ConnectionStage::gettingVerificationCode));
    EXPECT_FALSE(device.connected());
    EXPECT_EQ(service->getConnectedDeviceName(), std::nullopt);
    // mid drops the error-stream prefix so only the detail is looked for after the log's own
    // prefix.
    EXPECT_TRUE(
        debugLogHas(QStringLiteral("Connection error: ") + last.mid(QStringLiteral("Connection failed: ").size())));
}

// Index 1 is the provisioning service, so this removes one of its characteristics.
void withoutCharacteristic(SimulatedDevice& device, const QString& uuid) { device.services[1].second.removeAll(uuid); }

// Each case's name becomes the test's suffix. The NoSession and NoAdapter texts end in ": ", so
// only their prefix is checked, not the detail after it.
INSTANTIATE_TEST_SUITE_P(
    Faults, ConnectionFaultTest,
    ::testing::Values(
        ConnectionFault{"NoProvisioningService", [](SimulatedDevice& device) { device.services.removeLast(); },
                        "Required provisioning service not found"},
        ConnectionFault{"NoControl", [](SimulatedDevice& device) { withoutCharacteristic(device, uuids::kControl); },
                        "Control characteristic (prov-ctrl) not found"},
        ConnectionFault{"NoConfig", [](SimulatedDevice& device) { withoutCharacteristic(device, uuids::kConfig); },
                        "Config characteristic (prov-config) not found"},
        ConnectionFault{"NoProtocolVersion",
                        [](SimulatedDevice& device) { withoutCharacteristic(device, uuids::kProtoVersion); },
                        "Protocol version characteristic (proto-ver) not found"},
        ConnectionFault{"NoCustomData",
                        [](SimulatedDevice& device) { withoutCharacteristic(device, uuids::kCustomData); },
                        "Custom data characteristic for PIN verification not found"},
        ConnectionFault{"NoSession", [](SimulatedDevice& device) { device.answersSession = false; },
                        "Failed to create provisioner: "},
        ConnectionFault{"UserIdRefused",
                        [](SimulatedDevice& device) { device.failingWrites.insert(uuids::kCustomData); },
                        "Failed to send user ID"},
        ConnectionFault{"NoAdapter", [](SimulatedDevice& device) { device.adapterPresent = false; },
                        "Failed to establish transport connection: "}),
    [](const ::testing::TestParamInfo<ConnectionFault>& info) { return std::string(info.param.name); });

// A refused user id yields two errors in order: its own "Failed to send user ID" report, then the
// connection's.
TEST_F(ProvisioningServiceTest, ARefusedUserIdIsReportedByItselfAndByTheConnection)
{
    device.failingWrites.insert(uuids::kCustomData);
    EXPECT_FALSE(connect());
    ASSERT_EQ(recorder.errors.size(), 2);
    EXPECT_TRUE(recorder.errors[0].startsWith(QStringLiteral("Failed to send user ID: ")))
        << recorder.errors[0].toStdString();
    EXPECT_TRUE(recorder.errors[1].startsWith(QStringLiteral("Connection failed: ")));
}

// With no connection, sending fails and reports "Device not connected" instead of throwing.
TEST_F(ProvisioningServiceTest, SendUserIdWithoutADeviceFails)
{
    EXPECT_FALSE(testsupport::awaitTask(service->sendUserId(QStringLiteral("user-1"))));
    EXPECT_EQ(recorder.errors, QStringList{QStringLiteral("Failed to send user ID: Exception: Device not connected")});
}

// Each device entry becomes a WifiNetwork of SSID, signal, channel and auth mode, kept in the
// device's order: Office (-70) stays before the stronger Cafe (-40).
TEST_F(ProvisioningServiceTest, ScansTheDevicesNetworksInTheDevicesOrder)
{
    device.networks = {{QByteArrayLiteral("Office"), 11, -70, QByteArray::fromHex("010203040506"), 3},
                       {QByteArrayLiteral("Cafe"), 6, -40, QByteArray::fromHex("0a0b0c0d0e0f"), 0}};
    ASSERT_TRUE(connect());
    const QList<core::WifiNetwork> networks = testsupport::awaitTask(service->scanWifiNetworks());
    EXPECT_EQ(networks,
              (QList<core::WifiNetwork>{{QStringLiteral("Office"), -70, 11, 3}, {QStringLiteral("Cafe"), -40, 6, 0}}));
    EXPECT_TRUE(recorder.errors.isEmpty());
}

// Without a connection, scanning returns empty and verifyAndConnect returns false, and each
// reports on the error stream under its own prefix. No stage is emitted.
TEST_F(ProvisioningServiceTest, WithoutAConnectionTheWifiOperationsReportDeviceNotConnected)
{
    EXPECT_TRUE(testsupport::awaitTask(service->scanWifiNetworks()).isEmpty());
    EXPECT_FALSE(
        testsupport::awaitTask(service->verifyAndConnect(QStringLiteral("Home"), QStringLiteral("secret123"))));
    EXPECT_EQ(recorder.errors,
              (QStringList{QStringLiteral("Failed to scan WiFi networks: Exception: Device not connected"),
                           QStringLiteral("Failed to connect: Exception: Device not connected")}));
    EXPECT_TRUE(recorder.stages.isEmpty());
    // configureWifi throws "Device not connected" to its caller instead of returning a value.
    EXPECT_EQ(testsupport::textOf(
                  testsupport::failureOf(service->configureWifi(QStringLiteral("Home"), QStringLiteral("x")))),
              "Exception: Device not connected");
}

TEST_F(ProvisioningServiceTest, VerifyAndConnectSendsTheSsidWithoutQuotesAndReportsTheJoin)
{
    ASSERT_TRUE(connect());
    recorder.stages.clear();
    // Only the double quotes are removed: "Home" 5" becomes Home 5 on the device. The debug log
    // keeps the SSID as given.
    const QString ssid = QStringLiteral("\"Home\" 5\"");
    EXPECT_TRUE(testsupport::awaitTask(service->verifyAndConnect(ssid, QStringLiteral("secret123"))));
    EXPECT_EQ(device.receivedSsid, QByteArrayLiteral("Home 5"));
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("secret123"));
    EXPECT_EQ(recorder.stages, QList<ConnectionStage>{ConnectionStage::wifiConnected});
    EXPECT_TRUE(debugLogHas(QStringLiteral("WiFi credentials sent successfully. SSID: ") + ssid));
    // A successful join leaves the Bluetooth connection open.
    EXPECT_EQ(service->getConnectedDeviceName(), QStringLiteral("Nimbrel Kitchen")) << "the device stays connected";
}

TEST_F(ProvisioningServiceTest, AWrongPasswordEndsInTheFailedStage)
{
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    ASSERT_TRUE(connect());
    recorder.stages.clear();
    EXPECT_FALSE(
        testsupport::awaitTask(service->verifyAndConnect(QStringLiteral("Home"), QStringLiteral("wrong-pass"))));
    // A refused password produces only wifiConnectionFailed after connecting.
    EXPECT_EQ(recorder.stages, QList<ConnectionStage>{ConnectionStage::wifiConnectionFailed});
}

TEST_F(ProvisioningServiceTest, CredentialsGivenDuringAWifiScanGoOutOnceItHasEndedWhileOthersStayRefused)
{
    device.networks = {{QByteArrayLiteral("Home"), 6, -40}};
    ASSERT_TRUE(connect());
    // Delaying the wifi-scan replies by 20 ms keeps the first scan running while the join is
    // started, and the join is held until the scan ends.
    device.replyDelay.insert(uuids::kWifiScan, 20ms);
    QCoro::Task<QList<core::WifiNetwork>> scan = service->scanWifiNetworks();
    QCoro::Task<bool> join = service->verifyAndConnect(QStringLiteral("Home"), QStringLiteral("secret123"));
    EXPECT_TRUE(device.receivedSsid.isEmpty()) << "the scan is still running";

    // Requests made while the device is busy are refused at once with a busy error, rather than
    // queued like the join above.
    EXPECT_TRUE(testsupport::awaitTask(service->scanWifiNetworks()).isEmpty());
    EXPECT_FALSE(
        testsupport::awaitTask(service->verifyAndConnect(QStringLiteral("Other"), QStringLiteral("other-pass"))));
    EXPECT_EQ(
        recorder.errors,
        (QStringList{QStringLiteral("Failed to scan WiFi networks: Exception: The device is busy with another request"),
                     QStringLiteral("Failed to connect: Exception: The device is busy with another request")}));

    // The held join and the first scan both complete after the refusals.
    EXPECT_TRUE(testsupport::awaitTask(std::move(join)));
    EXPECT_EQ(testsupport::awaitTask(std::move(scan)).size(), 1);
    EXPECT_EQ(device.receivedSsid, QByteArrayLiteral("Home"));
    qsizetype lastScanOperation = -1;
    qsizetype firstConfigOperation = -1;
    for (qsizetype i = 0; i < device.operations.size(); ++i) {
        if (device.operations[i].characteristic == uuids::kWifiScan)
            lastScanOperation = i;
        else if (device.operations[i].characteristic == uuids::kConfig && firstConfigOperation < 0)
            firstConfigOperation = i;
    }
    // Every config operation comes after the last scan operation, so the join only began once the
    // scan had ended.
    EXPECT_GT(firstConfigOperation, lastScanOperation);
    // The config write with these bytes appears exactly once among the writes to that
    // characteristic.
    EXPECT_EQ(device.writesTo(uuids::kConfig).count(QByteArray::fromHex("08047200")), 1);
}

TEST_F(ProvisioningServiceTest, AFailedJoinIsRememberedUntilTheNextOneSucceeds)
{
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    ASSERT_TRUE(connect());
    // A fresh connection starts with no failed join remembered.
    EXPECT_FALSE(service->lastJoinFailed());
    const provisioning::WifiJoinOutcome refused =
        testsupport::awaitTask(service->joinNetwork(QStringLiteral("Home"), QStringLiteral("wrong-pass")));
    EXPECT_EQ(refused.failure, provisioning::WifiJoinOutcome::Failure::wrongPassword);
    EXPECT_EQ(refused.reason, QStringLiteral("Authentication failed - check WiFi password"));
    // The failure stays set after the join returns, until a later join succeeds.
    EXPECT_TRUE(service->lastJoinFailed());
    device.outcome = testsupport::JoinOutcome::joins;
    EXPECT_TRUE(
        testsupport::awaitTask(service->joinNetwork(QStringLiteral("Home"), QStringLiteral("right-pass"))).hasJoined());
    EXPECT_FALSE(service->lastJoinFailed());
}

TEST_F(ProvisioningServiceTest, DisconnectForgetsTheDeviceAndTheClient)
{
    ASSERT_TRUE(connect());
    // After disconnect, later Wi-Fi calls find no client and report "Device not connected".
    testsupport::awaitTask(service->disconnect());
    EXPECT_FALSE(device.connected());
    EXPECT_EQ(service->getConnectedDeviceName(), std::nullopt);
    EXPECT_TRUE(testsupport::awaitTask(service->scanWifiNetworks()).isEmpty());
    EXPECT_EQ(recorder.errors.last(), QStringLiteral("Failed to scan WiFi networks: Exception: Device not connected"));
}

TEST_F(ProvisioningServiceTest, ASecondConnectionWhileOneRunsIsRefusedAndTheFirstGoesOn)
{
    // Delaying the session reply by 100 ms keeps the first connection running while the second one
    // is attempted.
    device.replyDelay.insert(uuids::kSession, 100ms);
    QCoro::Task<bool> first = service->connectToDevice(simulatedHandle(), QStringLiteral("user-1"));
    EXPECT_FALSE(connect(QStringLiteral("user-2")));
    EXPECT_TRUE(testsupport::awaitTask(std::move(first)));
    EXPECT_EQ(device.receivedUserId, QByteArrayLiteral("user-1"));
    // The single error is the refused second connection. The first one goes on and its user id,
    // not the second's, reaches the device.
    EXPECT_EQ(recorder.errors.size(), 1);
}

// Uses the process-wide singleton. With no listeners, dispose emits devicesClosed and then
// messagesClosed, and marks the service disposed.
TEST(BluetoothServiceTest, DisposeWithoutListenersClosesBothChannelsInOrder)
{
    core::BluetoothService& service = core::BluetoothService::instance();
    EXPECT_FALSE(service.isScanning());
    QStringList closed;
    // The context ends both connections when the test returns, so the singleton keeps no lambda
    // pointing at the local list.
    QObject context;
    QObject::connect(&service, &core::BluetoothService::devicesClosed, &context,
                     [&closed] { closed.append(QStringLiteral("devices")); });
    QObject::connect(&service, &core::BluetoothService::messagesClosed, &context,
                     [&closed] { closed.append(QStringLiteral("messages")); });
    service.dispose();
    EXPECT_TRUE(service.isDisposed());
    EXPECT_EQ(closed, (QStringList{QStringLiteral("devices"), QStringLiteral("messages")}));
}

} // namespace
} // namespace onboardingtest
