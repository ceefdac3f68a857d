/*
 * Runs a soft registration end to end against a backend::Server started in demo mode. The app's
 * API service is pointed at that server and signed in as its demo admin. The test goes from the
 * dashboard to the devices tab, registers the simulated device through the page and checks that
 * the console lists it. It then registers the same device again and checks that the refusal is
 * shown.
 */
#include "soft_register_fixture.h"

#include "await_task.h"

#include "backend/demo_data.h"
#include "backend/server.h"
#include "core/services/api_service.h"

#include <memory>

namespace {

using namespace std::chrono_literals;

// The admin console against the stand-in backend, signed in as its demo admin, and a
// simulated device nearby.
class SoftRegisterAgainstBackend : public admintest::SoftRegisterTest {
protected:
    void SetUp() override
    {
        SoftRegisterTest::SetUp();
        backend::Options options;
        options.demo = true;
        options.passwordIterations = 1000;
        options.tickInterval = 0ms;
        backend_ = std::make_unique<backend::Server>(options);
        // start() gives the port the server listens on, and that port builds the address the app
        // reads from its preferences.
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(backend_->start());
        platform.preferences.setValue(QStringLiteral("server_url"), url);
        core::ApiService& api = core::ApiService::instance();
        // The API service reads the preference again here. The assert confirms it now talks to
        // this server before the login is tried.
        testsupport::awaitTask(api.refreshBaseUrl());
        ASSERT_EQ(api.baseUrl(), url);
        ASSERT_TRUE(testsupport::awaitTask(
            api.login(QString::fromUtf8(backend::demoAdmin.email), QString::fromUtf8(backend::demoAdmin.password))));
    }

    void TearDown() override
    {
        SoftRegisterTest::TearDown();
        backend_->stop();
    }

    std::unique_ptr<backend::Server> backend_;
};

TEST_F(SoftRegisterAgainstBackend, ARegisteredDeviceIsListedAsRegistered)
{
    // Eleven bytes with a trailing zero byte; the identifier is read only up to that byte, which
    // gives the id the console lists.
    device.identifierValue = QByteArray("NIM-7F3A21\0", 11);
    ASSERT_TRUE(openPage(admintest::kAdminMainScreen, QStringLiteral("adminDashboard.totalDevices")));
    click(QStringLiteral("adminMainScreen.navigation.1"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminDevices.register")));
    EXPECT_FALSE(find(QStringLiteral("adminDevices.page.0.device.NIM-7F3A21")));

    click(QStringLiteral("adminDevices.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("deviceTypeSelectionPage")));
    ASSERT_TRUE(pageState());
    pageState()->setScanTiming(kQuickScan);
    click(QStringLiteral("deviceType.nimbrel"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.0.register")));
    click(QStringLiteral("softRegister.device.0.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegisterSuccess")));
    click(QStringLiteral("softRegisterSuccess.ok"));

    // The console loads again and lists the device under Registered.
    ASSERT_TRUE(waitFor(QStringLiteral("adminDevices.page.0.device.NIM-7F3A21")));
    EXPECT_EQ(textOf(QStringLiteral("adminDevices.page.0.device.NIM-7F3A21.name")), QStringLiteral("Nimbrel Kitchen"));
    EXPECT_FALSE(device.connected());

    // The same device a second time is refused, and the page says so.
    click(QStringLiteral("adminDevices.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("deviceTypeSelectionPage")));
    // page may still point at the first registration page, which has closed. Clearing it makes
    // pageState look up the new page in the stack.
    page.clear();
    ASSERT_TRUE(pageState());
    pageState()->setScanTiming(kQuickScan);
    click(QStringLiteral("deviceType.nimbrel"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.device.0.register")));
    click(QStringLiteral("softRegister.device.0.register"));
    ASSERT_TRUE(waitFor(QStringLiteral("softRegister.error")));
    EXPECT_EQ(textOf(QStringLiteral("softRegister.error.text")),
              QStringLiteral("Exception: Failed to register device"));
    EXPECT_TRUE(waitUntil([&] { return !device.connected(); }));
}

} // namespace
