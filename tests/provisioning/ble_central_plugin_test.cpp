// The native Bluetooth LE plug-in on Qt's BlueZ back end, through the same channel as the
// application, against the stand-in Bluetooth daemon on a private system bus. Without an
// adapter the plug-in must say so and refuse cleanly, never crash or hang.
#include "provisioning_fixture.h"

#include "ble_central_plugin.h"
#include "failure/failure.h"
#include "private_bluetooth.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace provtest {
namespace {

// Qt opens the system bus once per process: the private one is there before the first test.
class PrivateBusEnvironment : public ::testing::Environment {
public:
    // If the private system bus cannot start, the environment fails before any test runs.
    void SetUp() override { ASSERT_TRUE(bluetooth.startBus()) << "no private system bus"; }
    void TearDown() override { bluetooth.stopAll(); }
    testsupport::PrivateBluetooth bluetooth;
};

// Registered during static initialisation, so the private bus starts before the first test makes
// Qt open the system bus. gtest owns the environment object.
auto* const privateBus =
    static_cast<PrivateBusEnvironment*>(::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment));

class BleCentralPluginTest : public ::testing::Test {
protected:
    // Qt asks the daemon once per process which BlueZ it is: a daemon always runs, here one
    // without an adapter.
    void SetUp() override
    {
        // Every test starts a daemon with no adapter. The start helper of the derived fixture
        // calls startDaemon again with its own devices.
        ASSERT_TRUE(privateBus->bluetooth.startDaemon(
            {{QStringLiteral("adapter"), QJsonObject{{QStringLiteral("present"), false}}}}));
        plugin.attach(messengers.host());
    }

    engine::MessengerPair messengers;
    host::BleCentralPlugin plugin;
    // central is built from the app end of messengers, which is declared above it.
    platform::BleCentral central{messengers.app()};
};

const QString kDevice = QStringLiteral("AA:BB:CC:DD:EE:01");

TEST_F(BleCentralPluginTest, WithoutAnAdapterBluetoothLeIsNotSupported) { EXPECT_FALSE(await(central.isSupported())); }

TEST_F(BleCentralPluginTest, WithoutAnAdapterOperationsFailCleanly)
{
    const platform::BleCharacteristic config{kDevice, QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07"),
                                             QStringLiteral("1775ff52-6b43-439b-877c-060f2d9bed07")};
    // Each failure is captured as the array is built, in the listed order, and is only checked
    // afterwards.
    const struct {
        const char* name;
        std::exception_ptr failure;
        const char* text;
    } cases[] = {
        {"scan", failureOf(central.startScan(1s)), "PlatformException(unavailable, Bluetooth LE is not available)"},
        {"connect", failureOf(central.connectDevice(kDevice, 1s)),
         "PlatformException(unavailable, Bluetooth LE is not available)"},
        {"discover", failureOf(central.discoverServices(kDevice)),
         "PlatformException(not-connected, device is not connected)"},
        {"mtu", failureOf(central.requestMtu(kDevice, 512)),
         "PlatformException(not-connected, device is not connected)"},
        {"read", failureOf(central.read(config)), "PlatformException(not-connected, device is not connected)"},
        {"write", failureOf(central.write(config, QByteArray("x"))),
         "PlatformException(not-connected, device is not connected)"},
        {"notify", failureOf(central.setNotifyValue(config, true, true)),
         "PlatformException(not-connected, device is not connected)"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(std::rethrow_exception(c.failure), core::PlatformFailure) << c.name;
        EXPECT_EQ(textOf(c.failure), c.text) << c.name;
    }
    // Stopping and disconnecting have nothing to undo and succeed.
    await(central.stopScan());
    await(central.disconnectDevice(kDevice));
}

// This address and these uuids must match what start gives the daemon and what the tests look up
// in its journal.
const QString kAddress = QStringLiteral("D8:3A:DD:41:7C:01");
const QString kService = QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07");
const QString kSession = QStringLiteral("1775ff51-6b43-439b-877c-060f2d9bed07");
const QString kConfig = QStringLiteral("1775ff52-6b43-439b-877c-060f2d9bed07");
const QString kIdentifier = QStringLiteral("1775ff55-6b43-439b-877c-060f2d9bed07");

platform::BleCharacteristic onDevice(const QString& characteristic) { return {kAddress, kService, characteristic}; }

// The plug-in against one device of the stand-in daemon.
class BleCentralPluginOnDaemon : public BleCentralPluginTest {
protected:
    // A device that renamed itself since the user named it, advertising the provisioning service.
    bool start(const QJsonObject& changes = {}, const QJsonObject& adapter = {})
    {
        // Default device, announced every 200 ms with rssi -48. Its alias differs from its name,
        // and its identifier matches its name.
        QJsonObject device{{QStringLiteral("address"), kAddress},
                           {QStringLiteral("alias"), QStringLiteral("Nimbrel Kitchen")},
                           {QStringLiteral("name"), QStringLiteral("NIM-7F3A21")},
                           {QStringLiteral("rssi"), -48},
                           {QStringLiteral("uuids"), QJsonArray{kService}},
                           {QStringLiteral("advertiseEveryMs"), 200},
                           {QStringLiteral("identifier"), QStringLiteral("NIM-7F3A21")}};
        // Each key in changes replaces or adds that key in the default device.
        for (auto change = changes.begin(); change != changes.end(); ++change)
            device.insert(change.key(), change.value());
        // adapter is passed on as given, and an empty object adds no adapter settings.
        return privateBus->bluetooth.startDaemon(
            {{QStringLiteral("adapter"), adapter}, {QStringLiteral("devices"), QJsonArray{device}}});
    }

    // Scans until the plug-in has reported the device this many times.
    QList<platform::BleScanResult> scanUntilHeard(int reports = 1)
    {
        // The spy is made before startScan, so reports that arrive while the scan starts are
        // counted too.
        QSignalSpy spy(&central, &platform::BleCentral::scanResults);
        await(central.startScan(10s));
        // Waits up to 10 s until the plug-in has reported the device reports times.
        const bool heard = QTest::qWaitFor([&] { return spy.size() >= reports; }, 10000);
        EXPECT_TRUE(heard) << "the plug-in reported the device " << spy.size() << " times";
        // If nothing was heard, an empty list is returned so that the callers' size checks fail
        // instead of reading an empty spy.
        return heard ? spy.last().first().value<QList<platform::BleScanResult>>() : QList<platform::BleScanResult>{};
    }

    void connectToDevice(std::chrono::milliseconds limit = 10s)
    {
        scanUntilHeard();
        // The scan is stopped before connecting, after the device has been heard at least once.
        await(central.stopScan());
        await(central.connectDevice(kAddress, limit));
    }

    // The device's calls on the characteristic as one line, for readable failures.
    std::string callsOn(const QString& characteristic) const
    {
        // Joins the journal's calls on one characteristic with " | ", as in "WriteValue 00 request
        // | ReadValue", or gives "" when there were none.
        return testsupport::PrivateBluetooth::callsOn(privateBus->bluetooth.journalOf(kAddress), characteristic)
            .join(QStringLiteral(" | "))
            .toStdString();
    }
};

TEST_F(BleCentralPluginOnDaemon, ScanReportsTheDeviceByItsAliasOnceWhileItAdvertisesAgain)
{
    ASSERT_TRUE(start());
    // Three reports must still hold one entry: advertising again does not add the device twice.
    const QList<platform::BleScanResult> results = scanUntilHeard(3);
    ASSERT_EQ(results.size(), 1);
    // The device is named by its alias, not by the name it gave itself.
    EXPECT_EQ(results.first().device, (platform::BleDevice{kAddress, QStringLiteral("Nimbrel Kitchen")}));
    EXPECT_EQ(results.first().advertisedServiceUuids, QStringList{kService});
    // Either -48 or -50 is accepted as the signal strength.
    EXPECT_TRUE(results.first().rssi == -48 || results.first().rssi == -50) << results.first().rssi;
    await(central.stopScan());
}

TEST_F(BleCentralPluginOnDaemon, DiscoveryReadsNothingAndTheMtuIsAnsweredAtOnce)
{
    ASSERT_TRUE(start());
    connectToDevice();
    const QList<platform::BleService> services = await(central.discoverServices(kAddress));
    QStringList uuids;
    for (const platform::BleService& service : services)
        uuids.append(service.uuid);
    // Discovery returns the generic access service first and the provisioning service second.
    EXPECT_EQ(uuids, (QStringList{QStringLiteral("00001800-0000-1000-8000-00805f9b34fb"), kService}));
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services.at(1).characteristics.size(), 7);
    // A device whose characteristics answer requests must not see reads it was not asked for.
    EXPECT_EQ(callsOn(kIdentifier), "");
    EXPECT_EQ(callsOn(kConfig), "");

    // This back end reports no MTU: the answer must not wait for an exchange that never comes.
    QElapsedTimer clock;
    clock.start();
    // failureOf gives null when the call succeeds. Either outcome is accepted, but it must come
    // within 500 ms, and a failure must be mtu-unknown.
    const std::exception_ptr mtu = testsupport::failureOf(central.requestMtu(kAddress, 512));
    EXPECT_LT(clock.elapsed(), 500);
    if (mtu) {
        EXPECT_EQ(textOf(mtu), "PlatformException(mtu-unknown, the Bluetooth stack does not report the MTU)");
    }
}

TEST_F(BleCentralPluginOnDaemon, TheIdentifierExchangeIsAWriteRequestThenARead)
{
    ASSERT_TRUE(start());
    connectToDevice();
    await(central.discoverServices(kAddress));
    await(central.setNotifyValue(onDevice(kSession), true, true));
    // A single zero byte is written as a request, and the following read must return the device's
    // identifier.
    await(central.write(onDevice(kIdentifier), QByteArray(1, '\0')));
    EXPECT_EQ(await(central.read(onDevice(kIdentifier))), QByteArrayLiteral("NIM-7F3A21"));
    EXPECT_EQ(callsOn(kIdentifier), "WriteValue 00 request | ReadValue");
    EXPECT_EQ(callsOn(kSession), "StartNotify");
}

TEST_F(BleCentralPluginOnDaemon, TheDaemonsFailuresReachTheChannelAsItsCodes)
{
    const QJsonObject refusedRead{
        {QStringLiteral("failures"),
         QJsonArray{QJsonObject{{QStringLiteral("characteristic"), kIdentifier},
                                {QStringLiteral("operation"), QStringLiteral("read")},
                                {QStringLiteral("error"), QStringLiteral("org.bluez.Error.NotPermitted")}}}}};
    // The daemon drops the link after answering the apply.
    const QJsonObject leavesAfterApply{{QStringLiteral("linkDrop"), QStringLiteral("afterApplyReply")}};
    const struct {
        const char* name;
        QJsonObject device;
        QJsonObject adapter;
        // The call that fails, on a plug-in that has scanned, or connected when asked.
        bool connectFirst;
        std::function<std::exception_ptr()> failing;
        const char* text;
    } cases[] = {
        {"connection refused",
         {{QStringLiteral("refuseConnect"), true}},
         {},
         false,
         [this] {
             scanUntilHeard();
             return testsupport::failureOf(central.connectDevice(kAddress, 10s));
         },
         "PlatformException(connect-failed,"},
        {"services never resolved",
         {{QStringLiteral("resolvesServices"), false}},
         {},
         false,
         [this] {
             scanUntilHeard();
             // The services never resolve, so the 1500 ms limit ends the connect with
             // connect-timeout.
             return testsupport::failureOf(central.connectDevice(kAddress, 1500ms));
         },
         "PlatformException(connect-timeout, the device did not connect in time)"},
        {"read refused",
         refusedRead,
         {},
         true,
         [this] { return testsupport::failureOf(central.read(onDevice(kIdentifier))); },
         "PlatformException(gatt-error,"},
        {"link dropped after the apply answer",
         leavesAfterApply,
         {},
         true,
         [this] {
             await(central.write(onDevice(kConfig), QByteArray::fromHex("08047200")));
             await(central.read(onDevice(kConfig)));
             // The write and the first read succeed, and the link then drops, so this second read
             // must fail as not-connected.
             return testsupport::failureOf(central.read(onDevice(kConfig)));
         },
         "PlatformException(not-connected, device is not connected)"},
        {"powered off",
         {},
         {{QStringLiteral("powered"), false}},
         false,
         [this] { return testsupport::failureOf(central.startScan(1s)); },
         "PlatformException(scan-failed,"},
        {"no adapter",
         {},
         {{QStringLiteral("present"), false}},
         false,
         [this] { return testsupport::failureOf(central.startScan(1s)); },
         "PlatformException(unavailable, Bluetooth LE is not available)"},
    };
    // Each case restarts the daemon with its own device changes and adapter settings, so cases do
    // not share device state.
    for (const auto& c : cases) {
        ASSERT_TRUE(start(c.device, c.adapter)) << c.name;
        if (c.connectFirst) {
            connectToDevice();
            await(central.discoverServices(kAddress));
        }
        const std::exception_ptr failure = c.failing();
        ASSERT_TRUE(failure) << c.name << " did not fail";
        // A prefix is compared, because texts ending at a comma go on with detail from the daemon.
        EXPECT_TRUE(textOf(failure).starts_with(c.text)) << c.name << ": " << textOf(failure);
        // Disconnecting after each case leaves the next one starting unconnected. It completes
        // even when the case never connected.
        await(central.disconnectDevice(kAddress));
    }
}

TEST_F(BleCentralPluginOnDaemon, ASlowDeviceIsWaitedFor)
{
    // The device waits 400 ms before each answer, and the calls below use their default limits and
    // still succeed.
    ASSERT_TRUE(start({{QStringLiteral("delayMs"), 400}}));
    connectToDevice();
    await(central.discoverServices(kAddress));
    await(central.write(onDevice(kIdentifier), QByteArray(1, '\0')));
    EXPECT_EQ(await(central.read(onDevice(kIdentifier))), QByteArrayLiteral("NIM-7F3A21"));
}

} // namespace
} // namespace provtest
