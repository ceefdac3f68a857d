// Signing in where the desktop has no Secret Service: runs on a session bus of its own that
// has none and starts none (see CMakeLists.txt).
#include "shell_harness.h"

#include "http_server/test_http_server.h"
#include "secure_store_plugin.h"

#include "engine/channel_names.h"
#include "features/app/app_pages.h"
#include "features/app/debug_print.h"

#include <gtest/gtest.h>

using shelltest::ShellHarness;
using testsupport::ScriptedResponse;
using testsupport::TestHttpServer;

namespace {

// The whole text the error box must show when the token cannot be kept; both tests compare it in
// full, so a change to the app's wording must be made here too.
const char* const kExpected = "The system's secure storage is not available, so you cannot stay signed in. It is "
                              "provided by GNOME Keyring or another Secret Service: start one, then sign in again.";

// Sign-in and registration with the real secure store behind its channel, the rest on the fakes.
class NoSecretService : public ::testing::Test {
protected:
    // The order matters: the plugin, the interception and the server_url preference must be in
    // place before start(), which makes the ApiService and shows the sign-in page.
    void SetUp() override
    {
        // Set-up stops at once when no session bus address is set at all.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "runs on a session bus of its own";
        // Drops debug traces for the test; TearDown restores the stderr printer.
        app::debugPrint = [](const QString&) {};
        // The real secure-store plugin serves the host side of store_.
        plugin_.attach(store_.host());
        const QString channel = QString::fromLatin1(engine::channels::kSecureStore);
        // Every secure-store message is handed to the app side of store_, so the app gets exactly
        // what the real plugin answers.
        shell.messenger.intercept(
            channel, [this, channel](const QByteArray& message, engine::BinaryReply reply, engine::BinaryMessenger&) {
                store_.app().send(channel, message, std::move(reply));
            });
        // The sign-out the app must send after it failed to keep the session it just opened.
        server.respond("POST", "/auth/logout", ScriptedResponse::json(200, "{}"));
        shell.platform.preferences.setValue(QStringLiteral("server_url"), QString::fromStdString(server.baseUrl()));
        shell.start(app::pages::loginScreen());
        // Requests reach the test server only once the ApiService has taken its URL from the
        // preference.
        ASSERT_TRUE(
            ShellHarness::waitUntil([&] { return shell.api->baseUrl() == QString::fromStdString(server.baseUrl()); }));
        ASSERT_TRUE(shell.waitForStack());
    }
    void TearDown() override { app::debugPrint = app::printToStderr; }

    // Dereferences the item unchecked: call it only after errorShown() has held.
    QString errorText() const { return shell.item(QStringLiteral("errorBox.text"))->property("text").toString(); }
    bool errorShown() const
    {
        QQuickItem* box = shell.item(QStringLiteral("errorBox"));
        // A box that does not exist counts as not shown.
        return box && box->isVisible();
    }
    // The one sign-out the server got, with the bearer of the session it had just opened.
    void expectSignedOutOnTheServer(const std::string& token) const
    {
        const auto signOuts = server.requestsTo("/auth/logout");
        // Exactly one request: none, or a second sign-out, fails here.
        ASSERT_EQ(signOuts.size(), 1u);
        EXPECT_EQ(signOuts[0].method, "POST");
        EXPECT_EQ(signOuts[0].header("Authorization"), "Bearer " + token);
    }

    // The shell is destroyed first and the server last, so nothing the shell still sends outlives
    // its channel or server.
    TestHttpServer server;
    engine::MessengerPair store_;
    host::SecureStorePlugin plugin_;
    ShellHarness shell;
};

TEST_F(NoSecretService, SignInSaysWhatIsMissingAndClosesTheNewSessionOnTheServer)
{
    // The login succeeds on the server, so a session exists there that the app must close itself.
    server.respond("POST", "/api/login",
                   ScriptedResponse::json(200, R"({"token":"fresh-token","user":{"id":"u-1","role":2}})"));
    shell.type(QStringLiteral("emailField"), QStringLiteral("owner@example.com"));
    shell.type(QStringLiteral("passwordField"), QStringLiteral("secret1"));
    ASSERT_TRUE(shell.click(QStringLiteral("signInButton")));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return errorShown(); }));

    EXPECT_EQ(errorText(), QString::fromUtf8(kExpected));
    // The message is not shown with the network styling.
    EXPECT_FALSE(shell.item(QStringLiteral("errorBox"))->property("network").toBool());
    EXPECT_EQ(shell.topPageUrl(), app::pages::loginScreen());
    expectSignedOutOnTheServer("fresh-token");
    // No user_id is left in the preferences.
    EXPECT_FALSE(shell.platform.preferences.value(QStringLiteral("user_id"))) << "nothing of the session is kept";
    // Written only when DRAVIKS_SCREENSHOT_DIR is set.
    shell.savePicture(QStringLiteral("shell-sign-in-no-secret-service.png"));
}

TEST_F(NoSecretService, RegistrationSaysTheSameAndClosesItsSessionToo)
{
    server.respond("POST", "/api/register",
                   ScriptedResponse::json(201, R"({"token":"new-account-token","user":{"id":"u-9"}})"));
    // On the sign-in page this name opens registration; item() searches the top page first, so
    // after the push the same name finds the registration page's submit button.
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    ASSERT_EQ(shell.topPageUrl(), app::pages::registerScreen());
    // Typing waits until the push transition has ended.
    ASSERT_TRUE(shell.waitForStack());
    shell.type(QStringLiteral("nameField"), QStringLiteral("Ada Lovelace"));
    shell.type(QStringLiteral("emailField"), QStringLiteral("ada@example.com"));
    shell.type(QStringLiteral("passwordField"), QStringLiteral("secret1"));
    shell.type(QStringLiteral("confirmPasswordField"), QStringLiteral("secret1"));
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return errorShown(); }));

    EXPECT_EQ(errorText(), QString::fromUtf8(kExpected));
    EXPECT_EQ(shell.topPageUrl(), app::pages::registerScreen());
    // The registration's token, not the sign-in one, must be the bearer of the sign-out.
    expectSignedOutOnTheServer("new-account-token");
}

} // namespace
