/*
 * Tests the profile editor at two levels: the functions profile::validate and
 * profile::buildChanges on a plain ProfileForm, and the EditProfileScreen page driven through the
 * ScreenTest fixture. Each validation case starts from validForm(), applies one edit and expects
 * either no error at all or one message on the field the case names. The screen tests push the
 * editor over another page so that it sits at depth 2, and keep the navigator's result for that
 * route in `closed`. The body of the last PUT to /api/profile on the recording server is what was
 * sent. The last two tests reach the editor from the profile screen to see whether the profile is
 * fetched again.
 */
#include "screen_fixture.h"
#include "task_result.h"

#include "features/profile/edit_profile_form.h"
#include "features/profile/edit_profile_screen_state.h"
#include "material/navigation/messenger.h"
#include "material/navigation/navigator.h"
#include "material/navigation/snack_bars.h"

#include <QJsonDocument>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using profile::ProfileForm;
using testsupport::ScriptedResponse;

const QString kEditProfileScreen = QStringLiteral("qrc:/Draviks/Profile/EditProfileScreen.qml");

// QJsonDocument::fromJson gives a null document on bad input, and its object() is then empty, so
// this optional is always engaged; "no profile" has to be passed as std::nullopt.
std::optional<QJsonObject> profileOf(const char* json) { return QJsonDocument::fromJson(json).object(); }

// Passes every rule with the password change off. Every case below and several screen tests start
// from it, so it must stay valid; the mobile shows that spaces, brackets, a plus and a dash pass
// the phone check.
ProfileForm validForm()
{
    ProfileForm form;
    form.name = QStringLiteral("Ada Lovelace");
    form.email = QStringLiteral("ada@example.com");
    form.username = QStringLiteral("ada");
    form.mobile = QStringLiteral("+44 (20) 7946-0958");
    return form;
}

// One validation case: `change` edits a valid form, and `field` points at the ProfileForm member
// expected to carry `message`. A null field paired with an empty message means the whole error
// record must be empty.
struct CheckCase {
    const char* name;
    std::function<void(ProfileForm&)> change;
    QString ProfileForm::*field;
    QString message; // empty: the form passes
};

// gtest calls PrintTo to show a parameter in failure output, so only the case name is printed
// instead of the bytes of the lambda and the member pointer.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class FieldChecks : public ::testing::TestWithParam<CheckCase> {};

// When a message is expected, only the member named by the case is compared; errors on other
// fields do not fail the case.
TEST_P(FieldChecks, RunInOrderAndNameTheFirstFailingRule)
{
    const CheckCase& c = GetParam();
    ProfileForm form = validForm();
    c.change(form);
    const profile::ProfileFormErrors errors = profile::validate(form);
    // Covers the cases where nothing may fail: the untouched form, a mobile of only spaces, and a
    // new password typed while the change is off.
    if (c.message.isEmpty()) {
        EXPECT_FALSE(errors.any());
        return;
    }
    // The errors record mirrors the form's fields by name.
    const std::vector<std::pair<QString ProfileForm::*, QString>> byField{
        {&ProfileForm::name, errors.name},
        {&ProfileForm::email, errors.email},
        {&ProfileForm::username, errors.username},
        {&ProfileForm::mobile, errors.mobile},
        {&ProfileForm::currentPassword, errors.currentPassword},
        {&ProfileForm::newPassword, errors.newPassword},
        {&ProfileForm::confirmPassword, errors.confirmPassword},
    };
    // Member pointers compare equal only for the same member, so for each case here exactly one
    // entry of the table is checked.
    for (const auto& [field, message] : byField) {
        if (field == c.field) {
            EXPECT_EQ(message, c.message);
        }
    }
}

// The name lambda turns each case's name into the test's suffix, so gtest requires the names to be
// unique and made of letters, digits and underscores. The email cases show that both "@" and a dot
// are needed; " ab " trims to 2 characters, below the minimum of 3.
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldChecks,
    ::testing::Values(
        CheckCase{"Valid", [](ProfileForm&) {}, nullptr, {}},
        CheckCase{"NameBlank", [](ProfileForm& f) { f.name = QStringLiteral("   "); }, &ProfileForm::name,
                  QStringLiteral("Please enter your name")},
        CheckCase{"EmailBlank", [](ProfileForm& f) { f.email = QStringLiteral(" "); }, &ProfileForm::email,
                  QStringLiteral("Please enter your email")},
        CheckCase{"EmailWithoutDot", [](ProfileForm& f) { f.email = QStringLiteral("ada@example"); },
                  &ProfileForm::email, QStringLiteral("Please enter a valid email address")},
        CheckCase{"EmailWithoutAt", [](ProfileForm& f) { f.email = QStringLiteral("ada.example.com"); },
                  &ProfileForm::email, QStringLiteral("Please enter a valid email address")},
        CheckCase{"UsernameBlank", [](ProfileForm& f) { f.username = QString(); }, &ProfileForm::username,
                  QStringLiteral("Please enter a username")},
        CheckCase{"UsernameShortAfterTrimming", [](ProfileForm& f) { f.username = QStringLiteral(" ab "); },
                  &ProfileForm::username, QStringLiteral("Username must be at least 3 characters")},
        CheckCase{"MobileEmptyIsFine", [](ProfileForm& f) { f.mobile = QStringLiteral("  "); }, nullptr, {}},
        CheckCase{"MobileWithALetter", [](ProfileForm& f) { f.mobile = QStringLiteral("+44 20 7946 09x8"); },
                  &ProfileForm::mobile, QStringLiteral("Please enter a valid phone number")},
        CheckCase{"PasswordsIgnoredWhileOff", [](ProfileForm& f) { f.newPassword = QStringLiteral("1"); }, nullptr, {}},
        CheckCase{"CurrentPasswordMissing",
                  [](ProfileForm& f) {
                      // The new password and its confirmation match, so the only password rule
                      // that can fail is the missing current password.
                      f.changePassword = true;
                      f.newPassword = f.confirmPassword = QStringLiteral("secret1");
                  },
                  &ProfileForm::currentPassword, QStringLiteral("Please enter your current password")},
        CheckCase{"NewPasswordMissing",
                  [](ProfileForm& f) {
                      f.changePassword = true;
                      // Only the current password is filled; the new one stays empty, so its rule
                      // fires before the confirmation is looked at.
                      f.currentPassword = QStringLiteral("old");
                  },
                  &ProfileForm::newPassword, QStringLiteral("Please enter a new password")},
        CheckCase{"NewPasswordShort",
                  [](ProfileForm& f) {
                      f.changePassword = true;
                      f.currentPassword = QStringLiteral("old");
                      // Five characters, one short of the six the rule needs; the confirmation
                      // matches, so only the length fails.
                      f.newPassword = f.confirmPassword = QStringLiteral("12345");
                  },
                  &ProfileForm::newPassword, QStringLiteral("Password must be at least 6 characters")},
        CheckCase{"ConfirmationMissing",
                  [](ProfileForm& f) {
                      f.changePassword = true;
                      f.currentPassword = QStringLiteral("old");
                      // The confirmation stays empty, while the current and new passwords both
                      // pass.
                      f.newPassword = QStringLiteral("secret1");
                  },
                  &ProfileForm::confirmPassword, QStringLiteral("Please confirm your new password")},
        CheckCase{"ConfirmationDiffers",
                  [](ProfileForm& f) {
                      f.changePassword = true;
                      f.currentPassword = QStringLiteral("old");
                      f.newPassword = QStringLiteral("secret1");
                      // Both passwords pass the length rule, so the mismatch alone fails.
                      f.confirmPassword = QStringLiteral("secret2");
                  },
                  &ProfileForm::confirmPassword, QStringLiteral("Passwords do not match")}),
    [](const auto& info) { return info.param.name; });

// buildChanges trims each field before comparing it with the profile: "  Ada Lovelace " trims to
// the stored name, and the mobile stored as the JSON number 447700900123 equals the string
// "447700900123", so no key results.
TEST(ProfileChanges, HoldOnlyWhatDiffersFromTheProfileComparedTrimmed)
{
    const auto profile =
        profileOf(R"({"name":"Ada Lovelace","email":"ada@example.com","username":"ada","mobile":447700900123})");
    ProfileForm form = validForm();
    form.name = QStringLiteral("  Ada Lovelace ");
    form.mobile = QStringLiteral("447700900123");
    EXPECT_EQ(profile::buildChanges(profile, form), nlohmann::ordered_json::object());

    // Once the trimmed mobile differs, only that key is sent, and its value is the trimmed text.
    form.mobile = QStringLiteral("  +44 7700 900123 ");
    EXPECT_EQ(profile::buildChanges(profile, form).dump(), R"({"mobile":"+44 7700 900123"})");

    // Without a profile every filled field counts as changed, in the form's order.
    EXPECT_EQ(profile::buildChanges(std::nullopt, validForm()).dump(),
              R"({"name":"Ada Lovelace","email":"ada@example.com","username":"ada","mobile":"+44 (20) 7946-0958"})");
}

// Passwords are not trimmed, and they appear only when changePassword is on and a new password is
// given; a current password alone adds nothing.
TEST(ProfileChanges, AddThePasswordsAsTypedOnlyWhenANewOneIsGiven)
{
    const auto profile = profileOf(
        R"({"name":"Ada Lovelace","email":"ada@example.com","username":"ada","mobile":"+44 (20) 7946-0958"})");
    ProfileForm form = validForm();
    form.changePassword = true;
    form.currentPassword = QStringLiteral(" old one ");
    EXPECT_EQ(profile::buildChanges(profile, form), nlohmann::ordered_json::object());
    form.newPassword = QStringLiteral(" new one ");
    // Both go under the keys old_password and password, keeping their spaces.
    EXPECT_EQ(profile::buildChanges(profile, form).dump(), R"({"old_password":" old one ","password":" new one "})");
    // With the switch off, both are dropped even though the fields still hold text.
    form.changePassword = false;
    EXPECT_EQ(profile::buildChanges(profile, form), nlohmann::ordered_json::object());
}

class EditProfileTest : public testsupport::ScreenTest {
protected:
    const char* kProfile =
        R"({"name":"Ada Lovelace","email":"ada@example.com","username":"ada","mobile":"+44 20 7946 0958"})";

    // Opens the editor for the profile; the navigator's result of its route arrives in `closed`.
    profile::EditProfileScreenState* openEditor(const std::optional<QJsonObject>& profile)
    {
        // A page underneath makes the editor the second route, so a depth of 2 means the push has
        // been done.
        showPage(QStringLiteral("qrc:/stand_ins/UnitsList.qml"));
        // The route's result is kept in `closed`; tests poll closed->done and read closed->value
        // once the editor pops.
        closed = testsupport::start(navigator->push(
            material::Page{QUrl(kEditProfileScreen),
                           {{QStringLiteral("profile"), profile ? QVariant(profile->toVariantMap()) : QVariant()}}}));
        // Returns null if the push does not reach depth 2 in time, so the callers' ASSERT_TRUE
        // stops the test.
        if (!waitUntil([&] { return navigator->depth() == 2; }))
            return nullptr;
        // The item at index 1 hosts the pushed route; its `page` property holds the loaded QML
        // page, whose EditProfileScreenState child is searched.
        QQuickItem* page = navigator->pageItem(1)->property("page").value<QQuickItem*>();
        return page ? page->findChild<profile::EditProfileScreenState*>() : nullptr;
    }

    // Walks the requests to /api/profile from the newest, so the last PUT wins and any GETs are
    // skipped. It returns JSON null when there was no PUT, which never equals an expected object.
    nlohmann::json sentChanges() const
    {
        const auto puts = server.requestsTo("/api/profile");
        for (auto request = puts.rbegin(); request != puts.rend(); ++request) {
            if (request->method == "PUT")
                return nlohmann::json::parse(request->body);
        }
        return nullptr;
    }

    // Set only by openEditor; tests that reach the editor another way leave it null.
    std::shared_ptr<testsupport::TaskResult<QVariant>> closed;
};

// The mobile arrives as a JSON number and is shown as its digits; the passwords start empty.
TEST_F(EditProfileTest, StartsWithTheProfilesTextsAndEmptyPasswords)
{
    profile::EditProfileScreenState* editor =
        openEditor(profileOf(R"({"name":"Ada","email":"ada@example.com","username":"ada","mobile":447700900123})"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(waitFor(QStringLiteral("editProfile.name"))->property("text"), QStringLiteral("Ada"));
    EXPECT_EQ(waitFor(QStringLiteral("editProfile.mobile"))->property("text"), QStringLiteral("447700900123"));
    EXPECT_EQ(editor->property("currentPassword").toString(), QString());
    EXPECT_EQ(find(QStringLiteral("editProfile.currentPassword")), nullptr); // the password card is hidden
}

TEST_F(EditProfileTest, ChangingOnlyTheMobileNumberSendsThatOneKeyTrimmedAndClosesWithTrue)
{
    signIn(2);
    // The PUT's answer is scripted before the editor opens, so the save finds it.
    server.respond("PUT", "/api/profile", ScriptedResponse::json(200, R"({"success":true})"));
    ASSERT_TRUE(openEditor(profileOf(kProfile)));
    enterText(QStringLiteral("editProfile.mobile"), QStringLiteral(" +44 7700 900123 "));
    click(QStringLiteral("editProfile.save"));
    ASSERT_TRUE(waitUntil([&] { return closed->done; }));
    EXPECT_EQ(sentChanges(), nlohmann::json::parse(R"({"mobile":"+44 7700 900123"})"));
    // Checking the meta type makes sure the editor closes with a real bool, not a value that
    // merely converts to true.
    EXPECT_EQ(closed->value->metaType(), QMetaType::fromType<bool>());
    EXPECT_TRUE(closed->value->toBool());
    EXPECT_EQ(snackBarText(), QStringLiteral("Profile updated successfully"));
    // A successful update shows its snack bar in kSuccessGreen.
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::kSuccessGreen);
}

// No PUT answer is scripted: a request count of 0 shows that nothing was sent, and the editor
// stays open with no result.
TEST_F(EditProfileTest, SpacesAroundTheNameAreNoChange)
{
    signIn(2);
    ASSERT_TRUE(openEditor(profileOf(kProfile)));
    enterText(QStringLiteral("editProfile.name"), QStringLiteral("  Ada Lovelace  "));
    click(QStringLiteral("editProfile.saveChanges"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(), QStringLiteral("No changes to save"));
    // The "No changes to save" bar has no colour of its own, so its background is an invalid
    // QColor.
    EXPECT_FALSE(messenger->currentSnackBar()->backgroundColor.isValid());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_FALSE(closed->done);
}

TEST_F(EditProfileTest, APasswordChangeAloneSendsTheOldAndNewPasswords)
{
    signIn(2);
    server.respond("PUT", "/api/profile", ScriptedResponse::json(200, "{}"));
    profile::EditProfileScreenState* editor = openEditor(profileOf(kProfile));
    ASSERT_TRUE(editor);
    click(QStringLiteral("editProfile.changePassword"));
    // The password fields exist only after the switch is on, so the test waits for them before
    // typing.
    ASSERT_TRUE(waitFor(QStringLiteral("editProfile.currentPassword")));
    enterText(QStringLiteral("editProfile.currentPassword"), QStringLiteral("old secret"));
    enterText(QStringLiteral("editProfile.newPassword"), QStringLiteral("new secret"));
    enterText(QStringLiteral("editProfile.confirmPassword"), QStringLiteral("new secret"));
    // Typed passwords stay hidden until their eye button is pressed.
    EXPECT_TRUE(waitFor(QStringLiteral("editProfile.newPassword"))->property("obscured").toBool());
    click(QStringLiteral("editProfile.newPassword.trailing"));
    EXPECT_TRUE(
        waitUntil([&] { return !find(QStringLiteral("editProfile.newPassword"))->property("obscured").toBool(); }));

    click(QStringLiteral("editProfile.saveChanges"));
    ASSERT_TRUE(waitUntil([&] { return closed->done; }));
    // Only the passwords are sent, because the text fields still match kProfile.
    EXPECT_EQ(sentChanges(), nlohmann::json::parse(R"({"old_password":"old secret","password":"new secret"})"));
    EXPECT_TRUE(closed->value->toBool());
}

TEST_F(EditProfileTest, SwitchingThePasswordChangeOffEmptiesItsFields)
{
    signIn(2);
    server.respond("PUT", "/api/profile", ScriptedResponse::json(200, "{}"));
    profile::EditProfileScreenState* editor = openEditor(profileOf(kProfile));
    ASSERT_TRUE(editor);
    click(QStringLiteral("editProfile.changePassword"));
    enterText(QStringLiteral("editProfile.currentPassword"), QStringLiteral("old secret"));
    enterText(QStringLiteral("editProfile.newPassword"), QStringLiteral("new secret"));
    // Turning the switch off again must also clear the passwords held by the state; otherwise they
    // would be sent with the later save.
    click(QStringLiteral("editProfile.changePassword"));
    EXPECT_TRUE(waitUntil([&] { return !editor->changePassword(); }));
    EXPECT_EQ(editor->property("currentPassword").toString(), QString());
    EXPECT_EQ(editor->property("newPassword").toString(), QString());

    enterText(QStringLiteral("editProfile.username"), QStringLiteral("countess"));
    click(QStringLiteral("editProfile.save"));
    ASSERT_TRUE(waitUntil([&] { return closed->done; }));
    // Only the username goes out, although passwords had been typed earlier.
    EXPECT_EQ(sentChanges(), nlohmann::json::parse(R"({"username":"countess"})"));
}

// Both wrong fields show their own message at once, not only the first; the name, left valid,
// keeps an empty errorText.
TEST_F(EditProfileTest, FailedChecksShowUnderTheFieldsAndSendNothing)
{
    signIn(2);
    profile::EditProfileScreenState* editor = openEditor(profileOf(kProfile));
    ASSERT_TRUE(editor);
    enterText(QStringLiteral("editProfile.email"), QStringLiteral("ada@example"));
    enterText(QStringLiteral("editProfile.mobile"), QStringLiteral("call me"));
    click(QStringLiteral("editProfile.saveChanges"));
    EXPECT_TRUE(waitUntil([&] { return !editor->errors().isEmpty(); }));
    EXPECT_EQ(waitFor(QStringLiteral("editProfile.email"))->property("errorText"),
              QStringLiteral("Please enter a valid email address"));
    EXPECT_EQ(waitFor(QStringLiteral("editProfile.mobile"))->property("errorText"),
              QStringLiteral("Please enter a valid phone number"));
    EXPECT_EQ(waitFor(QStringLiteral("editProfile.name"))->property("errorText"), QString());
    // The short wait gives any request sent after the checks time to reach the server before the
    // count is read.
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(), 0u);
    // Validation failures appear under the fields, never as a snack bar.
    EXPECT_EQ(snackBarText(), QString());
}

// A 500 from the PUT is reported as the generic sentence after "Failed to update profile: ". The
// typed name stays, loading ends and the route stays open.
TEST_F(EditProfileTest, ARefusedUpdateKeepsTheInputAndSaysWhyInRed)
{
    signIn(2);
    server.respond("PUT", "/api/profile", ScriptedResponse::json(500, R"({"message":"boom"})"));
    profile::EditProfileScreenState* editor = openEditor(profileOf(kProfile));
    ASSERT_TRUE(editor);
    enterText(QStringLiteral("editProfile.name"), QStringLiteral("Augusta Ada King"));
    click(QStringLiteral("editProfile.saveChanges"));
    EXPECT_TRUE(waitUntil([&] { return !snackBarText().isEmpty(); }));
    EXPECT_EQ(snackBarText(),
              QStringLiteral("Failed to update profile: An unexpected error occurred. Please try again."));
    EXPECT_EQ(messenger->currentSnackBar()->backgroundColor, material::kFailureRed);
    EXPECT_EQ(editor->property("name").toString(), QStringLiteral("Augusta Ada King"));
    EXPECT_FALSE(editor->loading());
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_FALSE(closed->done);
}

TEST_F(EditProfileTest, AProfileSavedFromTheProfileTabIsLoadedAgain)
{
    signIn(2);
    serveProfile(kProfile);
    server.respond("PUT", "/api/profile", ScriptedResponse::json(200, "{}"));
    showPage(QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml"));
    click(QStringLiteral("profile.editProfile"));
    ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen")));
    EXPECT_EQ(textOf(QStringLiteral("editProfile.email")), QStringLiteral("ada@example.com"));
    // The changed profile is served before saving, so the reload that follows the editor's close
    // returns the edited name.
    serveProfile(R"({"name":"Ada King","email":"ada@example.com"})");
    enterText(QStringLiteral("editProfile.name"), QStringLiteral("Ada King"));
    click(QStringLiteral("editProfile.save"));
    // After the save the editor pops back to the profile tab, which then shows the reloaded name.
    EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* name = find(QStringLiteral("profile.name"));
        return name && name->property("text") == QStringLiteral("Ada King");
    }));
    EXPECT_EQ(server.requestsTo("/api/profile").size(), 3u); // load, update, reload
}

// The bar's leading button pops the editor without saving; after the 100 ms wait there must still
// be only the first GET.
TEST_F(EditProfileTest, LeavingWithoutSavingReloadsNothing)
{
    signIn(2);
    serveProfile(kProfile);
    showPage(QStringLiteral("qrc:/Draviks/Profile/ProfileScreen.qml"));
    click(QStringLiteral("profile.editProfile"));
    ASSERT_TRUE(waitFor(QStringLiteral("editProfileScreen")));
    enterText(QStringLiteral("editProfile.name"), QStringLiteral("Someone Else"));
    click(QStringLiteral("editProfile.bar.leading"));
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("editProfileScreen")) == nullptr; }));
    EXPECT_EQ(navigator->depth(), 1);
    QTest::qWait(100);
    EXPECT_EQ(server.requestsTo("/api/profile").size(), 1u);
}

} // namespace
