// The provisioning client against the simulated device, through the transport, the central's
// facade and its channel, as the application runs it.
#include "provisioning_fixture.h"

#include <QCoreApplication>

namespace provtest {
namespace {

using testsupport::JoinOutcome;
using testsupport::LinkDrop;
using testsupport::SimulatedDevice;
using testsupport::SimulatedNetwork;
namespace uuids = testsupport::uuids;

using Requests = QList<std::pair<std::uint64_t, std::uint64_t>>;

// Builds count networks named net-0, net-1 and so on. The second value cycles 1 to 13, the third
// falls from -40 by one per index, and the last cycles 0 to 7. For example, i = 14 gives 2, -54
// and 6, all with the same six-byte BSSID.
QList<SimulatedNetwork> networksNamed(int count)
{
    QList<SimulatedNetwork> networks;
    for (int i = 0; i < count; ++i)
        networks.append({QByteArray("net-") + QByteArray::number(i), 1 + i % 13, -40 - i,
                         QByteArray::fromHex("a0b1c2d3e4f5"), i % 8});
    return networks;
}

// A plain substring search, so a line matches anywhere in the output and the order of lines is not
// checked.
bool printed(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

using ProvClientTest = DeviceFixture;

TEST_F(ProvClientTest, SessionHandshake)
{
    // With false the client starts without a session, as the first expectation confirms before the
    // handshake.
    auto client = makeClient(false);
    EXPECT_FALSE(client->sessionEstablished());
    StdoutCapture capture;
    EXPECT_TRUE(await(client->establishSession()));
    EXPECT_TRUE(client->sessionEstablished());
    // Exactly one write to the session characteristic: the handshake is a single request and
    // reply.
    EXPECT_EQ(device.writesTo(uuids::kSession), QList<QByteArray>{QByteArray::fromHex("5203a20100")});
    EXPECT_TRUE(printed(capture.take(), "[ProvClient] Security0 handshake completed successfully"));
}

TEST_F(ProvClientTest, SessionFailures)
{
    const struct {
        const char* name;
        std::function<void(SimulatedDevice&)> shape;
        const char* line;
    } cases[] = {
        {"empty reply", [](SimulatedDevice& d) { d.answersSession = false; },
         "[ProvClient] Empty response from device"},
        {"failed write", [](SimulatedDevice& d) { d.failingWrites.insert(uuids::kSession); },
         "[ProvClient] Failed to establish session: PlatformException(gatt-error, GATT operation failed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device persists across iterations, so both switches are restored before this case
        // applies its own.
        device.answersSession = true;
        device.failingWrites.clear();
        c.shape(device);
        // The client is built after shaping, though the fault only matters once establishSession
        // runs.
        auto client = makeClient(false);
        StdoutCapture capture;
        EXPECT_FALSE(await(client->establishSession()));
        EXPECT_FALSE(client->sessionEstablished());
        EXPECT_TRUE(printed(capture.take(), c.line));
    }
}

TEST_F(ProvClientTest, NothingRunsWithoutASession)
{
    auto client = makeClient(false);
    StdoutCapture capture;
    EXPECT_TRUE(await(client->startWifiScan()).isEmpty());
    EXPECT_FALSE(await(client->configureWifi(QStringLiteral("Home"), QStringLiteral("password"))));
    const provisioning::WifiConnectionStatus status = await(client->getWifiStatus());
    EXPECT_EQ(status, provisioning::WifiConnectionStatus::failure(QStringLiteral("Session not established")));
    const std::string out = capture.take();
    EXPECT_TRUE(printed(out, "[ProvClient] Cannot scan WiFi - session not established"));
    EXPECT_TRUE(printed(out, "[ProvClient] Cannot configure WiFi - session not established"));
    EXPECT_TRUE(printed(out, "[ProvClient] Cannot get WiFi status - session not established"));
    // Without a session, all three calls return fallback values and send nothing to the device.
    EXPECT_TRUE(device.operations.isEmpty());
}

TEST_F(ProvClientTest, ScanReadsResultsInBatches)
{
    const struct {
        const char* name;
        int networks;
        std::optional<std::uint64_t> reported;
        std::optional<int> perBatch;
        // Pairs of start index and count, in the order the device received the results requests.
        Requests requests;
        int total;
    } cases[] = {
        {"23 results: 5, then 18", 23, {}, {}, {{0, 5}, {5, 18}}, 23},
        {"45 results: 5, 20, 20", 45, {}, {}, {{0, 5}, {5, 20}, {25, 20}}, 45},
        {"fewer than one batch", 3, {}, {}, {{0, 3}}, 3},
        {"count 0: no results request", 0, {}, {}, {}, 0},
        {"a first batch of 4 ends the scan", 23, {}, 4, {{0, 5}}, 4},
        {"a device that claims more than it has", 7, 10, {}, {{0, 5}, {5, 5}}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.networks = networksNamed(c.networks);
        device.reportedCount = c.reported;
        device.entriesPerBatch = c.perBatch;
        // The other device fields are overwritten for each case, but the request log must be
        // cleared by hand.
        device.resultRequests.clear();
        auto client = makeClient();
        const QList<provisioning::WifiAP> found = await(client->startWifiScan());
        EXPECT_EQ(device.resultRequests, c.requests);
        ASSERT_EQ(found.size(), c.total);
        // Results must match the device's networks in order, index by index.
        for (int i = 0; i < c.total; ++i) {
            const SimulatedNetwork& n = device.networks[i];
            EXPECT_EQ(found[i], (provisioning::WifiAP{QString::fromUtf8(n.ssid), n.rssi, n.channel, n.auth})) << i;
        }
    }
}

TEST_F(ProvClientTest, ScanWaitsForTheDeviceToFinish)
{
    device.networks = networksNamed(2);
    // Three unfinished status replies come before the finished one, so four status-poll writes are
    // expected.
    device.statusPollsBeforeFinished = 3;
    auto client = makeClient();
    EXPECT_EQ(await(client->startWifiScan()).size(), 2);
    EXPECT_EQ(device.writesTo(uuids::kWifiScan).count(QByteArray::fromHex("08026200")), 4);
    // The first write to the scan characteristic is the start request, made before any poll.
    EXPECT_EQ(device.writesTo(uuids::kWifiScan).first(), QByteArray::fromHex("080052080801100018002078"));
}

TEST_F(ProvClientTest, ScanGivesUpAfterTenStatusPolls)
{
    device.networks = networksNamed(2);
    // The device never finishes within reach. The client stops after 10 polls, returns nothing,
    // and never asks for results.
    device.statusPollsBeforeFinished = 1000;
    auto client = makeClient();
    StdoutCapture capture;
    EXPECT_TRUE(await(client->startWifiScan()).isEmpty());
    EXPECT_EQ(device.writesTo(uuids::kWifiScan).count(QByteArray::fromHex("08026200")), 10);
    const std::string out = capture.take();
    EXPECT_TRUE(printed(out, "[ProvClient] Poll attempt 10/10"));
    EXPECT_TRUE(printed(out, "[ProvClient] Scan timeout after 10 attempts"));
    EXPECT_TRUE(device.resultRequests.isEmpty());
}

TEST_F(ProvClientTest, ScanFailuresAndEarlyEnds)
{
    const struct {
        const char* name;
        std::function<void(SimulatedDevice&)> shape;
        int total;
        const char* line;
    } cases[] = {
        {"a failed exchange in the second batch loses the first", [](SimulatedDevice& d) { d.failResultsRequest = 2; },
         0, "[ProvClient] Error scanning WiFi: PlatformException(gatt-error, GATT operation failed)"},
        {"a second batch without result field keeps the first",
         [](SimulatedDevice& d) {
             // The mutable lambda keeps its own counter, so only the second matching request gets
             // the short replacement. Returning nullopt lets the device answer all others
             // normally.
             d.replyOverride = [calls = 0](const QString& uuid,
                                           const QByteArray& request) mutable -> std::optional<QByteArray> {
                 if (uuid == uuids::kWifiScan && request.startsWith(QByteArray::fromHex("0804")) && ++calls == 2)
                     return QByteArray::fromHex("0805");
                 return std::nullopt;
             };
         },
         5, "[ProvClient] Could not find resp_scan_result field"},
        {"an entry without SSID counts as not received", [](SimulatedDevice& d) { d.networks[2].ssid.clear(); }, 4,
         "[ProvClient] Received fewer results than requested (4 < 5), scan complete"},
        {"a damaged batch ends the scan",
         [](SimulatedDevice& d) {
             d.replyOverride = [](const QString& uuid, const QByteArray& request) -> std::optional<QByteArray> {
                 // Every matching results request gets the same damaged reply, so even the first
                 // batch fails to parse and the scan returns nothing.
                 if (uuid == uuids::kWifiScan && request.startsWith(QByteArray::fromHex("0804")))
                     return QByteArray::fromHex("08057a100a02");
                 return std::nullopt;
             };
         },
         0, "[ProvClient] Error parsing scan response: "},
        {"scan start fails", [](SimulatedDevice& d) { d.failingWrites.insert(uuids::kWifiScan); }, 0,
         "[ProvClient] Error scanning WiFi: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 23 networks with every fault switch reset, since the fixture's
        // device is shared.
        device.networks = networksNamed(23);
        device.failResultsRequest.reset();
        device.replyOverride = nullptr;
        device.failingWrites.clear();
        c.shape(device);
        auto client = makeClient();
        StdoutCapture capture;
        EXPECT_EQ(await(client->startWifiScan()).size(), c.total);
        EXPECT_TRUE(printed(capture.take(), c.line));
    }
}

TEST_F(ProvClientTest, ConfigurationOutcomes)
{
    using Failure = provisioning::WifiJoinOutcome::Failure;
    const struct {
        const char* name;
        std::function<void(SimulatedDevice&)> shape;
        Failure failure;
        const char* line;
    } cases[] = {
        {"joins", [](SimulatedDevice&) {}, Failure::none, "[ProvClient] WiFi connection successful!"},
        {"connecting first, then joins", [](SimulatedDevice& d) { d.connectingReplies = 2; }, Failure::none,
         "[ProvClient] Still connecting, waiting 2 seconds..."},
        {"wrong password", [](SimulatedDevice& d) { d.outcome = JoinOutcome::wrongPassword; }, Failure::wrongPassword,
         "[ProvClient] WiFi connection failed: Authentication failed - check WiFi password"},
        {"network not found", [](SimulatedDevice& d) { d.outcome = JoinOutcome::networkNotFound; },
         Failure::networkNotFound, "[ProvClient] WiFi connection failed: Network not found - check WiFi name"},
        {"a reason the schema does not name", [](SimulatedDevice& d) { d.outcome = JoinOutcome::connectionFailed; },
         Failure::connectionFailed, "[ProvClient] WiFi connection failed: Connection failed"},
        {"the link drops after the apply reply", [](SimulatedDevice& d) { d.linkDrop = LinkDrop::afterApplyReply; },
         Failure::none, "[ProvClient] Device disconnected - treating as success (device connected to WiFi)"},
        {"the link drops while the status is asked", [](SimulatedDevice& d) { d.linkDrop = LinkDrop::onStatusWrite; },
         Failure::none, "[ProvClient] Device disconnected after WiFi configuration - treating as success"},
        {"set config refused", [](SimulatedDevice& d) { d.setConfigStatus = 4; }, Failure::other,
         "[ProvClient] Failed to set WiFi config: INVALID_CONFIG"},
        {"apply refused", [](SimulatedDevice& d) { d.applyConfigStatus = 1; }, Failure::other,
         "[ProvClient] Failed to apply WiFi config: FAILURE"},
        {"empty set and apply replies count as success",
         [](SimulatedDevice& d) {
             // Every config request except those with the status prefix gets an empty reply. The
             // expected outcome shows that empty set and apply replies pass as success.
             d.replyOverride = [](const QString& uuid, const QByteArray& request) -> std::optional<QByteArray> {
                 if (uuid == uuids::kConfig && !request.startsWith(QByteArray::fromHex("0800")))
                     return QByteArray();
                 return std::nullopt;
             };
         },
         Failure::none, "[ProvClient] WiFi configuration applied successfully"},
        {"a set-config reply that does not decode",
         [](SimulatedDevice& d) {
             d.replyOverride = [](const QString& uuid, const QByteArray& request) -> std::optional<QByteArray> {
                 if (uuid == uuids::kConfig && request.startsWith(QByteArray::fromHex("0802")))
                     return QByteArray::fromHex("ffffff");
                 return std::nullopt;
             };
         },
         Failure::other, "[ProvClient] Error configuring WiFi: InvalidProtocolBufferException"},
        {"a failing config write", [](SimulatedDevice& d) { d.failingWrites.insert(uuids::kConfig); }, Failure::other,
         "[ProvClient] Error in data exchange: PlatformException(gatt-error, GATT operation failed)"},
        {"a device that keeps connecting until the bound", [](SimulatedDevice& d) { d.connectingReplies = 1000; },
         Failure::other, "[ProvClient] WiFi status polling stopped after 5 attempts without a result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, so each starts from default state rather than from what
        // earlier cases shaped.
        SimulatedDevice fresh(messengers.host()); // takes the channels over from the fixture's device
        c.shape(fresh);
        auto client = makeClient();
        // By default makeClient returns a client that already holds a session.
        ASSERT_TRUE(client->sessionEstablished());
        StdoutCapture capture;
        const provisioning::WifiJoinOutcome outcome =
            await(client->joinWifi(QStringLiteral("Home \"Net\""), QStringLiteral("hunter22")));
        const std::string out = capture.take();
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_TRUE(printed(out, c.line)) << out;
        // Every failure says why, a failure the device reported in the device's words.
        EXPECT_EQ(outcome.reason.isEmpty(), c.failure == Failure::none) << outcome.reason.toStdString();
        // For failures the device named, the reason must follow a colon in the printed line. None
        // and other are excluded because their lines carry different text.
        if (c.failure != Failure::none && c.failure != Failure::other) {
            EXPECT_TRUE(printed(c.line, ": " + outcome.reason.toStdString())) << outcome.reason.toStdString();
        }
        // When config writes fail, nothing reaches the device, so the credentials are checked only
        // otherwise.
        if (fresh.failingWrites.isEmpty()) {
            EXPECT_EQ(fresh.receivedSsid, QByteArray("Home \"Net\""));
            EXPECT_EQ(fresh.receivedPassphrase, QByteArray("hunter22"));
        }
    }
}

TEST_F(ProvClientTest, PollingStopsAtItsBound)
{
    device.connectingReplies = 1000;
    // quickTiming(7) bounds status polling at seven attempts. The count of writes equal to the
    // status request below must match that bound.
    auto client = makeClient(true, quickTiming(7));
    EXPECT_FALSE(await(client->configureWifi(QStringLiteral("Home"), QStringLiteral("hunter22"))));
    EXPECT_EQ(device.writesTo(uuids::kConfig).count(QByteArray::fromHex("08005200")), 7);
}

TEST_F(ProvClientTest, ThePassphraseIsNeverPrinted)
{
    // One connecting reply first, so at least one polling round runs and its output is captured
    // too.
    device.connectingReplies = 1;
    auto client = makeClient();
    const QString passphrase = QStringLiteral("s3cr3t-Pa55");
    StdoutCapture capture;
    EXPECT_TRUE(await(client->configureWifi(QStringLiteral("Home"), passphrase)));
    const std::string out = capture.take();
    const QByteArray bytes = passphrase.toUtf8();
    QStringList decimal;
    // Decimal values of each passphrase byte, joined with spaces below as one more printed form to
    // rule out.
    for (const char b : bytes)
        decimal.append(QString::number(uchar(b)));
    // Four renderings are checked: the raw text, spaced hex, unspaced hex and space-joined
    // decimals. None may appear anywhere in the output.
    for (const std::string& form : {bytes.toStdString(), bytes.toHex(' ').toStdString(), bytes.toHex().toStdString(),
                                    decimal.join(' ').toStdString()})
        EXPECT_EQ(out.find(form), std::string::npos) << form;
    // The SSID is still logged, which shows the capture did record the configuration run.
    EXPECT_TRUE(printed(out, "[ProvClient] Configuring WiFi for SSID: Home"));
}

TEST_F(ProvClientTest, StatusQueryReportsTheJoinedNetwork)
{
    // IP and channel are set here. The expected auth mode and BSSID are not set in this test, so
    // they come from the simulated device.
    device.ipAddress = "10.1.2.3";
    device.joinedChannel = 11;
    auto client = makeClient();
    ASSERT_TRUE(await(client->configureWifi(QStringLiteral("Loft"), QStringLiteral("hunter22"))));
    const provisioning::WifiConnectionStatus status = await(client->getWifiStatus());
    EXPECT_TRUE(status.connected);
    EXPECT_EQ(status.ssid, QStringLiteral("Loft"));
    EXPECT_EQ(status.ipAddress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(status.channel, 11);
    EXPECT_EQ(status.authMode, prov::wifi::WIFI_AUTH_MODE_WPA2_PSK);
    EXPECT_EQ(status.bssid, QByteArray::fromHex("a0b1c2d3e4f5"));
}

TEST_F(ProvClientTest, StatusQueryFailuresBecomeStatuses)
{
    auto client = makeClient();
    // The fault is set after makeClient, so the session forms. The failed exchange then comes back
    // as a failure status carrying the error prefix, not as an exception.
    device.failingWrites.insert(uuids::kConfig);
    EXPECT_EQ(await(client->getWifiStatus()),
              provisioning::WifiConnectionStatus::failure(
                  QStringLiteral("Error getting status: PlatformException(gatt-error, GATT operation failed)")));

    device.failingWrites.clear();
    // Every request gets these fixed bytes. The test expects them to yield a connection-failed
    // state whose error text is the password message.
    device.replyOverride = [](const QString&, const QByteArray&) -> std::optional<QByteArray> {
        return QByteArray::fromHex("08015a0410035000a2060c000000000000000000000000");
    };
    const provisioning::WifiConnectionStatus failed = await(client->getWifiStatus());
    EXPECT_EQ(failed.state, prov::wifi::WIFI_STATION_STATE_CONNECTION_FAILED);
    EXPECT_EQ(failed.error, QStringLiteral("Authentication failed - check WiFi password"));
}

TEST_F(ProvClientTest, ClientGoneWhileWaitingIsHarmless)
{
    device.networks = networksNamed(3);
    // The 30ms delay keeps the scan waiting, so the client can be destroyed while a reply is still
    // pending.
    device.replyDelay.insert(uuids::kWifiScan, 30ms);
    auto client = makeClient();
    QCoro::Task<QList<provisioning::WifiAP>> scan = client->startWifiScan();
    client.reset();
    // The pending task must still finish after its client is gone, and it yields an empty list.
    EXPECT_TRUE(await(std::move(scan)).isEmpty());
}

} // namespace
} // namespace provtest
