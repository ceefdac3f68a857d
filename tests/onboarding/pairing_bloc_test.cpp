/*
 * Drives DevicePairingBloc and WifiNetworkSelectionBloc against the simulated device through the
 * fixture's provisioning service. PairingBlocTest records every state the bloc emits after
 * construction, so tests check both the final state and the sequence. That covers scanning under a
 * 150 ms timer, filtering found devices by the line's name, and connecting with and without stored
 * credentials. It also covers the error texts, reset and close. WifiListBlocTest checks the order
 * of scanned networks, overlapping scans and an empty result. Waits poll with a limit rather than
 * sleeping a fixed time.
 */
#include "onboarding_fixture.h"

#include "core/services/wifi_credentials_manager.h"
#include "features/device/wifi_network_selection_bloc.h"
#include "features/device_pairing/device_pairing_bloc.h"

#include <QElapsedTimer>

namespace onboardingtest {
namespace {

using core::ConnectionStage;
using core::DeviceType;
using namespace pairing;

class PairingBlocTest : public OnboardingFixture {
protected:
    void SetUp() override
    {
        OnboardingFixture::SetUp();
        // The initial state is not recorded, only states emitted afterwards; the error-state test
        // relies on that count.
        QObject::connect(&bloc, &core::BlocBase::stateChanged, &bloc, [this] { states.append(bloc.state()); });
    }

    // ASSERT_TRUE in a helper returns only from the helper; the calling test goes on after a
    // failed save.
    void storeCredentials(const QString& ssid, const QString& password)
    {
        core::WiFiCredentials credentials;
        credentials.ssid = ssid;
        credentials.password = password;
        credentials.savedAt = QDateTime::currentDateTime();
        ASSERT_TRUE(testsupport::awaitTask(core::WiFiCredentialsManager().saveCredentials(credentials)));
    }

    // Polls the predicate for up to five seconds while events run.
    bool settle(const std::function<bool()>& until) { return testsupport::waitUntil(until, 5s); }

    void connectTo(const platform::BleDevice& handle)
    {
        ConnectToDevice event;
        event.device = handle;
        event.userId = QStringLiteral("user-7");
        bloc.add(event);
    }

    // Error texts in emission order, repeats included.
    QList<QString> errorMessages() const
    {
        QList<QString> messages;
        for (const DevicePairingState& state : states) {
            if (state.error)
                messages.append(state.error->message);
        }
        return messages;
    }

    // The 150 ms argument is the scan time that the restart test measures against.
    DevicePairingBloc bloc{DeviceType::nimbrel, *service, 150ms};
    QList<DevicePairingState> states;
};

TEST_F(PairingBlocTest, StartsInTheInitialState)
{
    const DevicePairingState& state = bloc.state();
    EXPECT_FALSE(state.isScanning);
    EXPECT_FALSE(state.isConnecting);
    EXPECT_TRUE(state.devices.isEmpty());
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_EQ(state.error, nullptr);
    EXPECT_EQ(state.connectionStage, ConnectionStage::scanning);
    EXPECT_EQ(state.deviceType, DeviceType::nimbrel);
}

TEST_F(PairingBlocTest, ScansForTheLineAndShowsTheDevicesWhenTheScanTimerEnds)
{
    StartScanning start;
    start.deviceType = DeviceType::nimbrel;
    bloc.add(start);
    // The scanning flag is set synchronously by add, before any event is processed.
    EXPECT_TRUE(bloc.state().isScanning);
    ASSERT_TRUE(settle([this] { return !bloc.state().devices.isEmpty(); }));
    // The service's 50 ms scan reports devices before the bloc's 150 ms timer ends scanning.
    EXPECT_TRUE(bloc.state().isScanning) << "devices are found before the timer ends";
    EXPECT_TRUE(bloc.state().isConnecting) << "the service's scanning stage marks connecting";
    EXPECT_EQ(bloc.state().currentStep, 0);
    ASSERT_TRUE(settle([this] { return !bloc.state().isScanning; }));
    EXPECT_EQ(bloc.state().devices, (QList<platform::BleDevice>{simulatedHandle()}));
}

TEST_F(PairingBlocTest, ListsOnlyTheDevicesOfTheLineByName)
{
    DevicesUpdated updated;
    updated.deviceType = DeviceType::quilvo;
    // For quilvo, only names containing the line's name are kept, whatever their case; the other
    // line's device and the nameless one are dropped.
    updated.devices = {{QStringLiteral("1"), QStringLiteral("Quilvo Bedroom")},
                       {QStringLiteral("2"), QStringLiteral("quilvo-2")},
                       {QStringLiteral("3"), QStringLiteral("Orvane Hall")},
                       {QStringLiteral("4"), QString()}};
    bloc.add(updated);
    EXPECT_EQ(bloc.state().devices, updated.devices.mid(0, 2));
}

// The first timer would fire 150 ms after the first start, about 50 ms after the restart at 100
// ms. Requiring at least 140 ms after the restart, with slack for timers, shows it was replaced.
TEST_F(PairingBlocTest, ASecondScanStartRestartsTheScanTimer)
{
    StartScanning start;
    start.deviceType = DeviceType::nimbrel;
    QElapsedTimer clock;
    clock.start();
    bloc.add(start);
    // A never-true predicate makes waitUntil a sleep that keeps the event loop running.
    testsupport::waitUntil([] { return false; }, 100ms);
    bloc.add(start);
    const qint64 restartedAt = clock.elapsed();
    ASSERT_TRUE(settle([this] { return !bloc.state().isScanning; }));
    EXPECT_GE(clock.elapsed() - restartedAt, 140);
    testsupport::waitUntil([] { return false; }, 200ms);
    int stops = 0;
    // Counts true-to-false transitions of the scanning flag; a stale timer would add a second
    // stop.
    for (qsizetype i = 1; i < states.size(); ++i)
        stops += states[i - 1].isScanning && !states[i].isScanning;
    EXPECT_EQ(stops, 1);
}

TEST_F(PairingBlocTest, AScanWithoutBluetoothFailsToStart)
{
    // With no adapter the scan fails; the bloc's own message is the last error, and the service's
    // failure shows earlier as Connection failed.
    device.adapterPresent = false;
    StartScanning start;
    start.deviceType = DeviceType::orvane;
    bloc.add(start);
    ASSERT_TRUE(settle([this] { return !bloc.state().isScanning; }));
    ASSERT_TRUE(bloc.state().error);
    EXPECT_EQ(bloc.state().error->message, QStringLiteral("Failed to start scanning"));
    EXPECT_EQ(bloc.state().deviceType, DeviceType::orvane);
    EXPECT_TRUE(errorMessages().contains(QStringLiteral("Connection failed")));
}

TEST_F(PairingBlocTest, WithoutStoredCredentialsAConnectedDeviceGoesToTheNetworkList)
{
    // isConnecting and selectedDevice are set synchronously when the event is added.
    connectTo(simulatedHandle());
    EXPECT_TRUE(bloc.state().isConnecting);
    EXPECT_EQ(bloc.state().selectedDevice, simulatedHandle());
    // Without stored credentials the bloc halts at step 2 once the verification-code stage is
    // reached.
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 2; }));
    EXPECT_EQ(bloc.state().connectionStage, ConnectionStage::gettingVerificationCode);
    EXPECT_FALSE(bloc.state().isConnecting);
    EXPECT_TRUE(errorMessages().isEmpty());
    // Collapses consecutive repeats, since several states can share one stage.
    QList<ConnectionStage> seen;
    for (const DevicePairingState& state : states) {
        if (seen.isEmpty() || seen.last() != state.connectionStage)
            seen.append(state.connectionStage);
    }
    EXPECT_EQ(seen,
              (QList<ConnectionStage>{ConnectionStage::connecting, ConnectionStage::discoveringServices,
                                      ConnectionStage::initializingTransport, ConnectionStage::establishingSession,
                                      ConnectionStage::gettingVerificationCode}));
    EXPECT_TRUE(device.receivedSsid.isEmpty());
}

TEST_F(PairingBlocTest, StoredCredentialsAreSentWithoutTheNetworkList)
{
    // With credentials stored, the bloc sends them and goes straight to step 3, never showing step
    // 2.
    storeCredentials(QStringLiteral("Home"), QStringLiteral("secret123"));
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return bloc.state().connectionStage == ConnectionStage::wifiConnected; }));
    EXPECT_EQ(bloc.state().currentStep, 3);
    EXPECT_FALSE(bloc.state().isConnecting);
    EXPECT_EQ(device.receivedSsid, QByteArrayLiteral("Home"));
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("secret123"));
    bool sawSending = false;
    for (const DevicePairingState& state : states) {
        EXPECT_NE(state.currentStep, 2);
        if (state.connectionStage == ConnectionStage::sendingWiFiCredentials) {
            sawSending = true;
            EXPECT_EQ(state.currentStep, 3);
            EXPECT_TRUE(state.isConnecting);
        }
    }
    EXPECT_TRUE(sawSending);
}

TEST_F(PairingBlocTest, StoredCredentialsThatTheDeviceCannotJoinEndInTheFailedStage)
{
    device.outcome = testsupport::JoinOutcome::networkNotFound;
    storeCredentials(QStringLiteral("Gone"), QStringLiteral("secret123"));
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return bloc.state().connectionStage == ConnectionStage::wifiConnectionFailed; }));
    EXPECT_EQ(bloc.state().currentStep, 3);
    EXPECT_FALSE(bloc.state().isConnecting);
    // Polled, since forgetting the credentials may finish after the failed stage is shown.
    ASSERT_TRUE(settle([] { return !testsupport::awaitTask(core::WiFiCredentialsManager().hasStoredCredentials()); }))
        << "credentials for a network the device cannot find are forgotten";
}

TEST_F(PairingBlocTest, StoredCredentialsThatFailForAnotherReasonAreKeptButTheNextAttemptAsksForTheNetwork)
{
    // A join failure for any other reason leaves the stored credentials in place.
    device.outcome = testsupport::JoinOutcome::connectionFailed;
    storeCredentials(QStringLiteral("Home"), QStringLiteral("secret123"));
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return bloc.state().connectionStage == ConnectionStage::wifiConnectionFailed; }));
    EXPECT_TRUE(testsupport::awaitTask(core::WiFiCredentialsManager().hasStoredCredentials()));

    // "Try Again" on this page, and a new onboarding with a state machine of its own.
    bloc.add(ResetPairing{});
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 0; }));
    device.outcome = testsupport::JoinOutcome::joins;
    connectTo(simulatedHandle());
    // After the reset the same bloc asks for a network despite the stored credentials.
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 2; }));
    // A second bloc on the same service also stops at step 2, so skipping the stored credentials
    // does not depend on the first bloc's state.
    DevicePairingBloc next{DeviceType::nimbrel, *service, 150ms};
    ConnectToDevice again;
    again.device = simulatedHandle();
    next.add(again);
    ASSERT_TRUE(settle([&next] { return next.state().currentStep == 2; }));
    // Counts the config write that this test identifies as the credential send; across three
    // attempts it appears once.
    EXPECT_EQ(device.writesTo(testsupport::uuids::kConfig).count(QByteArray::fromHex("08047200")), 1)
        << "the stored credentials went out once";
}

TEST_F(PairingBlocTest, AFailedConnectionReportsBothErrors)
{
    // Removing this characteristic from the device's second service makes the connect fail during
    // setup.
    device.services[1].second.removeAll(testsupport::uuids::kProtoVersion);
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return errorMessages().size() >= 2; }));
    // The service's error arrives first as Connection failed, followed by the bloc's own message.
    EXPECT_EQ(errorMessages(),
              (QList<QString>{QStringLiteral("Connection failed"), QStringLiteral("Failed to connect to device")}));
    EXPECT_FALSE(bloc.state().isConnecting);
    EXPECT_EQ(bloc.state().currentStep, 0);
}

TEST_F(PairingBlocTest, EveryErrorTextMakesANewErrorState)
{
    // Signals are emitted directly, with no device involved; each produces a state even when the
    // text repeats.
    emit service->errorOccurred(QStringLiteral("one"));
    emit service->errorOccurred(QStringLiteral("two"));
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(errorMessages(),
              (QList<QString>{QStringLiteral("Connection failed"), QStringLiteral("Connection failed")}));
    // Each error is a new object, so two states with equal text still differ.
    EXPECT_NE(states[0].error, states[1].error);
}

TEST_F(PairingBlocTest, ResetDisconnectsAndKeepsTheDeviceType)
{
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 2; }));
    bloc.add(ResetPairing{});
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 0; }));
    DevicePairingState initial;
    initial.deviceType = DeviceType::nimbrel;
    // A reset returns to a default state except for the device type, which is kept.
    EXPECT_EQ(bloc.state(), initial);
    EXPECT_FALSE(device.connected());
}

TEST_F(PairingBlocTest, AClosedStateMachineIgnoresTheServiceAndKeepsTheDeviceConnected)
{
    connectTo(simulatedHandle());
    ASSERT_TRUE(settle([this] { return bloc.state().currentStep == 2; }));
    // After close, later signals change nothing, and closing does not disconnect the device.
    bloc.close();
    const qsizetype seen = states.size();
    emit service->errorOccurred(QStringLiteral("late"));
    emit service->connectionStageChanged(ConnectionStage::wifiConnected);
    EXPECT_EQ(states.size(), seen);
    EXPECT_TRUE(device.connected());
}

class WifiListBlocTest : public OnboardingFixture {
protected:
    device::WifiNetworkSelectionBloc bloc{*service};
};

TEST_F(WifiListBlocTest, ListsTheNetworksStrongestFirst)
{
    // Ordering is by the third value, the signal level: -45, -60, -70.
    device.networks = {{QByteArrayLiteral("Far"), 1, -70},
                       {QByteArrayLiteral("Near"), 6, -45},
                       {QByteArrayLiteral("Middle"), 11, -60}};
    // A scan needs a connected device, so the connect must succeed first.
    ASSERT_TRUE(connect());
    bloc.add(device::ScanWifiNetworks{});
    EXPECT_TRUE(bloc.state().isLoading);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !bloc.state().isLoading; }, 5s));
    QStringList ssids;
    for (const core::WifiNetwork& network : bloc.state().networks)
        ssids.append(network.ssid);
    EXPECT_EQ(ssids, (QStringList{QStringLiteral("Near"), QStringLiteral("Middle"), QStringLiteral("Far")}));
    EXPECT_EQ(bloc.state().error, std::nullopt);
}

TEST_F(WifiListBlocTest, ASecondScanKeepsTheFirstListUntilItEndsAndNoScanRunsTwice)
{
    device.networks = {{QByteArrayLiteral("Home"), 1, -50}};
    ASSERT_TRUE(connect());
    bloc.add(device::ScanWifiNetworks{});
    ASSERT_TRUE(testsupport::waitUntil([this] { return !bloc.state().isLoading; }, 5s));
    device.networks = {{QByteArrayLiteral("Home"), 1, -50}, {QByteArrayLiteral("Guest"), 6, -65}};
    // Writes are counted before the second scan, so only its writes are checked.
    const qsizetype startsBefore = device.writesTo(testsupport::uuids::kWifiScan).size();
    bloc.add(device::ScanWifiNetworks{});
    // The second add arrives while the first scan is still running and must not start another
    // scan.
    bloc.add(device::ScanWifiNetworks{});
    EXPECT_TRUE(bloc.state().isLoading);
    // The earlier list stays visible while the new scan loads.
    EXPECT_EQ(bloc.state().networks.size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([this] { return !bloc.state().isLoading; }, 5s));
    EXPECT_EQ(bloc.state().networks.size(), 2);
    // One scan: a start, status polls and result requests; a second scan would double the starts.
    const QList<QByteArray> writes = device.writesTo(testsupport::uuids::kWifiScan).mid(startsBefore);
    // The first write of a scan is its start; seeing it once proves that only one scan ran.
    EXPECT_EQ(writes.count(writes.first()), 1);
}

TEST_F(WifiListBlocTest, ADeviceThatSeesNothingGivesAnEmptyListWithoutError)
{
    // device.networks is left as constructed, so the device reports no networks.
    ASSERT_TRUE(connect());
    bloc.add(device::ScanWifiNetworks{});
    ASSERT_TRUE(testsupport::waitUntil([this] { return !bloc.state().isLoading; }, 5s));
    EXPECT_TRUE(bloc.state().networks.isEmpty());
    EXPECT_EQ(bloc.state().error, std::nullopt);
}

} // namespace
} // namespace onboardingtest
