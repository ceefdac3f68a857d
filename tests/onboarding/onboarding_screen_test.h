/*
 * Runs onboarding pages in a test window. The service locator is reset and given a lazily created
 * DeviceProvisioningService on the platform's app end, so pages that resolve the service reach the
 * simulated device. Helpers store and read Wi-Fi credentials through WiFiCredentialsManager, find
 * a page's state object and wait for the navigator to return to the devices page.
 */
#pragma once

#include "onboarding_fixture.h"

#include "core/services/wifi_credentials_manager.h"
#include "di/service_locator.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

namespace onboardingtest {

// The onboarding pages in a window like the application's, with the service locator's
// onboarding service talking to the simulated device.
class OnboardingScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Reset before registering, so no service built in an earlier test is reused.
        core::di().reset();
        core::di().registerLazySingleton<core::DeviceProvisioningService>(
            [this] { return std::make_unique<core::DeviceProvisioningService>(platform.pair.app(), quickTiming()); });
    }

    void TearDown() override
    {
        ScreenTest::TearDown();
        // Reset after the screen is gone, so no page still holds the service when it is destroyed.
        core::di().reset();
        // Spins the event loop briefly so that work queued during teardown runs before the next
        // test.
        QTest::qWait(20);
    }

    core::DeviceProvisioningService& service() { return core::di().get<core::DeviceProvisioningService>(); }

    void storeCredentials(const QString& ssid, const QString& password)
    {
        core::WiFiCredentials credentials;
        credentials.ssid = ssid;
        credentials.password = password;
        credentials.savedAt = QDateTime::currentDateTime();
        ASSERT_TRUE(testsupport::awaitTask(core::WiFiCredentialsManager().saveCredentials(credentials)));
    }

    std::optional<core::WiFiCredentials> storedCredentials()
    {
        return testsupport::awaitTask(core::WiFiCredentialsManager().getCredentials());
    }

    template <typename State>
    State* stateOf(QQuickItem* page)
    {
        // A null page gives null rather than a lookup.
        return page ? page->findChild<State*>() : nullptr;
    }

    bool onlyDevicesScreenLeft()
    {
        // True once the navigator holds a single page and the item named standIn.devices can be
        // found.
        return waitUntil([this] { return navigator->depth() == 1 && find(QStringLiteral("standIn.devices")); });
    }

    testsupport::SimulatedDevice device{platform.pair.host()};
};

} // namespace onboardingtest
