/*
 * Tests ProfileScreen against the recording server and the fixture's platform object (secure
 * store, preferences, URL launcher): loading the profile and its error views, the integration
 * tiles, their sheets and app or store links, the legal dialogs, the theme switch, logout and the
 * owner app guide. openProfile shows the page and waits until its state stops loading, so tests
 * can read loaded text at once. tile() looks up one integration's map by key in the state's list.
 * Tests that loop over cases sign in again for each case and call resetStack at its end, so every
 * case starts from a new page.
 */
#include "ada_profile.h"
#include "screen_fixture.h"

#include "core/bloc/theme_bloc.h"
#include "core/services/api_service.h"
#include "features/profile/profile_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/theme/theme.h"

#include <QTest>

namespace {

using testsupport::ScriptedResponse;

const QString kProfileScreen = QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml");

class ProfileScreenTest : public testsupport::ScreenTest {
protected:
    // Shows the profile screen and waits until its load has ended.
    profile::ProfileScreenState* openProfile()
    {
        QQuickItem* page = showPage(kProfileScreen);
        if (!page)
            return nullptr;
        auto* state = page->findChild<profile::ProfileScreenState*>();
        // A failed load also ends loading, so the error tests get a state back as well; null means
        // the page, its state or the end of loading never came.
        if (!state || !waitUntil([&] { return !state->loading(); }))
            return nullptr;
        return state;
    }

    // Returns an empty map when no entry has the key, so a later status lookup gives an invalid
    // QVariant and the comparison fails instead of crashing.
    static QVariantMap tile(profile::ProfileScreenState* state, const QString& key)
    {
        for (const QVariant& entry : state->integrationTiles()) {
            if (entry.toMap().value(QStringLiteral("key")) == key)
                return entry.toMap();
        }
        return {};
    }
};

TEST_F(ProfileScreenTest, ShowsTheSignedInUsersNameAndEmail)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    EXPECT_EQ(textOf(QStringLiteral("profile.name")), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(textOf(QStringLiteral("profile.email")), QStringLiteral("ada@example.com"));
    const auto request = server.requestsTo("/api/profile").at(0);
    // The load sends the session as a Bearer header carrying the token that signIn stored.
    EXPECT_EQ(request.header("Authorization"), "Bearer session-token");
}

TEST_F(ProfileScreenTest, EveryIntegrationShowsItsShippedLogo)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    // Spotify has no entry in the profile, yet its tile and logo are still shown.
    for (const char* key : {"google_home", "alexa", "spotify"}) {
        SCOPED_TRACE(key);
        QQuickItem* tile = waitFor(QStringLiteral("profile.integration.") + QString::fromLatin1(key));
        ASSERT_TRUE(tile);
        auto* logo = tile->findChild<QQuickItem*>(QStringLiteral("integrationLogo.image"));
        ASSERT_TRUE(logo);
        // On failure the message prints the image source that did not load.
        EXPECT_TRUE(logo->property("loaded").toBool()) << logo->property("source").toString().toStdString();
    }
}

// No profile, an empty answer and a profile without a name all count as success: no error, the
// name reads "Loading..." and both integrations are Not Connected.
TEST_F(ProfileScreenTest, AProfileWithoutNameOrNoProfileAtAllShowsLoadingTextsAndNoConnections)
{
    for (const std::string& answer :
         {std::string(R"({"profile":null})"), std::string(R"({})"), std::string(R"({"profile":{"email":"x@y.z"}})")}) {
        SCOPED_TRACE(answer);
        signIn(2);
        server.respond("GET", "/api/profile", ScriptedResponse::json(200, answer));
        profile::ProfileScreenState* state = openProfile();
        ASSERT_TRUE(state);
        EXPECT_FALSE(state->hasError());
        EXPECT_EQ(textOf(QStringLiteral("profile.name")), QStringLiteral("Loading..."));
        EXPECT_EQ(tile(state, QStringLiteral("google_home")).value(QStringLiteral("status")),
                  QStringLiteral("Not Connected"));
        EXPECT_EQ(tile(state, QStringLiteral("alexa")).value(QStringLiteral("status")),
                  QStringLiteral("Not Connected"));
        resetStack();
    }
}

// One shape of smart_home_platforms, with the connection state expected for each integration.
struct PlatformsCase {
    const char* name;
    const char* platforms; // the value of "smart_home_platforms"
    bool googleConnected;
    bool alexaConnected;
};

class IntegrationStatus : public ProfileScreenTest, public ::testing::WithParamInterface<PlatformsCase> {};

// Only an entry that is an object whose connected is the boolean true counts. A string "true", the
// number 1, a non-object entry, an empty entry or an array as the whole value all read as not
// connected. The tile's `highlighted` property follows the status, and Spotify is always Coming
// Soon and never highlighted.
TEST_P(IntegrationStatus, IsConnectedOnlyForAnEntryObjectWhoseConnectedIsTrue)
{
    const PlatformsCase& c = GetParam();
    signIn(2);
    // The case's JSON is spliced in as the value of smart_home_platforms.
    serveProfile(std::string(R"({"name":"Ada","smart_home_platforms":)") + c.platforms + "}");
    profile::ProfileScreenState* state = openProfile();
    ASSERT_TRUE(state);
    for (const auto& [key, connected] : {std::pair{QStringLiteral("google_home"), c.googleConnected},
                                         std::pair{QStringLiteral("alexa"), c.alexaConnected}}) {
        SCOPED_TRACE(key.toStdString());
        const QVariantMap shown = tile(state, key);
        EXPECT_EQ(shown.value(QStringLiteral("status")),
                  connected ? QStringLiteral("Connected") : QStringLiteral("Not Connected"));
        QQuickItem* view = waitFor(QStringLiteral("profile.integration.") + key);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->property("highlighted").toBool(), connected);
    }
    const QVariantMap spotify = tile(state, QStringLiteral("spotify"));
    EXPECT_EQ(spotify.value(QStringLiteral("status")), QStringLiteral("Coming Soon"));
    EXPECT_FALSE(waitFor(QStringLiteral("profile.integration.spotify"))->property("highlighted").toBool());
}

void PrintTo(const PlatformsCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Profiles, IntegrationStatus,
    ::testing::Values(PlatformsCase{"GoogleOnAlexaOff",
                                    R"({"google_home":{"connected":true},"alexa":{"connected":false}})", true, false},
                      PlatformsCase{"BothOn", R"({"google_home":{"connected":true},"alexa":{"connected":true}})", true,
                                    true},
                      PlatformsCase{"NotAnObject", R"([{"google_home":{"connected":true}}])", false, false},
                      PlatformsCase{"EntryNotAnObject", R"({"google_home":true,"alexa":"connected"})", false, false},
                      PlatformsCase{"ConnectedNotABoolean",
                                    R"({"google_home":{"connected":"true"},"alexa":{"connected":1}})", false, false},
                      PlatformsCase{"EntryMissing", R"({"alexa":{}})", false, false}),
    [](const auto& info) { return info.param.name; });

// Each case breaks the load in a different way. The title tells a network failure apart from the
// rest: a 500 and a missing session both read "Failed to load profile", while an unreachable
// server reads "No Internet Connection".
TEST_F(ProfileScreenTest, AFailedLoadShowsTheErrorViewTitledByTheKindOfFailureAndRetries)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString title;
        QString message;
    };
    const std::vector<Case> cases{
        {"refused status", [&] { server.respond("GET", "/api/profile", ScriptedResponse::json(500, "{}")); },
         QStringLiteral("Failed to load profile"), QStringLiteral("An unexpected error occurred. Please try again.")},
        {"no session", [&] { platform.secureStore.clear(); }, QStringLiteral("Failed to load profile"),
         QStringLiteral("An unexpected error occurred. Please try again.")},
        {"server unreachable", [&] { pointAt(unreachableUrl()); }, QStringLiteral("No Internet Connection"),
         QStringLiteral("Unable to connect to the server. Please check your internet connection.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(2);
        // Points back at the recording server before arranging, since the previous case may have
        // pointed elsewhere.
        pointAt(QString::fromStdString(server.baseUrl()));
        c.arrange();
        profile::ProfileScreenState* state = openProfile();
        ASSERT_TRUE(state);
        ASSERT_TRUE(waitFor(QStringLiteral("profile.error")));
        EXPECT_EQ(textOf(QStringLiteral("errorState.title")), c.title);
        EXPECT_EQ(textOf(QStringLiteral("errorState.message")), c.message);

        // Retrying once the backend answers shows the profile.
        signIn(2);
        pointAt(QString::fromStdString(server.baseUrl()));
        serveProfile(kAda);
        click(QStringLiteral("errorState.retry"));
        EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("profile.name")) != nullptr; }));
        EXPECT_EQ(textOf(QStringLiteral("profile.name")), QStringLiteral("Ada Lovelace"));
        resetStack();
    }
}

// Whatever the load failed with, the Profile tab lets the user out: signing in again after an
// ended session, logging out otherwise; both clear the session as logout does.
TEST_F(ProfileScreenTest, AFailedLoadAlwaysOffersAWayOutThatEndsTheSession)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        QString wayOut;
    };
    const std::vector<Case> cases{
        {"ended session", [&] { server.respond("GET", "/api/profile", ScriptedResponse::json(401, "{}")); },
         QStringLiteral("Authentication required. Please log in again."), QStringLiteral("Sign In Again")},
        {"refused status", [&] { server.respond("GET", "/api/profile", ScriptedResponse::json(500, "{}")); },
         QStringLiteral("An unexpected error occurred. Please try again."), QStringLiteral("Logout")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(2);
        // Set here so the test can see the way out remove it.
        platform.preferences.setValue(QStringLiteral("user_id"), QStringLiteral("u-1"));
        server.respond("POST", "/auth/logout", ScriptedResponse::json(200, "{}"));
        c.arrange();
        // Counted before the page opens, so the later check finds exactly one logout call coming
        // from the button.
        const std::size_t signOuts = server.requestsTo("/auth/logout").size();
        ASSERT_TRUE(openProfile());
        ASSERT_TRUE(waitFor(QStringLiteral("profile.error")));
        EXPECT_EQ(textOf(QStringLiteral("errorState.message")), c.message);
        EXPECT_EQ(textOf(QStringLiteral("errorState.secondary")), c.wayOut);
        // The stored session stays until the user acts.
        EXPECT_NE(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);

        // For both cases the button ends at the login page with depth 1, after one logout call and
        // with auth_token and user_id cleared.
        click(QStringLiteral("errorState.secondary"));
        EXPECT_TRUE(waitFor(QStringLiteral("standIn.login")));
        EXPECT_EQ(navigator->depth(), 1);
        EXPECT_EQ(server.requestsTo("/auth/logout").size(), signOuts + 1);
        EXPECT_EQ(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);
        EXPECT_EQ(platform.preferences.value(QStringLiteral("user_id")), std::nullopt);
        resetStack();
    }
}

// The switch starts in dark mode; each click flips the ThemeBloc once, and material::Theme and the
// switch's checked state follow it.
TEST_F(ProfileScreenTest, TheDarkModeSwitchSendsOneToggleEachTime)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    auto& bloc = providers->read<core::ThemeBloc>();
    ASSERT_TRUE(bloc.isDarkMode());
    click(QStringLiteral("profile.darkModeSwitch"));
    EXPECT_TRUE(waitUntil([&] { return !bloc.isDarkMode(); }));
    EXPECT_FALSE(material::Theme::instance().dark());
    EXPECT_FALSE(waitFor(QStringLiteral("profile.darkModeSwitch"))->property("checked").toBool());
    click(QStringLiteral("profile.darkModeSwitch"));
    EXPECT_TRUE(waitUntil([&] { return bloc.isDarkMode(); }));
    EXPECT_TRUE(waitFor(QStringLiteral("profile.darkModeSwitch"))->property("checked").toBool());
}

// `openable` holds the URLs the launcher's canLaunch accepts and `launchSucceeds` is the outcome
// of launch. `expectedCalls` lists the "canLaunch X" and "launch X" calls in order,
// `expectedOpened` the URLs really opened, and `snackBar` whether the install prompt appears.
struct AppLaunchCase {
    const char* name;
    QStringList openable;
    bool launchSucceeds;
    QStringList expectedCalls;
    QStringList expectedOpened;
    bool snackBar;
};

void PrintTo(const AppLaunchCase& c, std::ostream* out) { *out << c.name; }

class AppLaunch : public ProfileScreenTest, public ::testing::WithParamInterface<AppLaunchCase> {};

const QString kGoogleApp = QStringLiteral("googlehome://");
const QString kGoogleStore = QStringLiteral("https://apps.apple.com/app/google-home/id680819774");

// The app URL is tried first and then the store page, each checked with canLaunch before launch; a
// failed launch of the app moves on to the store. The install snack bar appears only when neither
// URL can be launched.
TEST_P(AppLaunch, OpensTheAppElseItsStorePageElseOffersToInstall)
{
    const AppLaunchCase& c = GetParam();
    platform.urlLauncher.openable = QSet<QString>(c.openable.begin(), c.openable.end());
    platform.urlLauncher.launchSucceeds = c.launchSucceeds;
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());

    click(QStringLiteral("profile.integration.google_home"));
    EXPECT_EQ(textOf(QStringLiteral("integrationSheet.title")), QStringLiteral("Google Home"));
    click(QStringLiteral("integrationSheet.connect"));
    // Waits for at least the expected number of calls, then 100 ms more so any extra call is
    // caught by the exact comparison.
    ASSERT_TRUE(waitUntil([&] { return platform.urlLauncher.calls.size() >= c.expectedCalls.size(); }));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; })); // "Connect" closed the sheet
    QTest::qWait(100);
    EXPECT_EQ(platform.urlLauncher.calls, c.expectedCalls);
    EXPECT_EQ(platform.urlLauncher.opened, c.expectedOpened);
    if (!c.snackBar) {
        EXPECT_EQ(snackBarText(), QString());
        return;
    }
    EXPECT_EQ(snackBarText(), QStringLiteral("Unable to open Google Home app. Please make sure it is installed."));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_EQ(textOf(QStringLiteral("snackBar.action")), QStringLiteral("Install"));
    // Cleared so only the Install action's calls are compared; the store URL is not openable in
    // this case, so only its canLaunch is recorded.
    platform.urlLauncher.calls.clear();
    click(QStringLiteral("snackBar.action"));
    EXPECT_TRUE(waitUntil([&] { return !platform.urlLauncher.calls.isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(platform.urlLauncher.calls, QStringList{QStringLiteral("canLaunch ") + kGoogleStore});
}

// In AppRefusesToOpen both URLs are openable but every launch fails: app and store are each tried
// once, nothing is opened, and still no snack bar appears.
INSTANTIATE_TEST_SUITE_P(
    Links, AppLaunch,
    ::testing::Values(
        AppLaunchCase{"AppInstalled",
                      {kGoogleApp, kGoogleStore},
                      true,
                      {QStringLiteral("canLaunch ") + kGoogleApp, QStringLiteral("launch ") + kGoogleApp},
                      {kGoogleApp},
                      false},
        AppLaunchCase{"AppMissingStoreReachable",
                      {kGoogleStore},
                      true,
                      {QStringLiteral("canLaunch ") + kGoogleApp, QStringLiteral("canLaunch ") + kGoogleStore,
                       QStringLiteral("launch ") + kGoogleStore},
                      {kGoogleStore},
                      false},
        AppLaunchCase{"AppRefusesToOpen",
                      {kGoogleApp, kGoogleStore},
                      false,
                      {QStringLiteral("canLaunch ") + kGoogleApp, QStringLiteral("launch ") + kGoogleApp,
                       QStringLiteral("canLaunch ") + kGoogleStore, QStringLiteral("launch ") + kGoogleStore},
                      {},
                      false},
        AppLaunchCase{"NeitherReachable",
                      {},
                      true,
                      {QStringLiteral("canLaunch ") + kGoogleApp, QStringLiteral("canLaunch ") + kGoogleStore},
                      {},
                      true}),
    [](const auto& info) { return info.param.name; });

// With no openable URL set, connecting to Alexa reaches the install message, which names Alexa
// instead of Google Home.
TEST_F(ProfileScreenTest, TheAlexaSheetNamesAlexaInItsInstallMessage)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.integration.alexa"));
    EXPECT_EQ(textOf(QStringLiteral("integrationSheet.title")), QStringLiteral("Amazon Alexa"));
    EXPECT_EQ(textOf(QStringLiteral("integrationSheet.step.7")),
              QStringLiteral("Control devices with commands like \"Alexa, turn on [device name]\""));
    click(QStringLiteral("integrationSheet.connect"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Unable to open Alexa app. Please make sure it is installed."));
}

// The Spotify sheet shows its steps and a coming-soon mark but no connect button; closing it
// removes the modal without any launcher call.
TEST_F(ProfileScreenTest, TheSpotifySheetIsComingSoonWithoutConnect)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.integration.spotify"));
    EXPECT_EQ(textOf(QStringLiteral("integrationSheet.title")), QStringLiteral("Spotify"));
    EXPECT_TRUE(waitFor(QStringLiteral("integrationSheet.comingSoon")));
    EXPECT_TRUE(waitFor(QStringLiteral("integrationSheet.step.4")));
    EXPECT_EQ(find(QStringLiteral("integrationSheet.connect")), nullptr);
    click(QStringLiteral("integrationSheet.close"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
    EXPECT_TRUE(platform.urlLauncher.calls.isEmpty());
}

// The version line joins version and date with a bullet, and the sections keep the order of the
// content array.
TEST_F(ProfileScreenTest, ALegalTextOpensInADialogWithItsVersionLineAndSections)
{
    signIn(2);
    serveProfile(kAda);
    server.respond(
        "GET", "/api/legal/terms",
        ScriptedResponse::json(200, R"({"title":"Terms of Service","version":"2.1","last_updated":"2024-05-01",
                       "content":[{"section":"1. Use","text":"Use it kindly."},{"section":"2. Data","text":"We keep little."}]})"));
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.terms"));
    QQuickItem* dialog = waitFor(QStringLiteral("legalDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Terms of Service"));
    EXPECT_EQ(textOf(QStringLiteral("legalDialog.version")),
              QStringLiteral("Version: 2.1 \u2022 Last updated: 2024-05-01"));
    const QVariantList sections = dialog->property("sections").toList();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections.at(1).toMap().value(QStringLiteral("section")), QStringLiteral("2. Data"));
    EXPECT_EQ(sections.at(1).toMap().value(QStringLiteral("text")), QStringLiteral("We keep little."));
    // The legal texts are public: no session is sent.
    EXPECT_EQ(server.requestsTo("/api/legal/terms").at(0).header("Authorization"), std::nullopt);

    click(QStringLiteral("legalDialog.close"));
    EXPECT_TRUE(waitUntil([&] { return messenger->modalCount() == 0; }));
}

// A 500 for the privacy text becomes the server-error sentence after "Failed to load content: ",
// in the theme's error colour, and no dialog opens.
TEST_F(ProfileScreenTest, AFailedLegalTextShowsTheFriendlySentenceInTheErrorColour)
{
    signIn(2);
    serveProfile(kAda);
    server.respond("GET", "/api/legal/privacy", ScriptedResponse::json(500, "{}"));
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.privacyPolicy"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("Failed to load content: Server error occurred. Please try again later."));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::Theme::instance().error());
    EXPECT_EQ(messenger->modalCount(), 0);
}

// Logout from a page pushed over another resets the stack to the login page at depth 1, makes one
// logout call and clears auth_token, user_id and user_role.
TEST_F(ProfileScreenTest, LogoutEndsTheSessionAndLeavesTheSignInScreenAlone)
{
    signIn(2);
    platform.preferences.setValue(QStringLiteral("user_id"), QStringLiteral("u-1"));
    serveProfile(kAda);
    server.respond("POST", "/auth/logout", ScriptedResponse::json(200, "{}"));
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    ASSERT_TRUE(openProfile());
    ASSERT_EQ(navigator->depth(), 2);

    click(QStringLiteral("profile.logout"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.login")));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(server.requestsTo("/auth/logout").size(), 1u);
    EXPECT_EQ(platform.secureStore.value(QStringLiteral("auth_token")), std::nullopt);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("user_id")), std::nullopt);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("user_role")), std::nullopt);
}

TEST_F(ProfileScreenTest, TheAppGuideIsForOwnersOnly)
{
    // For roles 1 and 3, even with the tour marked completed, the guide refuses with a neutral
    // snack bar and leaves the flag true.
    for (const qint64 role : {1, 3}) {
        SCOPED_TRACE(role);
        signIn(role);
        platform.preferences.setValue(QStringLiteral("owner_tutorial_completed"), true);
        serveProfile(kAda);
        ASSERT_TRUE(openProfile());
        click(QStringLiteral("profile.appGuide"));
        EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
        EXPECT_EQ(snackBarText(), QStringLiteral("The immersive tutorial is limited to owner accounts."));
        EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid());
        EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), QCborValue(true));
        EXPECT_EQ(find(QStringLiteral("tutorialRoute")), nullptr);
        // Clearing the snack bar lets the next case wait for its own message rather than see this
        // one.
        messenger->clearSnackBars();
        resetStack();
    }
}

// Replaying sets the flag false while the tour is open, and the call to action sets it true again
// after opening the units page.
TEST_F(ProfileScreenTest, TheAppGuideReplaysTheTourForAnOwnerAndOpensTheChosenScreen)
{
    signIn(2);
    platform.preferences.setValue(QStringLiteral("owner_tutorial_completed"), true);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.appGuide"));
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), QCborValue(false));
    click(QStringLiteral("tutorial.cta"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.units")));
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_EQ(platform.preferences.value(QStringLiteral("owner_tutorial_completed")), QCborValue(true));
}

// Signing in without a role still opens the tour. The second step's action, "Add a new device",
// fails to open its screen: a generic error snack bar appears and the stack stays at depth 1.
TEST_F(ProfileScreenTest, AReplayWhoseScreenIsNotInThisBuildSaysSo)
{
    signIn(std::nullopt);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.appGuide"));
    ASSERT_TRUE(waitFor(QStringLiteral("tutorialRoute")));
    click(QStringLiteral("tutorial.next"));
    ASSERT_TRUE(waitUntil(
        [&] { return find(QStringLiteral("tutorial.cta"))->property("text") == QStringLiteral("Add a new device"); }));
    click(QStringLiteral("tutorial.cta"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Unable to launch tutorial: An unexpected error occurred. Please try again."));
    EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(ProfileScreenTest, MyUnitsOpensTheUnitsRoute)
{
    signIn(2);
    serveProfile(kAda);
    ASSERT_TRUE(openProfile());
    click(QStringLiteral("profile.myUnits"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.units")));
    // The second route must be registered under the name /units.
    EXPECT_EQ(navigator->route(1).name, QStringLiteral("/units"));
}

} // namespace
