// The transport's binding of endpoints and its exchanges, through the central's channel.
#include "provisioning_fixture.h"

#include "failure/failure.h"

#include <QElapsedTimer>

namespace provtest {
namespace {

using testsupport::SimulatedDevice;
namespace uuids = testsupport::uuids;

// The four endpoint names the transport accepts. sendReceive routes a request by these strings,
// and any other name, such as "prov-scan", fails as an unknown endpoint.
const QString kSession = QStringLiteral("prov-session");
const QString kConfig = QStringLiteral("prov-config");
const QString kControl = QStringLiteral("prov-ctrl");
const QString kScan = QStringLiteral("wifi_scan");

// These are the method names the simulated device records in its operations log. The
// per-characteristic step lists below are compared against them.
const QString kRead = QStringLiteral("readCharacteristic");
const QString kWrite = QStringLiteral("writeCharacteristic");
const QString kNotify = QStringLiteral("setNotifyValue");

// One fixed payload reused by most exchanges. The tests check only that these exact bytes reach
// the bound characteristic.
const QByteArray kGetStatus = QByteArray::fromHex("08005200");

class BleTransportTest : public DeviceFixture {
protected:
    // Drives sendReceive to completion with the fixture's await and returns the reply bytes. Cases
    // that expect a failure call failureOf on the task instead.
    QByteArray exchange(provisioning::BleTransport& transport, const QString& endpoint, const QByteArray& request)
    {
        return await(transport.sendReceive(endpoint, request));
    }
};

TEST_F(BleTransportTest, BindsEndpointsByUuidSubstringAcrossAllServices)
{
    // It contains the config substring and sits in a second service. Since bindings are collected
    // across all services, this later match replaces uuids::kConfig from the first service.
    const QString laterConfig = QStringLiteral("0000ff52-0000-1000-8000-00805f9b34fb");
    // Holds both the ff51 and ff50 substrings. The next two cases show it binds as session only
    // and leaves scan unbound, so one characteristic never fills both endpoints.
    const QString sessionAndScan = QStringLiteral("ff51ff50-6b43-439b-877c-060f2d9bed07");
    const struct {
        const char* name;
        QList<std::pair<QString, QStringList>> services;
        QString endpoint;
        QString expected; // the characteristic that gets the write; empty: the endpoint is unbound
    } cases[] = {
        {"session", {}, kSession, uuids::kSession},
        {"config", {}, kConfig, uuids::kConfig},
        {"control goes to the protocol-version characteristic", {}, kControl, uuids::kProtoVersion},
        {"scan", {}, kScan, uuids::kWifiScan},
        {"the later of two config characteristics wins",
         {{uuids::kService, {uuids::kConfig}}, {uuids::kGenericAccess, {laterConfig}}},
         kConfig,
         laterConfig},
        {"a UUID with ff51 and ff50 binds as session", {{uuids::kService, {sessionAndScan}}}, kSession, sessionAndScan},
        {"... and not as scan", {{uuids::kService, {sessionAndScan}}}, kScan, QString()},
        {"upper-case UUIDs from the platform",
         {{uuids::kService.toUpper(), {uuids::kConfig.toUpper()}}},
         kConfig,
         uuids::kConfig},
    };
    // A case with no services keeps whatever device.services already holds. The four
    // default-layout cases must therefore stay ahead of those that replace the layout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so writesTo and the emptiness check see only this case's
        // operations.
        device.operations.clear();
        if (!c.services.isEmpty())
            device.services = c.services;
        // A fresh transport for each case, so that discovery runs against the layout just set.
        auto transport = makeTransport();
        // An empty expectation means no characteristic matched. The request must then fail before
        // any operation reaches the device.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(textOf(failureOf(transport->sendReceive(c.endpoint, kGetStatus))),
                      ("Exception: No characteristic found for endpoint: " + c.endpoint).toStdString());
            EXPECT_TRUE(device.operations.isEmpty());
        } else {
            exchange(*transport, c.endpoint, kGetStatus);
            // In the upper-case case the write is expected under the lower-case constant, even
            // though the services were given in upper case.
            EXPECT_EQ(device.writesTo(c.expected), QList<QByteArray>{kGetStatus});
        }
    }
}

TEST_F(BleTransportTest, SetupPrintsWhatItFound)
{
    // The capture starts before makeTransport, so the lines printed during setup and discovery
    // land in it.
    StdoutCapture capture;
    makeTransport();
    const std::string out = capture.take();
    // Each line is searched as a substring, so neither order nor extra output affects the check.
    for (const char* line : {"[BleTransport] Setting up provisioning transport...", "[Transport] Getting services...",
                             "[Transport] Found WiFi scan characteristic: 1775ff50-6b43-439b-877c-060f2d9bed07",
                             "[Transport] Found session characteristic: 1775ff51-6b43-439b-877c-060f2d9bed07",
                             "[Transport] Found config characteristic: 1775ff52-6b43-439b-877c-060f2d9bed07",
                             "[Transport] Found WiFi control characteristic: 1775ff53-6b43-439b-877c-060f2d9bed07",
                             "[BleTransport] Transport setup complete"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST_F(BleTransportTest, EachEndpointRunsItsOwnSteps)
{
    // One transport serves all four endpoints. Only the operations log is cleared between them.
    auto transport = makeTransport();
    const struct {
        QString endpoint;
        QString characteristic;
        QStringList steps;
        bool replies;
    } cases[] = {
        {kSession, uuids::kSession, {kNotify, kWrite, kRead}, true},
        {kScan, uuids::kWifiScan, {kNotify, kWrite, kRead}, true},
        {kConfig, uuids::kConfig, {kWrite, kRead}, true},
        {kControl, uuids::kProtoVersion, {kWrite}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint.toStdString());
        device.operations.clear();
        // Twice: notifications are enabled before every exchange, not once.
        const QByteArray request = c.endpoint == kSession ? QByteArray::fromHex("5203a20100") : kGetStatus;
        exchange(*transport, c.endpoint, request);
        const QByteArray reply = exchange(*transport, c.endpoint, request);
        // The steps for one exchange, repeated twice. For session that is notify, write, read,
        // notify, write, read. Config has no notify step, and control only writes.
        EXPECT_EQ(device.methodsOn(c.characteristic), c.steps + c.steps);
        // Control writes without reading, so its reply is empty. Every other endpoint must return
        // bytes.
        EXPECT_EQ(reply.isEmpty(), !c.replies) << reply.toHex(' ').toStdString();
        // Every notification subscription recorded in this case must ask for indications.
        for (const auto& operation : device.operations) {
            if (operation.method == kNotify) {
                EXPECT_TRUE(operation.forceIndications);
            }
        }
    }
}

TEST_F(BleTransportTest, ConfigReadAfterTheDeviceLeftGivesFfFf)
{
    // The device drops the link when the status request is written, so the follow-up read fails as
    // not-connected. The transport turns that into the two bytes ff ff and logs it as success.
    device.linkDrop = testsupport::LinkDrop::onStatusWrite;
    auto transport = makeTransport();
    // Capture starts after setup, so only the output of the exchange is examined.
    StdoutCapture capture;
    EXPECT_EQ(exchange(*transport, kConfig, kGetStatus), QByteArray::fromHex("ffff"));
    const std::string out = capture.take();
    EXPECT_NE(out.find("[Transport] Direct read failed: PlatformException(not-connected, device is not connected)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[Transport] Device disconnected - this is normal after WiFi configuration"), std::string::npos);
    EXPECT_NE(out.find("[Transport] Treating disconnection as success (device connected to WiFi)"), std::string::npos);
}

TEST_F(BleTransportTest, OtherConfigReadFailuresGiveAnEmptyReply)
{
    // A GATT read failure on config, unlike the disconnect above, yields an empty reply rather
    // than ff ff, and no exception.
    device.failingReads.insert(uuids::kConfig);
    auto transport = makeTransport();
    StdoutCapture capture;
    EXPECT_EQ(exchange(*transport, kConfig, kGetStatus), QByteArray());
    EXPECT_NE(
        capture.take().find("[Transport] Direct read failed: PlatformException(gatt-error, GATT operation failed)"),
        std::string::npos);
}

TEST_F(BleTransportTest, FailuresOfAnExchangePassToTheCaller)
{
    const struct {
        const char* name;
        std::function<void(SimulatedDevice&)> shape;
        QString endpoint;
        std::string failure;
    } cases[] = {
        {"config write", [](SimulatedDevice& d) { d.failingWrites.insert(uuids::kConfig); }, kConfig,
         "PlatformException(gatt-error, GATT operation failed)"},
        {"session read", [](SimulatedDevice& d) { d.failingReads.insert(uuids::kSession); }, kSession,
         "PlatformException(gatt-error, GATT operation failed)"},
        {"scan notifications", [](SimulatedDevice& d) { d.failingNotifications.insert(uuids::kWifiScan); }, kScan,
         "PlatformException(gatt-error, GATT operation failed)"},
        {"lost link on a scan", [](SimulatedDevice& d) { d.dropLink(); }, kScan,
         "PlatformException(not-connected, device is not connected)"},
        {"unknown endpoint", [](SimulatedDevice&) {}, QStringLiteral("prov-scan"),
         "Exception: Unknown endpoint: prov-scan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device outlives the iterations, so its fault sets are emptied before each case is
        // shaped.
        device.failingReads.clear();
        device.failingWrites.clear();
        device.failingNotifications.clear();
        auto transport = makeTransport();
        // The fault is applied after makeTransport, so setup discovery succeeds and only the
        // exchange meets it.
        c.shape(device);
        StdoutCapture capture;
        EXPECT_EQ(textOf(failureOf(transport->sendReceive(c.endpoint, kGetStatus))), c.failure);
        // The same text that surfaces as the failure must also be logged after the sendReceive
        // error prefix.
        EXPECT_NE(capture.take().find("[Transport] Error in sendReceive: " + c.failure), std::string::npos);
    }
}

TEST_F(BleTransportTest, EveryCentralOperationHasItsTimeLimit)
{
    for (const QString& slow : {uuids::kSession, uuids::kConfig}) {
        SCOPED_TRACE(slow.toStdString());
        // Cleared so the previous slow characteristic's delay does not carry into this case.
        device.replyDelay.clear();
        // A 100ms limit for each central operation, against a 3s device delay. Elapsed time under
        // 1500ms shows that the limit, not the delay, ended the call.
        auto transport = makeTransport(100ms);
        // Inserted after makeTransport, so the delay does not slow setup.
        device.replyDelay.insert(slow, 3s);
        QElapsedTimer clock;
        clock.start();
        const auto failure =
            failureOf(transport->sendReceive(slow == uuids::kSession ? kSession : kConfig, kGetStatus));
        EXPECT_LT(clock.elapsed(), 1500);
        // Rethrowing the captured exception pointer lets EXPECT_THROW check that its type is
        // core::TimeoutFailure.
        EXPECT_THROW(std::rethrow_exception(failure), core::TimeoutFailure);
    }
}

TEST_F(BleTransportTest, InitializeRefusesWithoutBluetooth)
{
    auto transport = makeTransport();
    // The first initialize succeeds with the adapter present. After adapterPresent is cleared, a
    // second call must refuse, so the adapter is checked on each call.
    await(transport->initialize());
    device.adapterPresent = false;
    EXPECT_EQ(textOf(failureOf(transport->initialize())), "Exception: Bluetooth not supported");
}

} // namespace
} // namespace provtest
