// The central's facade over its channel, answered by the simulated device.
#include "provisioning_fixture.h"

#include "failure/failure.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace provtest {
namespace {

using testsupport::SimulatedDevice;
namespace uuids = testsupport::uuids;

using BleCentralFacade = DeviceFixture;

// Builds a characteristic on the simulated device's remote id under the provisioning service uuid.
platform::BleCharacteristic characteristic(const QString& uuid)
{
    return {SimulatedDevice::kRemoteId, uuids::kService, uuid};
}

TEST_F(BleCentralFacade, AnswersSupportFromTheAdapter)
{
    // isSupported follows device.adapterPresent, read at the time of each call, so turning it off
    // between calls changes the answer.
    EXPECT_TRUE(await(central.isSupported()));
    device.adapterPresent = false;
    EXPECT_FALSE(await(central.isSupported()));
}

TEST_F(BleCentralFacade, ScanResultsReachEveryFacadeOnTheMessenger)
{
    // A second facade on the same app messenger must receive the same scan results as the first.
    platform::BleCentral second(messengers.app());
    QSignalSpy first(&central, &platform::BleCentral::scanResults);
    QSignalSpy other(&second, &platform::BleCentral::scanResults);
    await(central.startScan(10s));
    // The signal may already have arrived while startScan was awaited, so the test waits only if
    // nothing has been caught yet.
    if (first.isEmpty()) {
        ASSERT_TRUE(first.wait(1000));
    }
    if (other.isEmpty()) {
        ASSERT_TRUE(other.wait(1000));
    }

    // The first argument of the first emission holds the list of results.
    const auto results = first.first().first().value<QList<platform::BleScanResult>>();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().device,
              (platform::BleDevice{SimulatedDevice::kRemoteId, QStringLiteral("Nimbrel Kitchen")}));
    EXPECT_EQ(results.first().advertisedServiceUuids, QStringList{uuids::kService});
    EXPECT_EQ(results.first().rssi, -48);
    EXPECT_EQ(other.first().first().value<QList<platform::BleScanResult>>(), results);
}

TEST_F(BleCentralFacade, ListenersDroppedByTheirConnectionLetTheNextOneHearAgain)
{
    QObject receiver;
    const QMetaObject::Connection connection =
        QObject::connect(&central, &platform::BleCentral::scanResults, &receiver, [] {});
    // Connecting then disconnecting a listener must not stop later listeners from hearing. qWait
    // gives pending events time to run before the next listener is added.
    QObject::disconnect(connection);
    QTest::qWait(20);

    QSignalSpy later(&central, &platform::BleCentral::scanResults);
    await(central.startScan(10s));
    if (later.isEmpty()) {
        ASSERT_TRUE(later.wait(1000));
    }
}

TEST_F(BleCentralFacade, ScanWithoutAdapterFailsWithThePlatformsReason)
{
    device.adapterPresent = false;
    try {
        // failureOf gives the call's exception as an exception_ptr, and rethrowing it lets its
        // fields be checked.
        std::rethrow_exception(failureOf(central.startScan(1s)));
    } catch (const core::PlatformFailure& failure) {
        EXPECT_EQ(failure.code(), "unavailable");
        EXPECT_STREQ(failure.what(), "PlatformException(unavailable, Bluetooth LE is not available)");
    }
}

TEST_F(BleCentralFacade, DiscoversServicesWithTheirCharacteristics)
{
    connectDevice();
    const QList<platform::BleService> services = discover();
    ASSERT_EQ(services.size(), 2);
    EXPECT_EQ(services[0].uuid, uuids::kGenericAccess);
    EXPECT_EQ(services[1].uuid, uuids::kService);
    ASSERT_EQ(services[1].characteristics.size(), 7);
    // Index 3 of the service's seven characteristics is expected to be the config characteristic.
    EXPECT_EQ(services[1].characteristics[3], characteristic(uuids::kConfig));
    // 512 is asked for and 247 comes back: the answer is the device's value, not the one
    // requested.
    EXPECT_EQ(await(central.requestMtu(SimulatedDevice::kRemoteId, 512)), 247);
}

TEST_F(BleCentralFacade, UppercaseUuidsFromThePlatformBecomeLowercase)
{
    // The device reports uppercase uuids, and the facade must lower them before they reach the
    // app.
    device.services = {{uuids::kService.toUpper(), {uuids::kConfig.toUpper()}}};
    connectDevice();
    const QList<platform::BleService> services = discover();
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].uuid, uuids::kService);
    EXPECT_EQ(services[0].characteristics, (QList<platform::BleCharacteristic>{characteristic(uuids::kConfig)}));
}

TEST_F(BleCentralFacade, WritesAndReadsBytesUnchanged)
{
    connectDevice();
    // The explicit length of 10 keeps the embedded NUL and the 0xff byte; without it QByteArray
    // would stop at the NUL.
    const QByteArray userId("user-\x00\xff-42", 10);
    await(central.write(characteristic(uuids::kCustomData), userId));
    EXPECT_EQ(device.receivedUserId, userId);
    EXPECT_EQ(await(central.read(characteristic(uuids::kCustomData))), QByteArray());
    await(central.setNotifyValue(characteristic(uuids::kSession), true, true));
    // The last operation the device recorded must carry the forced-indications flag passed as
    // true.
    EXPECT_TRUE(device.operations.last().forceIndications);
}

TEST_F(BleCentralFacade, LostConnectionFailsWithNotConnected)
{
    connectDevice();
    // After the link drops, reads, writes and discovery each fail with a text that contains "not
    // connected".
    device.dropLink();
    for (auto failure : {failureOf(central.read(characteristic(uuids::kConfig))),
                         failureOf(central.write(characteristic(uuids::kConfig), "x")),
                         failureOf(central.discoverServices(SimulatedDevice::kRemoteId))}) {
        EXPECT_THROW(std::rethrow_exception(failure), core::PlatformFailure);
        EXPECT_NE(textOf(failure).find("not connected"), std::string::npos) << textOf(failure);
    }
}

TEST_F(BleCentralFacade, SlowOperationsFailAtTheirLimit)
{
    connectDevice();
    // The device takes 2 s to answer, against a 50 ms limit, so the call must fail well inside a
    // second.
    device.replyDelay.insert(uuids::kConfig, 2s);
    QElapsedTimer clock;
    clock.start();
    const auto failure = failureOf(central.read(characteristic(uuids::kConfig), 50ms));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_THROW(std::rethrow_exception(failure), core::TimeoutFailure);
    // The text shows the limit as 0:00:00.050000.
    EXPECT_EQ(textOf(failure), "TimeoutException after 0:00:00.050000: Bluetooth LE readCharacteristic timed out");

    // A late answer to the timed-out call is dropped; the next call gets its own.
    device.replyDelay.clear();
    // With the delay removed, the next read gets an empty answer of its own, not the late answer
    // to the earlier read.
    EXPECT_EQ(await(central.read(characteristic(uuids::kConfig), 1s)), QByteArray());
}

TEST_F(BleCentralFacade, UnknownCharacteristicFailsCleanly)
{
    connectDevice();
    const auto failure = failureOf(central.read(
        {SimulatedDevice::kRemoteId, uuids::kService, QStringLiteral("0000beef-0000-1000-8000-00805f9b34fb")}));
    // A characteristic the device does not have fails with not-found.
    EXPECT_EQ(textOf(failure), "PlatformException(not-found, no such characteristic)");
}

} // namespace
} // namespace provtest
