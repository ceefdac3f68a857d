/*
 * Drives the add-device and pairing pages through the navigator and checks their texts, the stack
 * depth and what the simulated device receives. Each test opens a page with showPage, clicks items
 * by object name and waits for others to appear. pairingPageWithFoundDevice gives most tests their
 * common start: a Nimbrel pairing page whose scan has ended with one device listed. The device,
 * the stored credentials and the preferences are shaped before the page opens, so the flow reads
 * them. Several tests grab a screenshot in the dark theme, then switch material::Theme to light
 * and grab again.
 */
#include "onboarding_screen_test.h"

#include "features/device_pairing/device_pairing_page_state.h"
#include "material/navigation/navigator.h"

namespace onboardingtest {
namespace {

using pairing::DevicePairingPageState;

// The two pages under test, opened directly with showPage or reached through the add page's start
// button.
const QString kAddDevicePage = QStringLiteral("qrc:/Draviks/DevicePairing/AddDevicePage.qml");
const QString kPairingPage = QStringLiteral("qrc:/Draviks/DevicePairing/DevicePairingPage.qml");

// Adds to the onboarding screen fixture the shared starting point of a pairing page with its
// device found, and a check for whether that page is still on screen.
class PairingPagesTest : public OnboardingScreenTest {
protected:
    // The pairing page for the Nimbrel line with the simulated device found.
    DevicePairingPageState* pairingPageWithFoundDevice()
    {
        // The page takes its device line from the "deviceType" property. With the simulated device
        // renamed to another line (see the scan-again test) nothing is found, so this value
        // decides what gets listed.
        QQuickItem* page = showPage(kPairingPage, {{QStringLiteral("deviceType"), QStringLiteral("nimbrel")}});
        auto* state = stateOf<DevicePairingPageState>(page);
        // Returns null instead of failing here, so callers ASSERT_TRUE the result and stop the
        // test.
        if (!state)
            return nullptr;
        // Exactly one match is expected: the fixture's single simulated device.
        EXPECT_TRUE(waitUntil([state] { return state->devices().size() == 1; }));
        // The scan's 25 s timer, run early.
        state->bloc()->add(pairing::StopScanning{});
        // The first row's connect button only appears after the stop, so waiting for it proves the
        // list has moved from scanning to its results.
        waitFor(QStringLiteral("deviceList.connect0"));
        return state;
    }

    // Looks the page up by object name, so it turns false once the page has left the stack.
    bool pairingPageOpen() { return find(QStringLiteral("devicePairingPage")) != nullptr; }
};

// Checks the start button's label and the five numbered setup steps word for word.
TEST_F(PairingPagesTest, AddDevicePageExplainsTheProcedure)
{
    showPage(kAddDevicePage);
    EXPECT_EQ(textOf(QStringLiteral("addDevice.start")), QStringLiteral("Start Device Setup"));
    EXPECT_EQ(textOf(QStringLiteral("addDevice.instructions")),
              QStringLiteral("1. Make sure your device is in pairing mode\n2. Enable Bluetooth on your phone\n"
                             "3. Ensure you have 2.4GHz WiFi network credentials ready\n"
                             "4. Tap \"Start Device Setup\" to begin\n5. Follow the on-screen instructions"));
    grab(QStringLiteral("onboarding_add_device_dark.png"));
    // The second grab is taken from the same page after the switch, so the two images differ only
    // in theme.
    material::Theme::instance().setDark(false);
    grab(QStringLiteral("onboarding_add_device_light.png"));
}

TEST_F(PairingPagesTest, ThePickerListsTheLinesAndGoingBackLeavesTheAddPageIdle)
{
    showPage(kAddDevicePage);
    click(QStringLiteral("addDevice.start"));
    waitFor(QStringLiteral("deviceTypeSelectionPage"));
    QQuickItem* orvane = waitFor(QStringLiteral("deviceType.orvane"));
    QQuickItem* quilvo = waitFor(QStringLiteral("deviceType.quilvo"));
    QQuickItem* nimbrel = waitFor(QStringLiteral("deviceType.nimbrel"));
    ASSERT_TRUE(orvane && quilvo && nimbrel);
    // Smaller y means higher on screen, so the order is Orvane, then Quilvo, then Nimbrel from top
    // to bottom.
    EXPECT_LT(orvane->y(), quilvo->y());
    EXPECT_LT(quilvo->y(), nimbrel->y());
    grab(QStringLiteral("onboarding_type_picker_dark.png"));
    // Leaves the picker without choosing a line. The start button must then drop its busy
    // "Connecting..." state (see the busy-page test), with the add page alone at depth 1.
    navigator->pop();
    ASSERT_TRUE(waitUntil([this] { return !find(QStringLiteral("deviceTypeSelectionPage")); }));
    EXPECT_EQ(textOf(QStringLiteral("addDevice.start")), QStringLiteral("Start Device Setup"));
    EXPECT_TRUE(find(QStringLiteral("addDevice.start"))->isEnabled());
    EXPECT_EQ(navigator->depth(), 1);
}

// Opens the Nimbrel page, leaves it, then opens the Orvane page, and checks that the second
// opening builds a new state object with a new bloc.
TEST_F(PairingPagesTest, AChosenLineOpensItsPairingPageAndEachOpeningHasItsOwnStateMachine)
{
    showPage(kAddDevicePage);
    click(QStringLiteral("addDevice.start"));
    click(QStringLiteral("deviceType.nimbrel"));
    QQuickItem* bar = waitFor(QStringLiteral("pairing.bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->property("title").toString(), QStringLiteral("Connect Nimbrel Device"));
    auto* first = find(QStringLiteral("devicePairingPage"))->findChild<DevicePairingPageState*>();
    ASSERT_TRUE(first);
    // QPointer turns null if the bloc is deleted on pop, so the check after the pop can read it
    // without touching freed memory.
    QPointer<pairing::DevicePairingBloc> firstBloc(first->bloc());
    // The scanning text names the chosen line, which shows the deviceType reached the page.
    EXPECT_TRUE(waitUntil([this] {
        return textOf(QStringLiteral("deviceList.scanningText")) == QStringLiteral("Scanning for Nimbrel devices...");
    }));
    EXPECT_EQ(textOf(QStringLiteral("pairing.stage")), QStringLiteral("Scanning for devices..."));
    grab(QStringLiteral("onboarding_pairing_scanning_dark.png"));

    navigator->pop();
    ASSERT_TRUE(waitUntil([this] {
        return find(QStringLiteral("addDevice.start")) && find(QStringLiteral("addDevice.start"))->isEnabled();
    }));
    // Leaving must end the first bloc: it is either deleted (null pointer) or closed.
    EXPECT_TRUE(!firstBloc || firstBloc->isClosed());
    EXPECT_EQ(textOf(QStringLiteral("addDevice.start")), QStringLiteral("Start Device Setup"));

    click(QStringLiteral("addDevice.start"));
    click(QStringLiteral("deviceType.orvane"));
    ASSERT_TRUE(waitUntil([this] {
        QQuickItem* bar = find(QStringLiteral("pairing.bar"));
        return bar && bar->property("title").toString() == QStringLiteral("Connect Orvane Device");
    }));
    auto* second = find(QStringLiteral("devicePairingPage"))->findChild<DevicePairingPageState*>();
    ASSERT_TRUE(second);
    // If the first bloc was deleted, data() is null, and a live second bloc still differs from it.
    EXPECT_NE(second->bloc(), firstBloc.data());
}

// While the pairing page is on top, the add page stays at stack index 0 and its start button reads
// "Connecting..." and is disabled.
TEST_F(PairingPagesTest, TheAddPageIsBusyWhileThePairingPageIsOpen)
{
    showPage(kAddDevicePage);
    click(QStringLiteral("addDevice.start"));
    click(QStringLiteral("deviceType.quilvo"));
    waitFor(QStringLiteral("devicePairingPage"));
    QQuickItem* addPage = navigator->pageItem(0);
    ASSERT_TRUE(addPage);
    QQuickItem* start = nullptr;
    // The search is limited to the item at index 0, so the button checked is the one on the
    // covered add page.
    for (QQuickItem* item : addPage->findChildren<QQuickItem*>()) {
        if (item->objectName() == QStringLiteral("addDevice.start"))
            start = item;
    }
    ASSERT_TRUE(start);
    EXPECT_EQ(start->property("text").toString(), QStringLiteral("Connecting..."));
    EXPECT_FALSE(start->isEnabled());
}

TEST_F(PairingPagesTest, FoundDevicesAreListedWhenTheScanEndsWithACountInThePlural)
{
    ASSERT_TRUE(pairingPageWithFoundDevice());
    // The count text keeps the plural "devices" even for one device.
    EXPECT_EQ(textOf(QStringLiteral("deviceList.count")), QStringLiteral("Found 1 devices"));
    QQuickItem* row = waitFor(QStringLiteral("deviceList.row0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("Nimbrel Kitchen"));
    // The row's subtitle is the device's remote identifier.
    EXPECT_EQ(row->property("subtitle").toString(), testsupport::SimulatedDevice::kRemoteId);
    grab(QStringLiteral("onboarding_pairing_found_dark.png"));
    material::Theme::instance().setDark(false);
    grab(QStringLiteral("onboarding_pairing_found_light.png"));
}

TEST_F(PairingPagesTest, WithoutPermissionProblemsAndNoDevicesScanAgainIsOffered)
{
    // The simulated device now carries another line's name while the page looks for Nimbrel, so
    // the scan finds nothing.
    device.platformName = QStringLiteral("Orvane Porch");
    QQuickItem* page = showPage(kPairingPage, {{QStringLiteral("deviceType"), QStringLiteral("nimbrel")}});
    auto* state = stateOf<DevicePairingPageState>(page);
    ASSERT_TRUE(state);
    // Waits for a running scan first, so StopScanning ends a real scan and the empty state
    // follows.
    ASSERT_TRUE(waitUntil([state] { return state->isScanning(); }));
    state->bloc()->add(pairing::StopScanning{});
    waitFor(QStringLiteral("deviceList.empty"));
    waitFor(QStringLiteral("deviceList.scanAgain"));
    grab(QStringLiteral("onboarding_pairing_none_dark.png"));
    click(QStringLiteral("deviceList.scanAgain"));
    // Scan again must restart scanning on the same state object.
    EXPECT_TRUE(waitUntil([state] { return state->isScanning(); }));
}

TEST_F(PairingPagesTest, AFailedConnectionIsReportedAndTheListStays)
{
    // Removing the protocol-version characteristic from the provisioning service makes the
    // connection fail after the device is found.
    device.services[1].second.removeAll(testsupport::uuids::kProtoVersion);
    ASSERT_TRUE(pairingPageWithFoundDevice());
    QStringList shown;
    // Each snack bar replaces the previous one and only the current one can be read, so every new
    // text is collected as it appears. The contains check skips repeats when the same bar changes
    // again.
    QObject::connect(messenger, &material::Messenger::snackBarChanged, messenger, [this, &shown] {
        if (messenger->currentSnackBar() && !shown.contains(messenger->currentSnackBar()->text))
            shown.append(messenger->currentSnackBar()->text);
    });
    click(QStringLiteral("deviceList.connect0"));
    // The 12 s limit leaves room for the whole connection attempt to fail.
    EXPECT_TRUE(waitUntil([&shown] { return shown.size() >= 2; }, 12000));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Connection failed"), QStringLiteral("Failed to connect to device")}));
    EXPECT_TRUE(find(QStringLiteral("deviceList.connect0")));
    // Reads 0 when no snack bar is current, so the comparison fails rather than dereferencing
    // null.
    EXPECT_EQ(messenger->currentSnackBar() ? messenger->currentSnackBar()->durationMs : 0, 3000);
}

TEST_F(PairingPagesTest, WithoutStoredCredentialsTheDevicesNetworksAreListedWithoutTheTitleBar)
{
    // Entries are SSID, channel, signal strength, then an optional BSSID and auth mode (compare
    // the WifiNetwork conversion in the provisioning service tests).
    device.networks = {{QByteArrayLiteral("Attic"), 1, -90, QByteArray::fromHex("a1a2a3a4a5a6"), 0},
                       {QByteArrayLiteral("Home"), 6, -40}};
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    // The page puts the stronger Home (-40) at row 0 and Attic (-90) at row 1, although the device
    // reports Attic first.
    QQuickItem* weaker = waitFor(QStringLiteral("wifiList.network1"), 8000);
    ASSERT_TRUE(weaker);
    EXPECT_EQ(weaker->property("title").toString(), QStringLiteral("Attic"));
    EXPECT_EQ(waitFor(QStringLiteral("wifiList.network0"))->property("title").toString(), QStringLiteral("Home"));
    EXPECT_FALSE(find(QStringLiteral("pairing.bar")));
    EXPECT_EQ(textOf(QStringLiteral("pairing.stage")), QStringLiteral("Preparing WiFi setup..."));
    // With no user_id preference, the literal default id goes to the device.
    EXPECT_EQ(device.receivedUserId, QByteArrayLiteral("default_user")) << "no user id is stored";
    grab(QStringLiteral("onboarding_wifi_list_dark.png"));
    material::Theme::instance().setDark(false);
    grab(QStringLiteral("onboarding_wifi_list_light.png"));
}

TEST_F(PairingPagesTest, TheSignedInUsersIdGoesToTheDevice)
{
    // The stored user_id preference is what the device must receive.
    platform.preferences.setValue(QStringLiteral("user_id"), QStringLiteral("owner-17"));
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    ASSERT_TRUE(waitUntil([this] { return !device.receivedUserId.isEmpty(); }, 8000));
    EXPECT_EQ(device.receivedUserId, QByteArrayLiteral("owner-17"));
}

TEST_F(PairingPagesTest, StoredCredentialsEndOnTheDevicesScreenAloneAfterTheSuccessView)
{
    storeCredentials(QStringLiteral("Home"), QStringLiteral("secret123"));
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    waitFor(QStringLiteral("pairing.goToDevices"), 8000);
    EXPECT_EQ(textOf(QStringLiteral("pairing.stage")), QStringLiteral("WiFi connected successfully!"));
    EXPECT_EQ(device.receivedSsid, QByteArrayLiteral("Home"));
    grab(QStringLiteral("onboarding_success_dark.png"));
    // Checked as soon as the success view shows, before the delayed hand-over has run.
    EXPECT_FALSE(find(QStringLiteral("standIn.devices"))) << "the hand-over waits 3 s";
    ASSERT_TRUE(onlyDevicesScreenLeft());
}

// Clicking goToDevices hands over at once. The 3.5 s wait outlasts the 3 s timer, and no depth
// change may follow.
TEST_F(PairingPagesTest, GoToDevicesHandsOverOnceAndTheTimerDoesNothingLater)
{
    storeCredentials(QStringLiteral("Home"), QStringLiteral("secret123"));
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    click(QStringLiteral("pairing.goToDevices"));
    ASSERT_TRUE(onlyDevicesScreenLeft());
    int pushes = 0;
    // Counts any stack change after the hand-over. One late push or pop from the timer would make
    // this nonzero.
    QObject::connect(navigator, &material::Navigator::depthChanged, navigator, [&pushes] { ++pushes; });
    QTest::qWait(3500);
    EXPECT_EQ(pushes, 0);
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(PairingPagesTest, AFailedJoinShowsTheFailureViewAndTryAgainStartsOver)
{
    // The device refuses the stored password, so joining with it ends in the failure view.
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    storeCredentials(QStringLiteral("Home"), QStringLiteral("old-password"));
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    waitFor(QStringLiteral("pairing.tryAgain"), 8000);
    EXPECT_EQ(textOf(QStringLiteral("pairing.failureMessage")), QStringLiteral("Failed to connect to WiFi network"));
    EXPECT_EQ(textOf(QStringLiteral("pairing.stage")), QStringLiteral("WiFi connection failed"));
    grab(QStringLiteral("onboarding_failure_dark.png"));
    click(QStringLiteral("pairing.tryAgain"));
    waitFor(QStringLiteral("deviceList.scanAgain"));
    // Try again goes back to the device list and drops the Bluetooth connection.
    EXPECT_FALSE(device.connected());
}

TEST_F(PairingPagesTest, AWrongStoredPasswordIsForgottenAndTheNextOnboardingShowsTheListAndThePasswordPage)
{
    device.outcome = testsupport::JoinOutcome::wrongPassword;
    device.networks = {{QByteArrayLiteral("Home"), 6, -40}};
    storeCredentials(QStringLiteral("Home"), QStringLiteral("old-password"));
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    waitFor(QStringLiteral("pairing.tryAgain"), 8000);
    EXPECT_EQ(device.receivedPassphrase, QByteArrayLiteral("old-password"));
    // Credentials the network refused are removed from storage.
    EXPECT_TRUE(waitUntil([this] { return !storedCredentials(); })) << "the network refused them";

    // The user gives up and starts a new onboarding from its first page.
    click(QStringLiteral("pairing.bar.leading"));
    ASSERT_TRUE(waitUntil([this] { return !pairingPageOpen(); }));
    // The next join succeeds, and the cleared passphrase makes any later automatic send visible.
    device.outcome = testsupport::JoinOutcome::joins;
    device.receivedPassphrase.clear();
    ASSERT_TRUE(pairingPageWithFoundDevice());
    click(QStringLiteral("deviceList.connect0"));
    // With the credentials gone, connecting shows the network list instead of joining directly.
    ASSERT_TRUE(waitFor(QStringLiteral("wifiList.network0"), 8000)) << "the network list, not the stored shortcut";
    // Nothing was sent to the device before the user picked a network.
    EXPECT_TRUE(device.receivedPassphrase.isEmpty());
    click(QStringLiteral("wifiList.network0"));
    EXPECT_TRUE(waitFor(QStringLiteral("wifiPasswordEntryPage")));
}

TEST_F(PairingPagesTest, APageClosedBeforeItsPermissionCheckStartsNoScan)
{
    ServiceRecorder recorder(service());
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    // The push's task is kept but not awaited, so the pop below runs while the page's start-up
    // (its permission check) is still pending.
    QCoro::Task<QVariant> shown = navigator->push(
        material::Page{QUrl(kPairingPage), {{QStringLiteral("deviceType"), QStringLiteral("nimbrel")}}});
    ASSERT_EQ(navigator->depth(), 2);
    navigator->pop();
    // Gives any pending start-up work 300 ms to run before checking that it did nothing.
    QTest::qWait(300);
    EXPECT_TRUE(recorder.stages.isEmpty()) << "no scan started";
    EXPECT_EQ(snackBarText(), QString());
}

} // namespace
} // namespace onboardingtest
