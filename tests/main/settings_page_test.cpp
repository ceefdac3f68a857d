/*
 * Checks the server address form. A parameterised suite feeds texts straight to
 * settings::checkServerUrl and compares the message it returns, where an empty message means the
 * text is accepted. The fixture tests open SettingsPage.qml and drive its field and buttons,
 * reading the outcome in three places that must agree: the stored server_url preference, the
 * ApiService singleton's base URL and the snack bar. Whether the page was pushed over another page
 * or is the only one decides where it goes after saving and whether it shows a back arrow.
 */
#include "screen_fixture.h"

#include "core/services/api_service.h"
#include "core/services/default_server_url.h"
#include "features/settings/server_url_check.h"
#include "features/settings/settings_page_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"

#include <QTest>

namespace {

const QString kSettingsPage = QStringLiteral("qrc:/Draviks/Settings/SettingsPage.qml");
const QString kServerUrl = QStringLiteral("server_url");

// One typed text and the message expected for it; an empty message means the text is accepted.
struct UrlCase {
    const char* text;
    QString message;
};

// Lets gtest name each case by its text; the expected message is left out.
void PrintTo(const UrlCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ServerUrlCheck : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ServerUrlCheck, AcceptsAUrlWithAHostWithOrWithoutScheme)
{
    EXPECT_EQ(settings::checkServerUrl(QString::fromUtf8(GetParam().text)), GetParam().message);
}

const QString kInvalid = QStringLiteral("Please enter a valid URL");

// Only the empty text asks for a URL: three spaces get the invalid message, and surrounding spaces
// around an otherwise valid address are accepted.
INSTANTIATE_TEST_SUITE_P(Texts, ServerUrlCheck,
                         ::testing::Values(UrlCase{"", QStringLiteral("Please enter server URL")},
                                           UrlCase{"   ", kInvalid}, UrlCase{"https://api.example.com", {}},
                                           UrlCase{"api.example.com", {}}, UrlCase{"192.168.1.20:8080", {}},
                                           UrlCase{" http://10.0.0.5:3000/api ", {}},
                                           UrlCase{"exa mple.com", kInvalid}));

class SettingsPageTest : public testsupport::ScreenTest {
protected:
    // Null when the page did not show or has no state object, which is why callers wrap it in
    // ASSERT_TRUE.
    settings::SettingsPageState* openSetup()
    {
        QQuickItem* page = showPage(kSettingsPage);
        return page ? page->findChild<settings::SettingsPageState*>() : nullptr;
    }

    // Every test types into the one field named settings.url.
    void enter(const QString& text) { enterText(QStringLiteral("settings.url"), text); }
};

TEST_F(SettingsPageTest, ShowsTheStoredUrlNormalisedOrTheDefault)
{
    platform.preferences.setValue(kServerUrl, QStringLiteral("  192.168.1.20:8080 "));
    ASSERT_TRUE(openSetup());
    EXPECT_TRUE(waitUntil(
        [&] { return textOf(QStringLiteral("settings.url")) == QStringLiteral("http://192.168.1.20:8080"); }));
    EXPECT_EQ(waitFor(QStringLiteral("settings.url"))->property("hint"), core::defaultServerUrl());

    // Clearing the stack and the preferences leaves nothing stored, so the second opening falls
    // back to the default address.
    resetStack();
    platform.preferences.clear();
    ASSERT_TRUE(openSetup());
    EXPECT_TRUE(waitUntil([&] { return textOf(QStringLiteral("settings.url")) == core::defaultServerUrl(); }));
}

TEST_F(SettingsPageTest, ALocalAddressWithAPortIsStoredAndUsedOverHttp)
{
    // Opening another page first puts the form at depth 2, so a successful save pops back to depth
    // 1.
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    ASSERT_TRUE(openSetup());
    enter(QStringLiteral("127.0.0.1:28917"));
    click(QStringLiteral("settings.continue"));
    EXPECT_TRUE(waitUntil([&] {
        return platform.preferences.value(kServerUrl) == QCborValue(QStringLiteral("http://127.0.0.1:28917"));
    }));
    EXPECT_TRUE(
        waitUntil([&] { return core::ApiService::instance().baseUrl() == QStringLiteral("http://127.0.0.1:28917"); }));
    EXPECT_TRUE(waitUntil([&] { return snackBarText() == QStringLiteral("Server URL updated successfully"); }));
    // Opened from another page, it returns there.
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
}

TEST_F(SettingsPageTest, OpenedOverAPageItsArrowLeavesWithoutSaving)
{
    showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
    ASSERT_TRUE(openSetup());
    // Waits for the field to show its loaded value before typing over it.
    waitUntil([&] { return !textOf(QStringLiteral("settings.url")).isEmpty(); });
    enter(QStringLiteral("127.0.0.1:28917"));
    QTest::qWait(350);
    click(QStringLiteral("settings.bar.leading"));
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.units")));
    // The preference still holds the test server's address, so pressing the arrow stored nothing.
    EXPECT_EQ(platform.preferences.value(kServerUrl), QCborValue(QString::fromStdString(server.baseUrl())));
    EXPECT_EQ(snackBarText(), QString());

    // The first-run form, the only page, has no way back to show.
    resetStack();
    material::Route firstRun;
    firstRun.page.component = QUrl(kSettingsPage);
    // A predicate that is always false removes every route below, leaving the form as the only
    // page.
    navigator->pushAndRemoveUntil(firstRun, [](const material::Route&) { return false; });
    ASSERT_TRUE(waitFor(QStringLiteral("settingsPage")));
    QTest::qWait(350);
    EXPECT_FALSE(find(QStringLiteral("settings.bar.leading")));
}

TEST_F(SettingsPageTest, AsTheOnlyPageItGoesOnToSignIn)
{
    // With no page beneath it, continuing replaces the form with the sign-in page, so the depth
    // stays 1.
    ASSERT_TRUE(openSetup());
    enter(QStringLiteral("https://api.example.com"));
    click(QStringLiteral("settings.continue"));
    EXPECT_TRUE(waitFor(QStringLiteral("standIn.login")));
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_EQ(platform.preferences.value(kServerUrl), QCborValue(QStringLiteral("https://api.example.com")));
    EXPECT_EQ(core::ApiService::instance().baseUrl(), QStringLiteral("https://api.example.com"));
}

TEST_F(SettingsPageTest, ARejectedUrlShowsItsMessageAndChangesNothing)
{
    // Each round opens a fresh form and clears the stack at its end, so the two texts do not
    // affect each other.
    for (const auto& [typed, message] :
         {std::pair{QString(), QStringLiteral("Please enter server URL")},
          std::pair{QStringLiteral("exa mple.com"), QStringLiteral("Please enter a valid URL")}}) {
        SCOPED_TRACE(typed.toStdString());
        const QString before = core::ApiService::instance().baseUrl();
        settings::SettingsPageState* setup = openSetup();
        ASSERT_TRUE(setup);
        // Waits for the loaded value first, so entering the empty text really clears the field
        // instead of being overwritten.
        waitUntil([&] { return !textOf(QStringLiteral("settings.url")).isEmpty(); });
        enter(typed);
        click(QStringLiteral("settings.continue"));
        EXPECT_TRUE(
            waitUntil([&] { return waitFor(QStringLiteral("settings.url"))->property("errorText") == message; }));
        // A short pause so that a late save or snack bar would show up before the checks below.
        QTest::qWait(50);
        EXPECT_EQ(platform.preferences.value(kServerUrl), QCborValue(QString::fromStdString(server.baseUrl())));
        EXPECT_EQ(core::ApiService::instance().baseUrl(), before);
        EXPECT_EQ(snackBarText(), QString());
        resetStack();
    }
}

TEST_F(SettingsPageTest, AFailedSaveSaysWhyInPlainWords)
{
    ASSERT_TRUE(openSetup());
    waitUntil([&] { return !textOf(QStringLiteral("settings.url")).isEmpty(); });
    enter(QStringLiteral("backend.example.org"));
    // The next preference write fails with this code; the snack bar is expected to explain the
    // code in plain words rather than show the raw path message.
    platform.preferences.failWith(testsupport::FakeFailure{QStringLiteral("preferences-damaged"),
                                                           QStringLiteral("Cannot read /x/preferences.json")});
    click(QStringLiteral("settings.continue"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Error updating server URL: The settings file is damaged. Restart Draviks to "
                             "start with fresh settings."));
    // No background colour is set on this failure snack bar.
    EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid());
    // The client took the new URL before storing failed.
    EXPECT_EQ(core::ApiService::instance().baseUrl(), QStringLiteral("https://backend.example.org"));
    // After the failure the form stays open.
    EXPECT_TRUE(find(QStringLiteral("settingsPage")));
}

} // namespace
