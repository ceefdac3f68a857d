#include "host_fixture.h"

#include "host_session.h"
#include "private_bluetooth.h"
#include "quick_items.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

// Onboarding and soft registration through the controls a user touches, on the host's real
// Bluetooth plug-in and Qt's BlueZ back end, against the stand-in daemon's devices.

namespace {

const QString kService = QStringLiteral("1775244d-6b43-439b-877c-060f2d9bed07");
const QString kIdentifier = QStringLiteral("1775ff55-6b43-439b-877c-060f2d9bed07");
const QString kKitchen = QStringLiteral("D8:3A:DD:41:7C:01");
const QString kHall = QStringLiteral("D8:3A:DD:41:7C:02");

// A Nimbrel device that advertises the provisioning service, sees two networks and joins.
QJsonObject kitchen(const QJsonObject& changes = {})
{
    QJsonObject device{
        {QStringLiteral("address"), kKitchen},
        {QStringLiteral("alias"), QStringLiteral("Nimbrel Kitchen")},
        {QStringLiteral("rssi"), -48},
        {QStringLiteral("uuids"), QJsonArray{kService}},
        {QStringLiteral("manufacturerData"), QJsonObject{{QStringLiteral("2906"), QStringLiteral("4e494d01")}}},
        {QStringLiteral("appearAfterMs"), 500},
        {QStringLiteral("advertiseEveryMs"), 1000},
        {QStringLiteral("identifier"), QStringLiteral("NIM-7F3A21")},
        {QStringLiteral("connectingReplies"), 1},
        {QStringLiteral("networks"), QJsonArray{QJsonObject{{QStringLiteral("ssid"), QStringLiteral("Home")},
                                                            {QStringLiteral("rssi"), -42},
                                                            {QStringLiteral("channel"), 6}},
                                                QJsonObject{{QStringLiteral("ssid"), QStringLiteral("Attic")},
                                                            {QStringLiteral("rssi"), -67},
                                                            {QStringLiteral("channel"), 11}}}},
    };
    for (auto change = changes.begin(); change != changes.end(); ++change)
        device.insert(change.key(), change.value());
    return device;
}

// A Nimbrel device known by its name alone.
QJsonObject hall()
{
    return {{QStringLiteral("address"), kHall},
            {QStringLiteral("alias"), QStringLiteral("Nimbrel Hall")},
            {QStringLiteral("rssi"), -63},
            {QStringLiteral("appearAfterMs"), 1500},
            {QStringLiteral("advertiseEveryMs"), 1000},
            {QStringLiteral("identifier"), QStringLiteral("NIM-2B9C04")}};
}

// A neighbour of no device line.
QJsonObject speaker()
{
    return {{QStringLiteral("address"), QStringLiteral("5C:F3:70:9A:10:33")},
            {QStringLiteral("alias"), QStringLiteral("Living Room Speaker")},
            {QStringLiteral("uuids"), QJsonArray{QStringLiteral("0000fe2c-0000-1000-8000-00805f9b34fb")}},
            {QStringLiteral("appearAfterMs"), 900}};
}

// The page stack that holds the page.
QQuickItem* pageStackOf(QQuickItem* page)
{
    QQuickItem* step = page;
    while (step && !step->inherits("QQuickStackView"))
        step = step->parentItem();
    return step;
}

// Texts as one line, for readable failures.
std::string shownText(const QStringList& texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }

QJsonObject scenario(const QJsonArray& devices, const QJsonObject& adapter = {})
{
    return {{QStringLiteral("adapter"), adapter}, {QStringLiteral("devices"), devices}};
}

// The host's window against the stand-in daemon's devices on a private system bus, which is
// there before the window opens.
class HostBluetooth : public HostAgainstBackend {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bluetooth.startBus()) << "no private system bus";
        HostAgainstBackend::SetUp();
        // Credentials saved by an earlier test would skip the network list.
        for (const char* key : {"wifi_credentials", "wifi_encryption_key"})
            ASSERT_TRUE(testsupport::forgetStoredEntry(QString::fromLatin1(key)));
    }

    bool startDaemon(const QJsonObject& scenario) { return bluetooth.startDaemon(scenario); }
    QJsonObject journalOf(const QString& address) const { return bluetooth.journalOf(address); }
    static QByteArray bytesOf(const QJsonObject& journal, const char* key)
    {
        return testsupport::PrivateBluetooth::bytesOf(journal, key);
    }

    // The item's text, once it is shown.
    std::string textOf(const QString& objectName)
    {
        QQuickItem* item = waitFor(objectName, 8000);
        return (item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(objectName)).toStdString();
    }

    // The owner's way to the pairing page of the Nimbrel line: Devices, add, start, the line.
    bool openNimbrelPairing()
    {
        if (!signInAsDemoOwner())
            return false;
        if (waitFor(QStringLiteral("tutorialRoute"), 10000)) {
            QTest::qWait(600); // the tour fades in
            pressKey(Qt::Key_Escape);
            if (!waitUntilGone(QStringLiteral("tutorialRoute")))
                return false;
        }
        return click(QStringLiteral("mainScreen.navigation.1")) && waitFor(QStringLiteral("devicesScreen"), 8000) &&
               click(QStringLiteral("devices.add")) && waitFor(QStringLiteral("addDevicePage"), 8000) &&
               click(QStringLiteral("addDevice.start")) && click(QStringLiteral("deviceType.nimbrel")) &&
               waitFor(QStringLiteral("devicePairingPage"), 8000);
    }

    // Collects the snack bars shown until one with the text appears; empty when none does.
    QStringList snackBarsUntil(const QString& text, int timeoutMs = 10000)
    {
        QStringList shown;
        const bool seen = QTest::qWaitFor(
            [&] {
                QQuickItem* bar = find(QStringLiteral("snackBar.text"));
                const QString now = bar ? bar->property("text").toString() : QString();
                if (!now.isEmpty() && !shown.contains(now))
                    shown.append(now);
                return shown.contains(text);
            },
            timeoutMs);
        return seen ? shown : QStringList{};
    }

    // Onboarding ends on the devices screen as the only page: the snack bars shown until then,
    // or "<no devices screen>" when it does not come.
    QStringList snackBarsUntilDevicesScreenAlone()
    {
        QStringList shown;
        const bool alone = QTest::qWaitFor(
            [&] {
                QQuickItem* bar = find(QStringLiteral("snackBar.text"));
                const QString now = bar ? bar->property("text").toString() : QString();
                if (!now.isEmpty() && !shown.contains(now))
                    shown.append(now);
                return find(QStringLiteral("devicesScreen")) && !find(QStringLiteral("mainScreen"));
            },
            40000);
        QTest::qWait(300); // a snack bar comes with the screen
        if (QQuickItem* bar = find(QStringLiteral("snackBar.text"));
            bar && !shown.contains(bar->property("text").toString()))
            shown.append(bar->property("text").toString());
        if (!alone)
            shown.append(QStringLiteral("<no devices screen>"));
        return shown;
    }

    // The pairing page's scan runs its full length before it lists what it found.
    QQuickItem* waitForFoundDevice() { return waitFor(QStringLiteral("deviceList.row0"), 45000); }

    // Connects the first found device, picks the named network and sends the password.
    bool joinWith(const QString& ssid, const QString& password)
    {
        if (!click(QStringLiteral("deviceList.connect0")))
            return false;
        QQuickItem* network = nullptr;
        for (int index = 0; index < 2 && !network; ++index) {
            QQuickItem* row = waitFor(QStringLiteral("wifiList.network%1").arg(index), 40000);
            if (row && row->property("title").toString() == ssid)
                network = row;
        }
        if (!network) {
            ADD_FAILURE() << "no network " << ssid.toStdString() << " in the device's list";
            return false;
        }
        click(network);
        if (!waitFor(QStringLiteral("wifiPasswordEntryPage"), 8000))
            return false;
        type(QStringLiteral("wifiPassword.password"), password);
        return click(QStringLiteral("wifiPassword.connect"));
    }

    // The admin's way to the soft registration of the Nimbrel line.
    bool openNimbrelSoftRegistration()
    {
        return signIn(backend::demoAdmin, QStringLiteral("adminMainScreen")) &&
               click(QStringLiteral("adminMainScreen.navigation.1")) && waitFor(QStringLiteral("adminDevices"), 8000) &&
               click(QStringLiteral("adminDevices.register")) && click(QStringLiteral("deviceType.nimbrel")) &&
               waitFor(QStringLiteral("softRegister"), 8000);
    }

    testsupport::PrivateBluetooth bluetooth;
};

// The connecting page shows no way back, so the back keys leave it in place while the device
// still joins; the hand-over then ends as it would have without them.
TEST_F(HostBluetooth, TheOwnerOnboardsADeviceThatTakesTheUserIdAndTheCredentials)
{
    // The device says "connecting" to its first three status requests, six seconds apart.
    ASSERT_TRUE(startDaemon(scenario({kitchen({{QStringLiteral("connectingReplies"), 3}}), hall(), speaker()})));
    window_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get())) << "the window did not take the keyboard";
    ASSERT_TRUE(openNimbrelPairing());
    QQuickItem* row = waitForFoundDevice();
    ASSERT_TRUE(row) << "the device was not listed";
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("Nimbrel Kitchen"));
    EXPECT_EQ(textOf(QStringLiteral("deviceList.count")), "Found 2 devices");
    savePicture(QStringLiteral("e2e-ble-found.png"));

    ASSERT_TRUE(joinWith(QStringLiteral("Home"), QStringLiteral("correct horse")));
    QQuickItem* connecting = waitFor(QStringLiteral("deviceConnectingPage"), 8000);
    ASSERT_TRUE(connecting);
    QQuickItem* stack = pageStackOf(connecting);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(testsupport::waitUntilStill(connecting));
    const int depth = stack->property("depth").toInt();
    const QPoint middle = window_->mapToGlobal(QPoint(window_->width() / 2, window_->height() / 2));
    const std::pair<const char*, QStringList> ways[] = {
        {"Escape", {QStringLiteral("key"), QStringLiteral("Escape")}},
        {"Alt+Left", {QStringLiteral("key"), QStringLiteral("alt+Left")}},
        {"the mouse's back button",
         {QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
          QStringLiteral("click"), QStringLiteral("8")}},
    };
    for (const auto& [how, input] : ways) {
        xdotool(input);
        QTest::qWait(300); // a pop would have begun
        EXPECT_EQ(stack->property("depth").toInt(), depth) << "left by " << how;
        EXPECT_FALSE(stack->property("busy").toBool()) << "a transition after " << how;
        EXPECT_TRUE(find(QStringLiteral("deviceConnectingPage"))) << "left by " << how;
    }
    EXPECT_TRUE(find(QStringLiteral("deviceConnectingPage"))) << "the device answered before the keys were tried";
    EXPECT_EQ(shownText(snackBarsUntilDevicesScreenAlone()), "") << "the device joined";
    savePicture(QStringLiteral("e2e-ble-joined.png"));

    const QJsonObject journal = journalOf(kKitchen);
    EXPECT_EQ(bytesOf(journal, "userId"), QByteArrayLiteral("user-owner"));
    EXPECT_EQ(bytesOf(journal, "ssid"), QByteArrayLiteral("Home"));
    EXPECT_EQ(bytesOf(journal, "passphrase"), QByteArrayLiteral("correct horse"));
}

TEST_F(HostBluetooth, TheAdminRegistersADeviceByItsIdentifier)
{
    ASSERT_TRUE(startDaemon(scenario({kitchen(), hall(), speaker()})));
    ASSERT_TRUE(openNimbrelSoftRegistration());
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.devices.heading"), 30000)) << "no device was listed";
    EXPECT_EQ(textOf(QStringLiteral("softRegister.devices.heading")), "Found 2 devices");
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.0.name")), "Nimbrel Kitchen");
    EXPECT_EQ(textOf(QStringLiteral("softRegister.device.1.name")), "Nimbrel Hall");
    savePicture(QStringLiteral("e2e-ble-soft-register-found.png"));

    ASSERT_TRUE(click(QStringLiteral("softRegister.device.0.register")));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess"), 20000))
        << textOf(QStringLiteral("softRegister.error.text"));
    savePicture(QStringLiteral("e2e-ble-soft-register-done.png"));
    click(QStringLiteral("softRegisterSuccess.ok"));
    EXPECT_TRUE(waitFor(QStringLiteral("adminDevices.page.0.device.NIM-7F3A21"), 10000)) << "not in the Registered tab";

    EXPECT_EQ(shownText(testsupport::PrivateBluetooth::callsOn(journalOf(kKitchen), kIdentifier)),
              "WriteValue 00 request | ReadValue");
}

// Each way a join can fail on the device, and what the devices screen then says.
struct JoinFailure {
    const char* name;
    const char* outcome;
    const char* snackBar;
};

class HostJoinFailure : public HostBluetooth, public ::testing::WithParamInterface<JoinFailure> {};

TEST_P(HostJoinFailure, OnboardingEndsOnTheDevicesScreenWithTheDevicesReason)
{
    ASSERT_TRUE(
        startDaemon(scenario({kitchen({{QStringLiteral("outcome"), QString::fromLatin1(GetParam().outcome)}})})));
    ASSERT_TRUE(openNimbrelPairing());
    ASSERT_TRUE(waitForFoundDevice()) << "the device was not listed";
    ASSERT_TRUE(joinWith(QStringLiteral("Attic"), QStringLiteral("not the password")));
    EXPECT_EQ(shownText(snackBarsUntilDevicesScreenAlone()), GetParam().snackBar);
    const QJsonObject journal = journalOf(kKitchen);
    EXPECT_EQ(bytesOf(journal, "ssid"), QByteArrayLiteral("Attic"));
    EXPECT_EQ(bytesOf(journal, "passphrase"), QByteArrayLiteral("not the password"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, HostJoinFailure,
    ::testing::Values(
        JoinFailure{"WrongPassword", "wrongPassword",
                    "The device could not join the network \"Attic\": Authentication failed - check WiFi password"},
        JoinFailure{"NetworkNotFound", "networkNotFound",
                    "The device could not join the network \"Attic\": Network not found - check WiFi name"}),
    [](const auto& info) { return std::string(info.param.name); });

// A device that restarts onto the network drops the link while it answers the status request:
// the lost link is its word that it joined.
TEST_F(HostBluetooth, ADeviceLostMidJoinCountsAsJoined)
{
    ASSERT_TRUE(startDaemon(scenario({kitchen({{QStringLiteral("linkDrop"), QStringLiteral("onStatusWrite")}})})));
    ASSERT_TRUE(openNimbrelPairing());
    ASSERT_TRUE(waitForFoundDevice()) << "the device was not listed";
    ASSERT_TRUE(joinWith(QStringLiteral("Home"), QStringLiteral("correct horse")));
    EXPECT_EQ(shownText(snackBarsUntilDevicesScreenAlone()), "") << "the lost link is the device's word that it joined";
    EXPECT_EQ(bytesOf(journalOf(kKitchen), "passphrase"), QByteArrayLiteral("correct horse"));
}

// Bluetooth off, then no adapter, then an adapter but no device of the line: each scan ends in
// the empty list with "Scan Again", the failed ones with the page's snack bars.
TEST_F(HostBluetooth, ThePairingPageScansAgainAfterBluetoothOffNoAdapterAndNoDevice)
{
    const struct {
        const char* name;
        QJsonObject adapter;
        QJsonArray devices;
        const char* snackBar; // none: the scan ran and found nothing
        int listedWithinMs;
    } cases[] = {
        {"Bluetooth off", {{QStringLiteral("powered"), false}}, {kitchen()}, "Failed to start scanning", 10000},
        {"no adapter", {{QStringLiteral("present"), false}}, {}, "Failed to start scanning", 10000},
        {"no device of the line", {}, {speaker()}, nullptr, 45000},
    };
    bool pageOpen = false;
    for (const auto& c : cases) {
        ASSERT_TRUE(startDaemon(scenario(c.devices, c.adapter))) << c.name;
        if (!pageOpen) {
            ASSERT_TRUE(pageOpen = openNimbrelPairing());
        } else {
            click(QStringLiteral("deviceList.scanAgain"));
        }
        if (c.snackBar) {
            EXPECT_FALSE(snackBarsUntil(QString::fromLatin1(c.snackBar)).isEmpty()) << c.name;
        } else {
            EXPECT_TRUE(waitFor(QStringLiteral("deviceList.scanning"), 8000)) << c.name;
        }
        EXPECT_TRUE(waitFor(QStringLiteral("deviceList.empty"), c.listedWithinMs)) << c.name;
        EXPECT_TRUE(waitFor(QStringLiteral("deviceList.scanAgain"))) << c.name;
        EXPECT_FALSE(find(QStringLiteral("deviceList.row0"))) << c.name;
    }
}

TEST_F(HostBluetooth, ADeviceThatRefusesTheIdentifierReadIsNotRegistered)
{
    const QJsonObject refusal{{QStringLiteral("characteristic"), kIdentifier},
                              {QStringLiteral("operation"), QStringLiteral("read")},
                              {QStringLiteral("error"), QStringLiteral("org.bluez.Error.NotPermitted")}};
    ASSERT_TRUE(startDaemon(scenario({kitchen({{QStringLiteral("failures"), QJsonArray{refusal}}})})));
    ASSERT_TRUE(openNimbrelSoftRegistration());
    ASSERT_TRUE(click(QStringLiteral("softRegister.device.0.register")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.error.text")),
              "Exception: Unable to read device identifier characteristic");
    EXPECT_TRUE(find(QStringLiteral("softRegister.tryAgain")));
    EXPECT_EQ(shownText(testsupport::PrivateBluetooth::callsOn(journalOf(kKitchen), kIdentifier)),
              "WriteValue 00 request | ReadValue");
}

// Bluetooth off and no adapter each give the page's own text, whichever came before: "Try
// Again" asks again what the adapter is now. Switched on, the next try finds the device.
TEST_F(HostBluetooth, TheSoftRegistrationPageTellsBluetoothOffFromNoAdapter)
{
    const QJsonObject off{{QStringLiteral("powered"), false}};
    const char* const offText = "Failed to start scan: PlatformException(scan-failed, Device is powered off)";
    const struct {
        const char* name;
        QJsonObject adapter;
        const char* text;
    } cases[] = {
        {"Bluetooth off", off, offText},
        {"no adapter after off",
         {{QStringLiteral("present"), false}},
         "Failed to start scan: Exception: Bluetooth is not available"},
        {"Bluetooth off after no adapter", off, offText},
    };
    bool pageOpen = false;
    for (const auto& c : cases) {
        ASSERT_TRUE(startDaemon(scenario({kitchen()}, c.adapter))) << c.name;
        if (!pageOpen) {
            ASSERT_TRUE(pageOpen = openNimbrelSoftRegistration());
        } else {
            ASSERT_TRUE(click(QStringLiteral("softRegister.tryAgain"))) << c.name;
        }
        // The old error stays until the new scan has failed, which takes longer on a busy machine.
        const bool shown =
            QTest::qWaitFor([&] { return textOf(QStringLiteral("softRegister.error.text")) == c.text; }, 15000);
        EXPECT_TRUE(shown) << c.name << ": " << textOf(QStringLiteral("softRegister.error.text"));
    }
    ASSERT_TRUE(bluetooth.setPowered(true));
    ASSERT_TRUE(click(QStringLiteral("softRegister.tryAgain")));
    EXPECT_TRUE(waitFor(QStringLiteral("softRegister.device.0"), 30000)) << "Bluetooth is on, the device is not listed";
}

} // namespace
