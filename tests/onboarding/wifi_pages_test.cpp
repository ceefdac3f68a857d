/*
 * Tests the Wi-Fi onboarding pages in two layers. The device feature's pure helpers for signal
 * bands and colours, security labels and password checks are checked against parameter tables. The
 * QML pages are driven through WifiPagesTest, on the simulated device member that
 * OnboardingScreenTest provides. Each page test starts from SetUp's connected device and shows the
 * list or the password page. It drives the page by clicks, typing, drags or keys, then reads back
 * what reached the device, what the snack bar says and which credentials were stored. Tests that
 * need slower polling rebuild the provisioning service in the container and reconnect before
 * showing a page.
 */
#include "onboarding_screen_test.h"

#include "features/device/wifi_network_view.h"
#include "features/device/wifi_password_entry_page_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <functional>

namespace onboardingtest {
namespace {

// Both pages are opened directly by resource URL, not through the flow that normally leads to
// them.
const QString kPasswordPage = QStringLiteral("qrc:/Draviks/Device/WifiPasswordEntryPage.qml");
const QString kNetworkList = QStringLiteral("qrc:/Draviks/Device/WifiNetworkSelectionPage.qml");

// One row of the signal table: the reported RSSI and the label and colour that networkView must
// derive from it.
struct SignalCase {
    int rssi;
    const char* description;
    QColor color;
};

class SignalLabelTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalLabelTest, DescribesAndColoursTheSignal)
{
    // Only the RSSI varies between rows; the name and the other two values are held fixed, so each
    // row isolates the RSSI's effect.
    const QVariantMap view = device::networkView({QStringLiteral("Net"), GetParam().rssi, 1, 3});
    EXPECT_EQ(view.value(QStringLiteral("signalDescription")).toString(), QString::fromLatin1(GetParam().description));
    EXPECT_EQ(view.value(QStringLiteral("signalColor")).value<QColor>(), GetParam().color);
}

// The rows pin the band edges. -20, above -30, is still Excellent, so there is no upper cut-off.
// -86 is the last Weak value, and -87 already reads Very Weak.
INSTANTIATE_TEST_SUITE_P(Bands, SignalLabelTest,
                         ::testing::Values(SignalCase{-30, "Excellent", QColor(0x4c, 0xaf, 0x50)},
                                           SignalCase{-20, "Excellent", QColor(0x4c, 0xaf, 0x50)},
                                           SignalCase{-86, "Weak", QColor(0xff, 0x57, 0x22)},
                                           SignalCase{-87, "Very Weak", QColor(0xf4, 0x43, 0x36)}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             // Test names may only hold letters, digits and underscores, so the
                             // RSSI is negated: -87 runs as Rssi87.
                             return "Rssi" + std::to_string(-info.param.rssi);
                         });

TEST(SecurityLabelTest, NamesEveryAuthModeWithTheFewLabelsThePagesUse)
{
    // Indexed by auth mode: 0 Open, 1 WEP, 2 WPA, 3 WPA2, 4 and 5 Unknown, 6 and 7 WPA3, 8
    // Unknown. Several modes share a label, and every mode but 0 counts as secured.
    const QStringList labels{QStringLiteral("Open"), QStringLiteral("WEP"),     QStringLiteral("WPA"),
                             QStringLiteral("WPA2"), QStringLiteral("Unknown"), QStringLiteral("Unknown"),
                             QStringLiteral("WPA3"), QStringLiteral("WPA3"),    QStringLiteral("Unknown")};
    for (int auth = 0; auth < labels.size(); ++auth) {
        EXPECT_EQ(device::securityLabel(auth), labels[auth]) << auth;
        EXPECT_EQ(device::isSecured(auth), auth != 0) << auth;
    }
    // An empty SSID is shown under a fixed name rather than blank.
    EXPECT_EQ(device::displayName(QString()), QStringLiteral("Hidden Network"));
}

// An empty error means the password is accepted.
struct PasswordCase {
    int auth;
    const char* password;
    const char* error;
};

class PasswordCheckTest : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordCheckTest, ChecksThePassword)
{
    EXPECT_EQ(device::validateWifiPassword(GetParam().auth, QString::fromLatin1(GetParam().password)),
              QString::fromLatin1(GetParam().error));
}

// The rows show the two checks are independent. An empty password passes only for open mode 0, yet
// a short non-empty one fails even there, and eight characters is the first length accepted.
INSTANTIATE_TEST_SUITE_P(Cases, PasswordCheckTest,
                         ::testing::Values(PasswordCase{0, "", ""},
                                           PasswordCase{3, "", "Password is required for secured networks"},
                                           PasswordCase{3, "1234567", "Password must be at least 8 characters"},
                                           PasswordCase{0, "1234567", "Password must be at least 8 characters"},
                                           PasswordCase{3, "12345678", ""}),
                         [](const ::testing::TestParamInfo<PasswordCase>& info) {
                             // Named from the mode and the password length, so the row {3,
                             // "1234567"} runs as Auth3Length7.
                             return "Auth" + std::to_string(info.param.auth) + "Length" +
                                    std::to_string(std::string(info.param.password).size());
                         });

// Page tests over a device already connected through the provisioning service, with helpers that
// build the view a page expects and press its connect button.
class WifiPagesTest : public OnboardingScreenTest {
protected:
    void SetUp() override
    {
        OnboardingScreenTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that call, so this check stops the
        // connection attempt on a half-built fixture.
        if (HasFatalFailure())
            return;
        // A connected device, as the pairing page leaves it at the network list.
        const platform::BleDevice handle{testsupport::SimulatedDevice::kRemoteId, device.platformName};
        // A failed connection aborts the test before any page is shown.
        ASSERT_TRUE(testsupport::awaitTask(service().connectToDevice(handle, QStringLiteral("user-1"))));
        // The units list is pushed first, so every page a test shows sits above it on the
        // navigator's stack.
        showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    }

    QVariantMap network(const QString& ssid, int auth, int rssi = -50)
    {
        // Built through the same networkView the pages use, with the RSSI defaulting to -50 and a
        // fixed 6 as the third value.
        return device::networkView({ssid, rssi, 6, auth});
    }

    QQuickItem* showPasswordPage(const QVariantMap& shown)
    {
        // The view map is handed to the page as its network property, as if the network had been
        // chosen from the list.
        return showPage(kPasswordPage, {{QStringLiteral("network"), shown}});
    }

    void submit() { click(QStringLiteral("wifiPassword.connect")); }
};

TEST_F(WifiPagesTest, TheListShowsTheDevicesNetworksStrongestFirstAndOpensThePasswordPage)
{
    // Listed weaker first, so the page must reorder them: Near at -35 beats Far at -80 and becomes
    // row 0.
    device.networks = {{QByteArrayLiteral("Far"), 1, -80}, {QByteArrayLiteral("Near"), 6, -35}};
    showPage(kNetworkList);
    // Waits up to eight seconds, because the rows appear only once the device's networks have come
    // back through the service.
    QQuickItem* first = waitFor(QStringLiteral("wifiList.network0"), 8000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->property("title").toString(), QStringLiteral("Near"));
    EXPECT_EQ(waitFor(QStringLiteral("wifiList.network1"))->property("title").toString(), QStringLiteral("Far"));
    // Choosing a row opens the password page for that network.
    click(QStringLiteral("wifiList.network0"));
    EXPECT_EQ(textOf(QStringLiteral("wifiPassword.ssid")), QStringLiteral("Near"));
}

TEST_F(WifiPagesTest, ADeviceThatSeesNoNetworksOffersAnotherScan)
{
    // The simulated device starts with no networks, so the list lands on its empty state.
    showPage(kNetworkList);
    waitFor(QStringLiteral("wifiList.empty"), 8000);
    grab(QStringLiteral("onboarding_wifi_list_empty_dark.png"));
    // A network added only after the empty state shows up on scanAgain, so the button must ask the
    // device again rather than redraw the old result.
    device.networks = {{QByteArrayLiteral("Late"), 1, -60}};
    click(QStringLiteral("wifiList.scanAgain"));
    EXPECT_TRUE(waitFor(QStringLiteral("wifiList.network0"), 8000));
}

TEST_F(WifiPagesTest, AnInvalidPasswordKeepsThePageWithTheChecksMessage)
{
    showPasswordPage(network(QStringLiteral("Home"), 3));
    submit();
    EXPECT_TRUE(waitUntil([this] {
        return find(QStringLiteral("wifiPassword.password"))->property("errorText").toString() ==
               QStringLiteral("Password is required for secured networks");
    }));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("1234567"));
    submit();
    EXPECT_TRUE(waitUntil([this] {
        return find(QStringLiteral("wifiPassword.password"))->property("errorText").toString() ==
               QStringLiteral("Password must be at least 8 characters");
    }));
    grab(QStringLiteral("onboarding_wifi_password_error_dark.png"));
    // Both checks fail before anything is sent: the page stays, and the device never receives an
    // SSID.
    EXPECT_TRUE(find(QStringLiteral("wifiPasswordEntryPage")));
    EXPECT_TRUE(device.receivedSsid.isEmpty());
}

TEST_F(WifiPagesTest, ALongPasteKeepsTheFirst64Characters)
{
    QQuickItem* page = showPasswordPage(network(QStringLiteral("Home"), 3));
    auto* state = stateOf<device::WifiPasswordEntryPageState>(page);
    ASSERT_TRUE(state);
    const QString pasted = QString(70, QLatin1Char('k'));
    // The 64-character cap is checked twice, through the state's setter and through the QML
    // input's text. In each case 70 characters go in and the first 64 are kept.
    state->setPassword(pasted);
    EXPECT_EQ(state->password(), pasted.left(64));
    QQuickItem* input = waitFor(QStringLiteral("wifiPassword.password.input"));
    ASSERT_TRUE(input);
    input->setProperty("text", pasted);
    EXPECT_EQ(input->property("text").toString().size(), 64);
}

TEST_F(WifiPagesTest, ConnectingSavesTheTrimmedSsidSendsItAsListedAndEndsOnTheDevicesScreenAlone)
{
    // The trailing space shows that the two copies differ. The device receives "Home " as listed,
    // while the stored credentials keep the trimmed "Home".
    showPasswordPage(network(QStringLiteral("Home "), 3));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("secret123"));
    grab(QStringLiteral("onboarding_wifi_password_dark.png"));
    // A light-theme shot of the same page, then back to dark so that later grabs match their _dark
    // names.
    material::Theme::instance().setDark(false);
    grab(QStringLiteral("onboarding_wifi_password_light.png"));
    material::Theme::instance().setDark(true);
    // Three connecting replies and a 150 ms delay on config replies keep the connecting page up
    // long enough to read its labels and grab it.
    device.connectingReplies = 3;
    device.replyDelay.insert(testsupport::uuids::kConfig, std::chrono::milliseconds(150));
    submit();
    waitFor(QStringLiteral("deviceConnectingPage"));
    EXPECT_EQ(textOf(QStringLiteral("connecting.deviceName")), QStringLiteral("Nimbrel Kitchen"));
    EXPECT_EQ(textOf(QStringLiteral("connecting.ssid")), QStringLiteral("Home "));
    grab(QStringLiteral("onboarding_connecting_dark.png"));
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(device.receivedSsid, QByteArrayLiteral("Home "));
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("secret123"));
    const std::optional<core::WiFiCredentials> stored = storedCredentials();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ssid, QStringLiteral("Home"));
    EXPECT_EQ(stored->nickname, QStringLiteral("Home"));
    EXPECT_EQ(stored->password, QStringLiteral("secret123"));
    EXPECT_TRUE(stored->is24GHz);
}

TEST_F(WifiPagesTest, NothingIsStoredWithTheSaveFlagClearedOrForAnOpenNetwork)
{
    showPasswordPage(network(QStringLiteral("Home"), 3));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("secret123"));
    // The save flag starts set, so one click clears it; the test above stores credentials without
    // touching it.
    click(QStringLiteral("wifiPassword.save"));
    grab(QStringLiteral("onboarding_wifi_password_unsaved_dark.png"));
    submit();
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(storedCredentials(), std::nullopt);

    // Back to the base stack, so the second half starts like a fresh test.
    resetStack();
    showPasswordPage(network(QStringLiteral("Cafe"), 0));
    submit();
    // An open network submits with no password. Waiting for its SSID on the device makes the
    // nothing-stored check follow a real join attempt.
    ASSERT_TRUE(waitUntil([this] { return device.receivedSsid == QByteArrayLiteral("Cafe"); }));
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(storedCredentials(), std::nullopt);
}

TEST_F(WifiPagesTest, AFailedJoinEndsOnTheDevicesScreenWithTheDevicesReason)
{
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    // With an empty SSID both pages show the hidden-network name, and the error text leaves out
    // the quoted name that the "Home" cases include.
    showPasswordPage(network(QString(), 3));
    EXPECT_EQ(textOf(QStringLiteral("wifiPassword.ssid")), QStringLiteral("Hidden Network"));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("wrong-pass"));
    submit();
    waitFor(QStringLiteral("deviceConnectingPage"));
    EXPECT_EQ(textOf(QStringLiteral("connecting.ssid")), QStringLiteral("Hidden Network"));
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(snackBarText(),
              QStringLiteral("The device could not join the network: Authentication failed - check WiFi password"));
    grab(QStringLiteral("onboarding_join_failed_dark.png"));
}

TEST_F(WifiPagesTest, WithoutAConnectedDeviceTheConnectingPageNamesItDeviceAndTheServicesErrorIsShown)
{
    // With the service disconnected, the join fails in the service with its own error text, and
    // the connecting page falls back to "Device" for the name.
    testsupport::awaitTask(service().disconnect());
    showPasswordPage(network(QStringLiteral("Home"), 0));
    submit();
    EXPECT_EQ(textOf(QStringLiteral("connecting.deviceName")), QStringLiteral("Device"));
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(
        snackBarText(),
        QStringLiteral("The device could not join the network \"Home\": Failed to connect: Device not connected"));
}

TEST_F(WifiPagesTest, APasswordSubmittedDuringARefreshScanReachesTheDeviceOnceTheScanHasEnded)
{
    // A client that waits half a second between scan status polls, so that a scan the device
    // keeps "not finished" runs for a few seconds, however slowly the machine moves.
    core::ProvisioningTiming slowScan = quickTiming();
    slowScan.client.scanPollInterval = 500ms;
    // The container is emptied and given a factory with the slower timing. The next service() call
    // builds the new service, which starts unconnected, so the device is connected again.
    core::di().reset();
    core::di().registerLazySingleton<core::DeviceProvisioningService>(
        [this, slowScan] { return std::make_unique<core::DeviceProvisioningService>(platform.pair.app(), slowScan); });
    const platform::BleDevice handle{testsupport::SimulatedDevice::kRemoteId, device.platformName};
    ASSERT_TRUE(testsupport::awaitTask(service().connectToDevice(handle, QStringLiteral("user-1"))));

    device.networks = {{QByteArrayLiteral("Home"), 6, -40}};
    showPage(kNetworkList);
    QQuickItem* row = waitFor(QStringLiteral("wifiList.network0"), 8000);
    ASSERT_TRUE(row);
    // The rescan runs until the test lets it finish.
    device.statusPollsBeforeFinished = 1000;
    // The exact bytes written to the scan characteristic when a scan starts. Counting whole
    // matches tells a fresh scan start apart from other traffic there.
    const QByteArray scanStart = QByteArray::fromHex("080052080801100018002078");
    const auto scanStarts = [&] { return device.writesTo(testsupport::uuids::kWifiScan).count(scanStart); };
    const qsizetype scanStartsBefore = scanStarts();
    // Dragging the first row 300 pixels down pulls the list to refresh it.
    drag(row, QPoint(0, 300));
    ASSERT_TRUE(waitUntil([&] { return scanStarts() > scanStartsBefore; })) << "the pull starts a rescan";
    click(QStringLiteral("wifiList.network0"));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("secret123"));
    // Scan operations so far; a larger count later proves the scan was still being polled after
    // the submit.
    const qsizetype scanOperationsAtSubmit = device.methodsOn(testsupport::uuids::kWifiScan).size();
    submit();
    waitFor(QStringLiteral("deviceConnectingPage"));
    EXPECT_TRUE(device.receivedPassphrase.isEmpty()) << "nothing goes out while the device scans";
    // Letting the scan finish is what releases the held credentials.
    device.statusPollsBeforeFinished = 0;
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(snackBarText(), QString()) << "the device joined";
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("secret123"));

    // The rescan was still running at the submit and ended before the credentials went out, once.
    qsizetype lastScanOperation = -1;
    QList<qsizetype> setConfigWrites;
    // Walks the operation log once. It keeps the index of the last scan operation and of every
    // config write whose bytes begin with the fixed prefix the test treats as sending credentials.
    for (qsizetype i = 0; i < device.operations.size(); ++i) {
        const testsupport::GattOperation& operation = device.operations[i];
        if (operation.characteristic == testsupport::uuids::kWifiScan)
            lastScanOperation = i;
        if (operation.characteristic == testsupport::uuids::kConfig &&
            operation.method == QLatin1String("writeCharacteristic") &&
            operation.value.startsWith(QByteArray::fromHex("0802")))
            setConfigWrites.append(i);
    }
    EXPECT_GT(device.methodsOn(testsupport::uuids::kWifiScan).size(), scanOperationsAtSubmit);
    // Exactly one such write, after the final scan operation: the password waited for the scan and
    // was not sent twice.
    ASSERT_EQ(setConfigWrites.size(), 1);
    EXPECT_GT(setConfigWrites.first(), lastScanOperation);
}

TEST_F(WifiPagesTest, TheBackKeysLeaveTheConnectingPageInPlaceAndItsOutcomeIsShown)
{
    // A device that says "connecting" for about two seconds, asked every half second.
    core::ProvisioningTiming slowJoin = quickTiming();
    slowJoin.client.statusPollInterval = 500ms;
    slowJoin.client.statusPollAttempts = 30;
    core::di().reset();
    core::di().registerLazySingleton<core::DeviceProvisioningService>(
        [this, slowJoin] { return std::make_unique<core::DeviceProvisioningService>(platform.pair.app(), slowJoin); });
    const platform::BleDevice handle{testsupport::SimulatedDevice::kRemoteId, device.platformName};
    ASSERT_TRUE(testsupport::awaitTask(service().connectToDevice(handle, QStringLiteral("user-1"))));
    device.connectingReplies = 4;
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    // QTest delivers the key and mouse events to this window; activating it first lets the keys
    // reach the page that has focus.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    showPasswordPage(network(QStringLiteral("Home"), 3));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("secret123"));
    submit();
    ASSERT_TRUE(waitFor(QStringLiteral("deviceConnectingPage")));
    // Depth is taken once the connecting page is on top; none of the back gestures may change it.
    const int depth = navigator->depth();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [this] { QTest::keyClick(window.get(), Qt::Key_Escape); }},
        {"Alt+Left", [this] { QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier); }},
        {"the mouse's back button",
         [this] { QTest::mouseClick(window.get(), Qt::BackButton, Qt::NoModifier, QPoint(200, 200)); }},
    };
    // Each way is tried in turn, with 100 ms for any navigation to happen, and the page must still
    // be there after every one.
    for (const auto& [how, press] : ways) {
        press();
        QTest::qWait(100);
        EXPECT_TRUE(find(QStringLiteral("deviceConnectingPage"))) << "left by " << how;
        EXPECT_EQ(navigator->depth(), depth) << how;
    }
    // With the back gestures ignored, the join still runs to its end, and its failure is shown.
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(
        snackBarText(),
        QStringLiteral("The device could not join the network \"Home\": Authentication failed - check WiFi password"));
}

// One way a join can end: the device's answer, when it drops the link, the expected snack bar and
// whether the credentials survive.
struct JoinCase {
    const char* name;
    testsupport::JoinOutcome outcome;
    testsupport::LinkDrop linkDrop;
    const char* shown; // the snack bar over the devices screen; empty for none
    bool credentialsKept;
};

// Parameterised over the same fixture, so each row starts from SetUp's connected device.
class JoinOutcomeTest : public WifiPagesTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinOutcomeTest, TheDevicesScreenTellsHowTheJoinEndedAndOnlyRefusedCredentialsAreForgotten)
{
    device.outcome = GetParam().outcome;
    device.linkDrop = GetParam().linkDrop;
    showPasswordPage(network(QStringLiteral("Home"), 3));
    enterText(QStringLiteral("wifiPassword.password"), QStringLiteral("secret123"));
    submit();
    ASSERT_TRUE(onlyDevicesScreenLeft());
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("secret123"));
    EXPECT_EQ(snackBarText(), QString::fromUtf8(GetParam().shown));
    // Whenever a snack bar is up, it must use the theme's error colour.
    if (messenger->currentSnackBar()) {
        EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    }
    const std::optional<core::WiFiCredentials> stored = storedCredentials();
    EXPECT_EQ(stored.has_value(), GetParam().credentialsKept);
    if (stored) {
        EXPECT_EQ(stored->password, QStringLiteral("secret123"));
    }
}

// Only the device's refusals, a wrong password or an unknown network, forget the credentials,
// while a generic connection failure keeps them. A link lost during polling shows nothing and
// keeps them, even though the device is set to answer with a wrong password.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, JoinOutcomeTest,
    ::testing::Values(
        JoinCase{"Joins", testsupport::JoinOutcome::joins, testsupport::LinkDrop::never, "", true},
        JoinCase{"WrongPassword", testsupport::JoinOutcome::wrongPassword, testsupport::LinkDrop::never,
                 "The device could not join the network \"Home\": Authentication failed - check WiFi password", false},
        JoinCase{"NetworkNotFound", testsupport::JoinOutcome::networkNotFound, testsupport::LinkDrop::never,
                 "The device could not join the network \"Home\": Network not found - check WiFi name", false},
        JoinCase{"ConnectionFailed", testsupport::JoinOutcome::connectionFailed, testsupport::LinkDrop::never,
                 "The device could not join the network \"Home\": Connection failed", true},
        // A device that restarts onto the network drops the link while it is being asked.
        JoinCase{"LinkLostWhilePolling", testsupport::JoinOutcome::wrongPassword,
                 testsupport::LinkDrop::afterApplyReply, "", true}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace onboardingtest
