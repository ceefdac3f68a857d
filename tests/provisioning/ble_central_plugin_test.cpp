// The native Bluetooth LE plug-in on this machine, through the same channel as the
// application. Test machines have no Bluetooth adapter: the plug-in must say so and refuse
// cleanly, never crash or hang.
#include "provisioning_fixture.h"

#include "ble_central_plugin.h"
#include "core/utils/failure.h"

#include <QBluetoothLocalDevice>

namespace provtest {
namespace {

class BleCentralPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QBluetoothLocalDevice::allDevices().isEmpty())
            GTEST_SKIP() << "this machine has a Bluetooth adapter";
        plugin.attach(messengers.host());
    }

    engine::MessengerPair messengers;
    host::BleCentralPlugin plugin;
    platform::BleCentral central{messengers.app()};
};

const QString kDevice = QStringLiteral("AA:BB:CC:DD:EE:01");

TEST_F(BleCentralPluginTest, WithoutAnAdapterBluetoothLeIsNotSupported)
{
    EXPECT_FALSE(await(central.isSupported()));
}

TEST_F(BleCentralPluginTest, WithoutAnAdapterOperationsFailCleanly)
{
    const platform::BleCharacteristic config{kDevice, QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07"),
                                             QStringLiteral("1775ff52-6b43-439b-877c-060f2d9bed07")};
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
        {"mtu", failureOf(central.requestMtu(kDevice, 512)), "PlatformException(not-connected, device is not connected)"},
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

} // namespace
} // namespace provtest
