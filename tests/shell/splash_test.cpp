/*
 * Tests the splash screen's timing and routing on a FakeClock, with a ShellHarness showing it as
 * the first page. SplashTest records, through the navigator's depthChanged signal, the first page
 * other than the splash and the fake time at which it came, and it collects debugPrint traces.
 * Each test stores a session, may delay or fail a store, starts, and then moves the clock. The
 * plain tests pin the typing schedule, the cursor blink and the dot cycle; parameterised suites
 * cover routing by role and failed reads, and DamagedSettingsTest puts the real preferences plugin
 * on a damaged file and answers the dialog it offers.
 */
#include "fake_clock.h"
#include "shell_harness.h"

#include "core/services/api_service.h"
#include "core/services/default_server_url.h"
#include "core/services/favorites_service.h"
#include "engine/channel_names.h"
#include "features/app/app_pages.h"
#include "features/app/debug_print.h"
#include "features/splash/splash_screen_state.h"
#include "preferences_plugin.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace std::chrono_literals;
using shelltest::FakeClock;
using shelltest::ShellHarness;
using splash::SplashScreenState;

namespace {

// The splash screen on a fake clock, with the session the test stores; records when it
// replaced itself and by what, and the traces that went through debugPrint.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Traces are kept so tests can look for the routing trace, or check that none was printed.
        app::debugPrint = [this](const QString& message) { traces.append(message); };
    }
    void TearDown() override
    {
        // Lets every wait that is still pending end, so no coroutine outlives the clock.
        clock.advance(10s);
        // The clock has been run out first, so no pending step can print into the test's list
        // afterwards.
        app::debugPrint = app::printToStderr;
    }

    void storeSession(std::optional<QString> token, std::optional<qint64> role)
    {
        // Without a token nothing goes into the secure store and the splash finds no session.
        if (token) {
            // Issued by the default server, where nothing else is stored.
            shell.platform.secureStore.setValue(QStringLiteral("auth_token"), *token);
            shell.platform.secureStore.setValue(QStringLiteral("auth_token_server"),
                                                core::ApiService::serverOf(core::defaultServerUrl()));
        }
        // Stored as a CBOR integer; without a role no user_role key exists, which the routing
        // trace prints as "role: null".
        if (role)
            shell.platform.preferences.setValue(QStringLiteral("user_role"), QCborValue(*role));
    }

    // Every answer of the secure store (the token read) arrives `delay` late.
    void slowDownSecureStore(std::chrono::milliseconds delay)
    {
        const QString channel = QString::fromLatin1(engine::channels::kSecureStore);
        // The request goes on to the inner messenger at once; only its answer is held, on the fake
        // clock. With 3000 ms the answer lands at 3000 ms and the splash leaves at 3500 ms.
        shell.messenger.intercept(channel, [this, channel, delay](const QByteArray& message, engine::BinaryReply reply,
                                                                  engine::BinaryMessenger& inner) {
            inner.send(channel, message, [this, delay, reply](const QByteArray& answer) {
                clock.schedule(delay, [reply, answer] { reply(answer); });
            });
        });
    }

    void start()
    {
        // Connected with receiver as context; left is set once, by the first depth change whose
        // top page is not the splash, and later navigation is ignored.
        QObject::connect(&shell.navigator, &material::Navigator::depthChanged, &receiver, [this] {
            if (!left && shell.topPageUrl() != app::pages::splashScreen()) {
                left = shell.topPageUrl();
                leftAtMs = clock.elapsedMs();
            }
        });
        shell.start(app::pages::splashScreen());
        // Null when the page was not made or holds no SplashScreenState.
        splash = shell.topState<SplashScreenState>();
        ASSERT_NE(splash, nullptr);
    }

    // Runs the clock in 1 ms steps until the splash screen has gone, at most `limit`.
    void runUntilLeft(std::chrono::milliseconds limit = 10s)
    {
        // 1 ms steps make leftAtMs exact to the millisecond; the loop stops on the first step
        // after leaving, or at limit.
        for (auto run = 0ms; run < limit && !left; run += 1ms)
            clock.advance(1ms);
    }

    FakeClock clock; // first: the splash state takes the installed clock when it is made
    ShellHarness shell;
    // A QPointer, so it reads null once the replaced page has been deleted.
    QPointer<SplashScreenState> splash;
    std::optional<QUrl> left;
    // -1 until the splash has left.
    qint64 leftAtMs = -1;
    QStringList traces;
    QObject receiver; // last: the connections to the test's records go before the records
};

TEST_F(SplashTest, TypesTheNameOnItsScheduleThenCyclesTwoDotsWithoutTheCursor)
{
    // A slow token read keeps the splash up long enough to see the dots wrap around.
    slowDownSecureStore(5000ms);
    // The interception is in place before start(), so the first token read is already delayed.
    start();
    QList<qint64> letterTimes;
    QList<int> dotCounts;
    qint64 completeAt = -1;
    // The starting text, against which a change marks a new letter.
    QString lastText = splash->shownText();
    letterTimes.append(0); // "D" is typed during set-up
    QObject records;       // ends the connection before the records go
    // changed fires for any property; only a new text counts as a letter, timed on the fake clock.
    QObject::connect(splash, &SplashScreenState::changed, &records, [&] {
        if (splash->shownText() != lastText) {
            lastText = splash->shownText();
            letterTimes.append(clock.elapsedMs());
        }
        if (splash->typingComplete() && completeAt < 0)
            completeAt = clock.elapsedMs();
        // Counts are taken only after typing ends and only when they differ from the last one, so
        // the first entry is the count at completion.
        if (splash->typingComplete() && (dotCounts.isEmpty() || dotCounts.last() != splash->dotCount()))
            dotCounts.append(splash->dotCount());
    });

    // The token read is held for 5000 ms, so the splash is still up after these 4000 ms.
    clock.advance(4000ms);

    // Seven letters, with gaps of 100, 100, 150, 150, 200 and 200 ms; completion follows 200 ms
    // after the last letter.
    EXPECT_EQ(letterTimes, (QList<qint64>{0, 100, 200, 350, 500, 700, 900}));
    EXPECT_EQ(splash->shownText(), QStringLiteral("Draviks"));
    EXPECT_EQ(completeAt, 1100);
    // Ticks every 500 ms from 1,100 ms: 1,600 → 1, 2,100 → 2, 2,600 → 0, 3,100 → 1, 3,600 → 2.
    EXPECT_EQ(dotCounts, (QList<int>{0, 1, 2, 0, 1, 2}));
    // The last tick before 4000 ms is the one at 3600 ms, which set the count to 2.
    EXPECT_EQ(splash->dots(), QStringLiteral(".."));
    // The cursor is gone once the word is complete.
    QQuickItem* cursor = shell.item(QStringLiteral("splashCursor"));
    // Both items are found through the shell, so their visibility is what QML draws.
    QQuickItem* dots = shell.item(QStringLiteral("splashDots"));
    ASSERT_TRUE(cursor && dots);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_TRUE(dots->isVisible());
}

TEST_F(SplashTest, CursorBlinksEvery500MsWhileTyping)
{
    // Without a session the splash stays 2500 ms, long enough to watch several blinks.
    start();
    QQuickItem* cursor = shell.item(QStringLiteral("splashCursor"));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(splash->cursorVisible());
    EXPECT_TRUE(cursor->isVisible());
    // Visible from 0 to 499 ms, hidden at exactly 500 ms, visible again at 1000 ms.
    clock.advance(499ms);
    EXPECT_TRUE(splash->cursorVisible());
    clock.advance(1ms);
    EXPECT_FALSE(splash->cursorVisible());
    clock.advance(500ms);
    EXPECT_TRUE(splash->cursorVisible());
}

struct RoleCase {
    // None means no user_role key is stored.
    std::optional<qint64> role;
    QUrl screen;
    QString routingTrace;
};

std::string roleName(const RoleCase& value)
{
    // Gives names such as "role3" or "noRole"; unique for the cases listed.
    return value.role ? "role" + std::to_string(*value.role) : std::string("noRole");
}

void PrintTo(const RoleCase& value, std::ostream* out) { *out << roleName(value); }

class SplashRoleTest : public SplashTest, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(SplashRoleTest, SignedInUserLeavesAfter2500MsForTheRolesScreen)
{
    storeSession(QStringLiteral("token"), GetParam().role);
    start();
    runUntilLeft();

    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, GetParam().screen);
    // 2500 ms, even though the token read answers at once.
    EXPECT_EQ(leftAtMs, 2500);
    // The splash route was replaced, not pushed over.
    EXPECT_EQ(shell.depth(), 1); // replaced: no way back to the splash screen
    // On failure every trace is printed, one per line.
    EXPECT_TRUE(traces.contains(GetParam().routingTrace)) << traces.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Roles, SplashRoleTest,
    ::testing::Values(
        RoleCase{3, app::pages::adminMainScreen(), QStringLiteral("SplashScreen: Routing to AdminMainScreen")},
        RoleCase{1, app::pages::mainScreen(), QStringLiteral("SplashScreen: Routing to MainScreen (role: 1)")},
        RoleCase{2, app::pages::mainScreen(), QStringLiteral("SplashScreen: Routing to MainScreen (role: 2)")},
        RoleCase{7, app::pages::mainScreen(), QStringLiteral("SplashScreen: Routing to MainScreen (role: 7)")},
        RoleCase{std::nullopt, app::pages::mainScreen(),
                 QStringLiteral("SplashScreen: Routing to MainScreen (role: null)")}),
    [](const auto& info) { return roleName(info.param); });

TEST_F(SplashTest, WithoutASessionLeavesForSignInAfterTheSameWaits)
{
    // Nothing is stored, so the splash finds no session.
    start();
    runUntilLeft();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, app::pages::loginScreen());
    EXPECT_EQ(leftAtMs, 2500);
    // No trace at all is printed when there is no token.
    EXPECT_TRUE(traces.isEmpty());
}

TEST_F(SplashTest, SlowSessionReadLeaves500MsAfterTheRead)
{
    storeSession(QStringLiteral("token"), 2);
    slowDownSecureStore(3000ms);
    start();
    runUntilLeft();
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, app::pages::mainScreen());
    // The read answers at 3000 ms and the splash leaves 500 ms later, past the 2500 ms of a prompt
    // read.
    EXPECT_EQ(leftAtMs, 3500);
}

struct FailureCase {
    const char* name;
    bool failSecureStore;
    bool failPreferences;
};

void PrintTo(const FailureCase& value, std::ostream* out) { *out << value.name; }

class SplashFailureTest : public SplashTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SplashFailureTest, FailedReadLeavesForSignInAtOnceAndStopsEverything)
{
    // A session is stored, so going to sign-in comes from the failure and not from a missing
    // token.
    storeSession(QStringLiteral("token"), 2);
    const testsupport::FakeFailure failure{QStringLiteral("unavailable"), QStringLiteral("store locked")};
    // Each case fails exactly one of the two stores.
    if (GetParam().failSecureStore)
        shell.platform.secureStore.failWith(failure);
    if (GetParam().failPreferences)
        shell.platform.preferences.failWith(failure);
    start();
    // No fake time passes: the splash must be replaced by the end of this call, at 0 ms.
    clock.advance(0ms);

    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, app::pages::loginScreen());
    EXPECT_EQ(leftAtMs, 0);
    // The replaced splash keeps no timer, and its pending typing step ends without effect.
    EXPECT_EQ(clock.runningTickers(), 0);
    // Its page may linger for the exit transition; then it must be idle.
    if (splash) {
        // A lingering page must already be unmounted with its cursor timer stopped.
        EXPECT_FALSE(splash->mounted());
        EXPECT_FALSE(splash->cursorTimerRunning());
        const QString typed = splash->shownText();
        // 3000 ms more, well past the 1100 ms typing schedule, must leave the text as it was.
        clock.advance(3000ms);
        // Checked again because the page may be deleted while the clock runs.
        if (splash) {
            EXPECT_EQ(splash->shownText(), typed);
            EXPECT_FALSE(splash->typingComplete());
            EXPECT_FALSE(splash->dotTimerRunning());
        }
    }
    EXPECT_EQ(shell.depth(), 1);
}

INSTANTIATE_TEST_SUITE_P(Reads, SplashFailureTest,
                         ::testing::Values(FailureCase{"token", true, false}, FailureCase{"preferences", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, ReplacedAfterTypingLeavesNoTimerRunning)
{
    start();
    runUntilLeft();
    ASSERT_TRUE(left.has_value());
    // Leaving after the full typing and dot cycle must also stop every ticker.
    EXPECT_EQ(clock.runningTickers(), 0);
}

} // namespace

namespace {

// The real preferences on a file that the test damaged, behind App's preferences channel: a
// file that does not parse, and ones with a key of the wrong shape.
struct DamagedFile {
    const char* name;
    // Written to the file byte for byte as the damaged content.
    const char* bytes;
};

class DamagedSettingsTest : public SplashTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    void SetUp() override
    {
        // Keeps the base's trace recorder.
        SplashTest::SetUp();
        // Read by the splash only when no earlier test of this process has filled the cache.
        core::FavoritesService::clearCacheForTesting();
        // The damaged file is written before the plugin is made on it.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged());
        file.close();
        // The real plugin on this file answers the preferences channel instead of the fake
        // platform's preferences.
        plugin_ = std::make_unique<host::PreferencesPlugin>(path());
        plugin_->attach(preferences_.host());
        const QString channel = QString::fromLatin1(engine::channels::kPreferences);
        // Every preferences message goes to the app side of preferences_, served by that plugin.
        shell.messenger.intercept(
            channel, [this, channel](const QByteArray& message, engine::BinaryReply reply, engine::BinaryMessenger&) {
                preferences_.app().send(channel, message, std::move(reply));
            });
    }

    // Lives in the temporary folder, which is removed with the test.
    QString path() const { return dir_.filePath(QStringLiteral("preferences.json")); }
    QStringList keptFiles() const
    {
        // Counts the copies whose names match the kept-file pattern beside preferences.json.
        return QDir(dir_.path()).entryList({QStringLiteral("preferences.json.damaged-*")});
    }
    QByteArray contentOf(const QString& name) const
    {
        QFile file(dir_.filePath(name));
        // An empty array stands for a file that cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void startAndWaitForTheOffer()
    {
        start();
        // Waited for in real time; the fake clock does not move meanwhile.
        ASSERT_TRUE(ShellHarness::waitUntil([&] {
            QQuickItem* dialog = shell.item(QStringLiteral("freshSettingsDialog"));
            return dialog && dialog->isVisible();
        }));
        EXPECT_FALSE(left) << "the splash waits for the answer";
        EXPECT_TRUE(shell.item(QStringLiteral("freshSettingsDialog.text"))
                        ->property("text")
                        .toString()
                        .contains(QStringLiteral("the damaged file is kept beside the new one")));
    }

    // Static because GetParam is static in WithParamInterface.
    static QByteArray damaged() { return GetParam().bytes; }
    // Declared before plugin_, so the plugin is destroyed before the folder is removed.
    QTemporaryDir dir_;
    engine::MessengerPair preferences_;
    std::unique_ptr<host::PreferencesPlugin> plugin_;
};

TEST_P(DamagedSettingsTest, FreshSettingsKeepTheDamagedFileBesideTheNewOneAndGoOn)
{
    startAndWaitForTheOffer();
    // click() waits for the stack first; the choice is handled asynchronously, hence the wait for
    // the kept copy.
    ASSERT_TRUE(shell.click(QStringLiteral("freshSettingsDialog.startFresh")));
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return !keptFiles().isEmpty(); }));
    // Only now does the fake clock run the splash to its exit.
    runUntilLeft();

    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(*left, app::pages::loginScreen());
    ASSERT_EQ(keptFiles().size(), 1);
    // The kept copy holds the damaged bytes unchanged, and the new file parses to an empty object.
    EXPECT_EQ(contentOf(keptFiles().first()), damaged());
    EXPECT_EQ(QJsonDocument::fromJson(contentOf(QStringLiteral("preferences.json"))).object(), QJsonObject());
}

TEST_P(DamagedSettingsTest, NotNowLeavesTheFileAsItIsAndGoesToSignIn)
{
    startAndWaitForTheOffer();
    ASSERT_TRUE(shell.click(QStringLiteral("freshSettingsDialog.notNow")));
    // Leaving is waited for in real time without moving the fake clock.
    ASSERT_TRUE(ShellHarness::waitUntil([&] { return left.has_value(); }));
    EXPECT_EQ(*left, app::pages::loginScreen());
    EXPECT_TRUE(keptFiles().isEmpty());
    // The file is left byte for byte as the test wrote it.
    EXPECT_EQ(contentOf(QStringLiteral("preferences.json")), damaged());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSettingsTest,
                         ::testing::Values(DamagedFile{"Truncated", "{\"server_url\": \"http://10.0.0.5:30"},
                                           DamagedFile{"WrongShape", "{\"server_url\":5}"},
                                           // Keys read only later, by the session and the screens.
                                           DamagedFile{"RoleAsText", "{\"user_role\":\"3\"}"},
                                           DamagedFile{"UserIdAsNumber", "{\"user_id\":7}"},
                                           DamagedFile{"FavouritesAsText", "{\"favorite_devices\":\"d1\"}"},
                                           DamagedFile{"TutorialFlagAsNumber", "{\"owner_tutorial_completed\":1}"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
