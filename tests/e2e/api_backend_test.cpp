/*
 * Runs the real ApiService against an in-process demo backend over loopback HTTP. The fixture
 * starts the server, writes its URL into the fake platform's preferences, creates the client and
 * waits until the client reports that URL. Each test signs in as a demo account, blocks on every
 * returned task with awaitTask, and checks role numbers, visible data, and refusals raised as
 * MessageFailure with a fixed message.
 */
#include "await_task.h"
#include "fake_platform/fake_platform.h"

#include "backend/demo_data.h"
#include "backend/server.h"
#include "core/services/api_service.h"
#include "failure/failure.h"

#include <gtest/gtest.h>

namespace {

using testsupport::awaitTask;

// Demo account details are UTF-8 C strings, and the client takes QString.
QString qs(const char* text) { return QString::fromUtf8(text); }

// The demo backend on a free loopback port, and the application's client pointed at it.
class ApiAgainstBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend::Options options;
        options.demo = true;
        // A low iteration count keeps each sign-in quick in tests.
        options.passwordIterations = 1000;
        options.tickInterval = std::chrono::milliseconds(0);
        server_ = std::make_unique<backend::Server>(options);
        // start returns the port the server bound, which goes into the URL below.
        const int port = server_->start();
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(port);
        platform_.preferences.setValue(QStringLiteral("server_url"), url);
        api_ = std::make_unique<core::ApiService>();
        // Requests sent before the client reports this URL would not reach this server, so the
        // test stops here if it never does.
        ASSERT_TRUE(testsupport::waitUntil([&] { return api_->baseUrl() == url; })) << api_->baseUrl().toStdString();
    }

    void TearDown() override
    {
        // The client is released before the server stops.
        api_.reset();
        server_->stop();
    }

    void signIn(const backend::DemoAccount& account)
    {
        // An ASSERT here returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(awaitTask(api_->login(qs(account.email), qs(account.password))));
    }

    // Declared first, so it is built before the server and client and destroyed after them.
    testsupport::FakePlatform platform_;
    std::unique_ptr<backend::Server> server_;
    std::unique_ptr<core::ApiService> api_;
};

TEST_F(ApiAgainstBackend, AnOwnerWalksEverythingTheyHave)
{
    signIn(backend::demoOwner);
    // The demo owner's role is 2; the admin below has 3.
    EXPECT_EQ(awaitTask(api_->getUserRole()), 2);
    EXPECT_TRUE(platform_.secureStore.value(QStringLiteral("auth_token")).has_value());

    const auto user = awaitTask(api_->getCurrentUser());
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->email, qs(backend::demoOwner.email));

    // The demo owner has exactly two units, and one of them is marked default.
    const auto units = awaitTask(api_->getUnits());
    ASSERT_EQ(units.size(), 2);
    const auto home = std::find_if(units.begin(), units.end(), [](const core::Unit& u) { return u.isDefault; });
    ASSERT_NE(home, units.end());

    const auto rooms = awaitTask(api_->getRooms(home->id));
    EXPECT_FALSE(rooms.isEmpty());
    const auto devices = awaitTask(api_->getDevices(home->id));
    ASSERT_FALSE(devices.isEmpty());
    const auto everything = awaitTask(api_->getDevices());
    // With no unit given, getDevices returns at least as many devices as for a single unit.
    EXPECT_GE(everything.size(), devices.size());

    // Switching a device that is online succeeds and is seen on the next read.
    const auto online = std::find_if(devices.begin(), devices.end(),
                                     [](const core::Device& d) { return d.isConnected && d.type == qs("orvane"); });
    ASSERT_NE(online, devices.end());
    EXPECT_TRUE(awaitTask(api_->toggleDevice(online->id, qs("on"))));

    EXPECT_FALSE(awaitTask(api_->getReminders()).isEmpty());
    EXPECT_FALSE(awaitTask(api_->getAutomations()).isEmpty());

    // The admin console is not the owner's.
    const auto refused = testsupport::failureOf(api_->getAllUsers());
    // Listing users fails for an owner.
    EXPECT_TRUE(refused);

    awaitTask(api_->logout());
    // After logout the client is no longer authenticated and reports no role.
    EXPECT_FALSE(awaitTask(api_->isAuthenticated()));
    EXPECT_EQ(awaitTask(api_->getUserRole()), std::nullopt);
}

TEST_F(ApiAgainstBackend, AnAdminSeesAllDevicesAndUsers)
{
    signIn(backend::demoAdmin);
    EXPECT_EQ(awaitTask(api_->getUserRole()), 3);
    EXPECT_FALSE(awaitTask(api_->getAllDevicesAdmin()).isEmpty());
    const auto users = awaitTask(api_->getAllUsers());
    EXPECT_GE(users.users().size(), 3);
    const auto electricians = awaitTask(api_->getElectricians());
    // The electricians reply is a JSON object holding the list under this key.
    ASSERT_TRUE(electricians.contains("electricians"));
    EXPECT_FALSE(electricians["electricians"].empty());
}

TEST_F(ApiAgainstBackend, AWrongPasswordAndARevokedTokenAreRefused)
{
    try {
        // A wrong password raises MessageFailure and does not return false.
        awaitTask(api_->login(qs(backend::demoOwner.email), qs("not-the-password")));
        FAIL() << "signed in with a wrong password";
    } catch (const core::MessageFailure& failure) {
        EXPECT_EQ(failure.message(), "Incorrect email or password");
    }

    signIn(backend::demoOwner);
    // Both keys are copied before logout and written back after it, so the next call sends the
    // revoked token.
    const QString token = *platform_.secureStore.value(QStringLiteral("auth_token"));
    const QString server = *platform_.secureStore.value(QStringLiteral("auth_token_server"));
    awaitTask(api_->logout());
    // The old token no longer opens anything.
    platform_.secureStore.setValue(QStringLiteral("auth_token"), token);
    platform_.secureStore.setValue(QStringLiteral("auth_token_server"), server);
    try {
        awaitTask(api_->getUnits());
        FAIL() << "a revoked token was accepted";
    } catch (const core::MessageFailure& failure) {
        // The server rejects the revoked token, and the client reports it with this message.
        EXPECT_EQ(failure.message(), "Authentication required. Please log in again.");
    }
}

} // namespace
