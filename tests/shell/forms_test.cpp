/*
 * End-to-end tests of the sign-in and registration screens. Each test stores a server URL in the
 * shell's preferences, pointing either at a scripted HTTP server or at a closed local port, and
 * starts at the login page. It then drives fields and buttons by item name through ShellHarness.
 * It checks field errors, the error box's text and style, the page stack, and what the server
 * received. A parametrized suite checks how a refused connection is worded and styled depending on
 * the digits of the port.
 */
#include "shell_harness.h"

#include "http_server/test_http_server.h"

#include "features/app/app_pages.h"
#include "features/app/debug_print.h"
#include "features/auth/login_screen_state.h"
#include "material/theme/theme.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using shelltest::ShellHarness;
using testsupport::ScriptedResponse;
using testsupport::TestHttpServer;

namespace {

// The successful login reply; its token is what the main-screen test expects in the secure store.
const char* const kSignedIn = R"({"token":"t0k3n","user":{"id":"u-1","role":2}})";

// Status digits that the sign-in screen reads as its own rules.
bool hasStatusDigits(const QString& port)
{
    // A plain substring match: port 15040 contains "504" and counts.
    for (const char* digits : {"401", "403", "500", "502", "503", "504"}) {
        if (port.contains(QLatin1String(digits)))
            return true;
    }
    return false;
}

// A 127.0.0.1 port on which nothing listens whose number contains "504".
quint16 closedPortWith504()
{
    // Each candidate contains "504". A successful listen shows the port is free, and the probe
    // closes it on leaving scope, so nothing listens when the test connects. Returns 0 if every
    // candidate is taken, which the test rejects.
    for (const quint16 candidate : {15040, 15041, 15042, 25040, 25041, 35040, 45040, 50400, 50401, 50402}) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, candidate))
            return candidate;
    }
    return 0;
}

quint16 closedPortWithoutStatusDigits()
{
    // Skips ports like 35030 whose digits include "503", since the screen would word that failure
    // as a server error rather than a refused connection; 0 after 50 tries fails the test.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const quint16 port = TestHttpServer::closedPort();
        if (!hasStatusDigits(QString::number(port)))
            return port;
    }
    return 0;
}

// The sign-in and registration screens in a window, against the test server.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::debugPrint = [](const QString&) {};
    }
    void TearDown() override { app::debugPrint = app::printToStderr; }

    void startAt(const QString& serverUrl)
    {
        // Set before start so the shell's API comes up with this base URL; the wait confirms it
        // did before the page stack is awaited.
        shell.platform.preferences.setValue(QStringLiteral("server_url"), serverUrl);
        shell.start(app::pages::loginScreen());
        ASSERT_TRUE(ShellHarness::waitUntil([&] { return shell.api->baseUrl() == serverUrl; }));
        ASSERT_TRUE(shell.waitForStack());
    }
    void startSignIn() { startAt(QString::fromStdString(server.baseUrl())); }

    // The field must exist, as the item is used without a null check.
    QString fieldError(const QString& field) const { return shell.item(field)->property("errorText").toString(); }
    QString errorText() const { return shell.item(QStringLiteral("errorBox.text"))->property("text").toString(); }
    bool errorShown() const
    {
        QQuickItem* box = shell.item(QStringLiteral("errorBox"));
        // A missing box counts as hidden.
        return box && box->isVisible();
    }
    bool signInEnabled() const { return shell.item(QStringLiteral("signInButton"))->isEnabled(); }

    void signIn(const QString& email, const QString& password)
    {
        shell.type(QStringLiteral("emailField"), email);
        shell.type(QStringLiteral("passwordField"), password);
        ASSERT_TRUE(shell.click(QStringLiteral("signInButton")));
    }

    // Declared before shell, so the server is built first and destroyed after the shell.
    TestHttpServer server;
    ShellHarness shell;
};

TEST_F(FormsTest, SignInChecksEveryFieldWhenPressedAndSendsNothing)
{
    startSignIn();
    ASSERT_TRUE(shell.click(QStringLiteral("signInButton")));
    EXPECT_EQ(fieldError(QStringLiteral("emailField")), QStringLiteral("Please enter your email"));
    EXPECT_EQ(fieldError(QStringLiteral("passwordField")), QStringLiteral("Please enter your password"));

    // Editing does not check again; the next press does.
    signIn(QStringLiteral("user.example.com"), QStringLiteral("12345"));
    EXPECT_EQ(fieldError(QStringLiteral("emailField")), QStringLiteral("Please enter a valid email"));
    EXPECT_EQ(fieldError(QStringLiteral("passwordField")), QStringLiteral("Password must be at least 6 characters"));
    // Failed checks send no request at all.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(errorShown());
    shell.savePicture(QStringLiteral("shell-sign-in-checks.png"));
}

TEST_F(FormsTest, RefusedCredentialsShowInTheErrorStyleAndKeepTheForm)
{
    // A 401 is worded as bad credentials in the regular error style, not the network style.
    server.respond("POST", "/api/login", ScriptedResponse::json(401, R"({"message":"nope"})"));
    startSignIn();
    signIn(QStringLiteral("a@b"), QStringLiteral("secret1"));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return errorShown(); }));

    EXPECT_EQ(errorText(), QStringLiteral("Incorrect email or password. Please check your credentials and try again."));
    QQuickItem* icon = shell.item(QStringLiteral("errorBox.icon"));
    EXPECT_EQ(icon->property("name").toString(), QStringLiteral("error"));
    EXPECT_EQ(icon->property("color").value<QColor>(), material::Theme::instance().error());
    EXPECT_FALSE(shell.item(QStringLiteral("errorBox"))->property("network").toBool());
    // The input stays, the button works again and the password is still hidden.
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return signInEnabled(); }));
    EXPECT_EQ(shell.item(QStringLiteral("emailField"))->property("text").toString(), QStringLiteral("a@b"));
    EXPECT_TRUE(shell.item(QStringLiteral("passwordField"))->property("obscured").toBool());
    EXPECT_EQ(shell.depth(), 1);

    const auto sent = server.requestsTo("/api/login");
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as exact bytes, so key order and spacing of the JSON the client builds
    // matter.
    EXPECT_EQ(sent.front().body, R"({"email":"a@b","password":"secret1"})");
}

// port is a function so the free port is probed when the case runs, not when the suite is
// instantiated; network selects the expected icon and colours.
struct TransportCase {
    const char* name;
    std::function<quint16()> port;
    const char* message;
    bool network;
};

void PrintTo(const TransportCase& value, std::ostream* out) { *out << value.name; }

class SignInTransportTest : public FormsTest, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(SignInTransportTest, RefusedConnectionPicksItsSentenceAndStyle)
{
    const quint16 port = GetParam().port();
    // 0 means no usable port was found.
    ASSERT_NE(port, 0);
    startAt(QStringLiteral("http://127.0.0.1:%1").arg(port));
    signIn(QStringLiteral("a@b"), QStringLiteral("secret1"));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return errorShown(); }));

    EXPECT_EQ(errorText(), QString::fromUtf8(GetParam().message));
    shell.savePicture(QStringLiteral("shell-sign-in-%1.png").arg(QString::fromLatin1(GetParam().name)));
    QQuickItem* box = shell.item(QStringLiteral("errorBox"));
    QQuickItem* icon = shell.item(QStringLiteral("errorBox.icon"));
    EXPECT_EQ(box->property("network").toBool(), GetParam().network);
    EXPECT_EQ(icon->property("name").toString(),
              GetParam().network ? QStringLiteral("wifi_off") : QStringLiteral("error"));
    if (GetParam().network) {
        // Network errors use fixed colours for icon and text instead of the theme's error colour.
        EXPECT_EQ(icon->property("color").value<QColor>(), QColor(0xFF, 0x98, 0x00));
        EXPECT_EQ(shell.item(QStringLiteral("errorBox.text"))->property("color").value<QColor>(),
                  QColor(0xF5, 0x7C, 0x00));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SignInTransportTest,
    ::testing::Values(TransportCase{"portWith504", closedPortWith504, "Server error occurred. Please try again later.",
                                    false},
                      TransportCase{"refused", closedPortWithoutStatusDigits,
                                    "Unable to connect to the server. Please check your internet connection.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormsTest, SignedInOwnerReplacesSignInByTheMainScreen)
{
    server.respond("POST", "/api/login", ScriptedResponse::json(200, kSignedIn));
    startSignIn();
    signIn(QStringLiteral("owner@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return shell.topPageUrl() == app::pages::mainScreen(); }));
    // Depth 1 means sign-in was replaced by the main screen, not covered by it.
    EXPECT_EQ(shell.depth(), 1);
    EXPECT_EQ(shell.platform.secureStore.value(QStringLiteral("auth_token")), QStringLiteral("t0k3n"));
}

TEST_F(FormsTest, EyeButtonShowsAndHidesThePassword)
{
    startSignIn();
    QQuickItem* field = shell.item(QStringLiteral("passwordField"));
    EXPECT_TRUE(field->property("obscured").toBool());
    EXPECT_EQ(field->property("trailingIcon").toString(), QStringLiteral("visibility"));
    // The icon reads "visibility" while the text is hidden and "visibility_off" while it is shown;
    // each click flips both.
    ASSERT_TRUE(shell.click(QStringLiteral("passwordField.trailing")));
    EXPECT_FALSE(field->property("obscured").toBool());
    EXPECT_EQ(field->property("trailingIcon").toString(), QStringLiteral("visibility_off"));
    ASSERT_TRUE(shell.click(QStringLiteral("passwordField.trailing")));
    EXPECT_TRUE(field->property("obscured").toBool());
}

TEST_F(FormsTest, ServerSetupOpensAboveSignIn)
{
    startSignIn();
    ASSERT_TRUE(shell.item(QStringLiteral("serverSetupButton"))->isVisible());
    ASSERT_TRUE(shell.click(QStringLiteral("serverSetupButton")));
    EXPECT_EQ(shell.topPageUrl(), app::pages::settingsPage());
    EXPECT_EQ(shell.depth(), 2);
    // Index 0 is the bottom of the stack, so sign-in stays under settings.
    EXPECT_EQ(shell.pageUrl(0), app::pages::loginScreen());
}

TEST_F(FormsTest, WhileASignInIsPendingNothingOpensAboveIt)
{
    // stalled keeps the login request open, so the screen stays pending for the rest of the test.
    server.respond("POST", "/api/login", ScriptedResponse::stalled());
    startSignIn();
    signIn(QStringLiteral("owner@example.com"), QStringLiteral("secret1"));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return !signInEnabled(); }));
    EXPECT_FALSE(shell.item(QStringLiteral("signUpButton"))->isEnabled());
    EXPECT_FALSE(shell.item(QStringLiteral("serverSetupButton"))->isEnabled());
    // Not even the screen's own operations open anything meanwhile.
    auto* state = shell.topPage()->property("screenState").value<auth::LoginScreenState*>();
    ASSERT_TRUE(state);
    // Calling the state's operations directly bypasses the disabled buttons, showing the guard
    // lives in the state itself.
    state->openRegister();
    state->openServerSetup();
    // Gives any navigation these calls queued time to happen before the stack is checked.
    QTest::qWait(50);
    EXPECT_EQ(shell.depth(), 1);
    EXPECT_EQ(shell.topPageUrl(), app::pages::loginScreen());
}

// Registration, opened from sign-in.
class RegisterTest : public FormsTest {
protected:
    void openRegistration()
    {
        startSignIn();
        ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
        ASSERT_EQ(shell.topPageUrl(), app::pages::registerScreen());
        ASSERT_EQ(shell.depth(), 2);
        // Lets the push settle before fields on the new page are used.
        ASSERT_TRUE(shell.waitForStack());
    }
    void fill(const QString& name, const QString& email, const QString& password, const QString& confirmation)
    {
        shell.type(QStringLiteral("nameField"), name);
        shell.type(QStringLiteral("emailField"), email);
        shell.type(QStringLiteral("passwordField"), password);
        shell.type(QStringLiteral("confirmPasswordField"), confirmation);
    }
};

TEST_F(RegisterTest, ChecksEveryFieldWhenPressed)
{
    openRegistration();
    // On the registration page the submit button is also named signUpButton.
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    EXPECT_EQ(fieldError(QStringLiteral("nameField")), QStringLiteral("Please enter your name"));
    EXPECT_EQ(fieldError(QStringLiteral("emailField")), QStringLiteral("Please enter your email"));
    EXPECT_EQ(fieldError(QStringLiteral("passwordField")), QStringLiteral("Please enter a password"));
    EXPECT_EQ(fieldError(QStringLiteral("confirmPasswordField")), QStringLiteral("Please confirm your password"));

    fill(QStringLiteral("Ada"), QStringLiteral("ada@example.com"), QStringLiteral("secret1"),
         QStringLiteral("secret2"));
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    // An empty error means the name field now passes.
    EXPECT_EQ(fieldError(QStringLiteral("nameField")), QString());
    EXPECT_EQ(fieldError(QStringLiteral("confirmPasswordField")), QStringLiteral("Passwords do not match"));
    EXPECT_EQ(server.requestCount(), 0u);
    shell.savePicture(QStringLiteral("shell-register-checks.png"));
}

TEST_F(RegisterTest, DuplicateAccountShowsTheGeneralSentence)
{
    // The server's own message is not shown; a 409 gets the general sentence.
    server.respond("POST", "/api/register", ScriptedResponse::json(409, R"({"message":"Email taken"})"));
    openRegistration();
    fill(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), QStringLiteral("secret1"),
         QStringLiteral("secret1"));
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return errorShown(); }));
    EXPECT_EQ(errorText(), QStringLiteral("An unexpected error occurred. Please try again."));
    EXPECT_FALSE(shell.item(QStringLiteral("errorBox"))->property("network").toBool());
    EXPECT_EQ(shell.topPageUrl(), app::pages::registerScreen());
}

TEST_F(RegisterTest, NewAccountLeadsToASecondSignInScreenAndSigningInLeavesTheMainScreenAlone)
{
    // Registration answers 201, and sign-in is scripted too for the second half.
    server.respond("POST", "/api/register", ScriptedResponse::json(201, R"({"token":"t0k3n","user":{"id":"u-9"}})"));
    server.respond("POST", "/api/login", ScriptedResponse::json(200, kSignedIn));
    openRegistration();
    fill(QStringLiteral("Ada Lovelace"), QStringLiteral("ada@example.com"), QStringLiteral("secret1"),
         QStringLiteral("secret1"));
    ASSERT_TRUE(shell.click(QStringLiteral("signUpButton")));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return shell.topPageUrl() == app::pages::loginScreen(); }));

    ASSERT_TRUE(shell.snackBars.currentSnackBar().has_value());
    EXPECT_EQ(shell.snackBars.currentSnackBar()->text, QStringLiteral("Registration successful! Please login."));
    EXPECT_EQ(shell.snackBars.currentSnackBar()->backgroundColor, QColor(0x4C, 0xAF, 0x50));
    EXPECT_EQ(shell.snackBars.currentSnackBar()->durationMs, 4000);
    ASSERT_TRUE(shell.waitForStack());
    shell.savePicture(QStringLiteral("shell-registered.png"));
    // A fresh sign-in screen sits above the original one.
    ASSERT_EQ(shell.depth(), 2);
    EXPECT_EQ(shell.pageUrl(0), app::pages::loginScreen());

    signIn(QStringLiteral("ada@example.com"), QStringLiteral("secret1"));
    // Signing in from the upper screen must clear both sign-in screens.
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return shell.topPageUrl() == app::pages::mainScreen(); }));
    EXPECT_EQ(shell.depth(), 1); // no sign-in screen is left one back key away
}

TEST_F(RegisterTest, SignInTextButtonReplacesRegistrationByANewSignInScreen)
{
    openRegistration();
    ASSERT_TRUE(shell.click(QStringLiteral("signInButton")));
    EXPECT_EQ(shell.depth(), 2);
    EXPECT_EQ(shell.pageUrl(0), app::pages::loginScreen());
    // Both pages are sign-in screens: registration was replaced by a new one, not popped back to
    // the first.
    EXPECT_EQ(shell.pageUrl(1), app::pages::loginScreen());
}

} // namespace
