/*
 * Checks the pure rules behind the admin console: a device's stage, the order of devices and their
 * owner labels, a user's display name, device counts per owner, id normalizing, the merged
 * directory of users and electricians, and reading an assignment dialog's result and dates. Each
 * test calls one free function in the admin namespace with hand-built input and compares the
 * result. The parameterised suites hold one row per rule, and each instance is named after its
 * row. No server, window or event loop is involved.
 */
#include "failure/failure.h"
#include "features/admin/admin_directory.h"
#include "features/admin/assignment_choice.h"
#include "features/admin/device_stages.h"
#include "features/admin/user_list.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using admin::Json;
using core::DeviceCategory;

// Builds a device with only the fields these rules read set; every other field keeps its default.
core::Device deviceWith(QString status, QString userId, bool connected = false, QString id = {})
{
    core::Device device;
    device.id = std::move(id);
    device.registrationStatus = std::move(status);
    device.userId = std::move(userId);
    device.isConnected = connected;
    return device;
}

// One row of the stage table: the status and holder fed in, and the stage expected, where none
// means the device falls in no stage.
struct StageCase {
    const char* name;
    const char* status;
    const char* userId;
    std::optional<DeviceCategory> stage;
};

class DeviceStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(DeviceStage, FollowsTheStatusOrWhoHoldsTheDevice)
{
    const StageCase& c = GetParam();
    // Only "user-eli" counts as an electrician here, so "user-owner" stands for any other holder.
    const QSet<QString> electricians{QStringLiteral("user-eli")};
    EXPECT_EQ(admin::stageOf(deviceWith(QString::fromUtf8(c.status), QString::fromUtf8(c.userId)), electricians),
              c.stage);
}

// The rows pin down four rules. A status is matched case-insensitively but is not trimmed. An
// unknown status gives no stage. Only an empty status falls back on the holder: no holder gives
// registered, an electrician gives assigned, and anyone else gives installed.
INSTANTIATE_TEST_SUITE_P(
    Stages, DeviceStage,
    ::testing::Values(StageCase{"Registered", "registered", "user-owner", DeviceCategory::registered},
                      StageCase{"RegisteredAnyCase", "ReGiStErEd", "", DeviceCategory::registered},
                      StageCase{"Assigned", "assigned", "", DeviceCategory::assigned},
                      StageCase{"Installed", "installed", "user-eli", DeviceCategory::installed},
                      StageCase{"LeadingBlankIsNoStage", " installed", "user-owner", std::nullopt},
                      StageCase{"OtherStatusIsNoStage", "retired", "", std::nullopt},
                      StageCase{"NoStatusNoUser", "", "", DeviceCategory::registered},
                      StageCase{"NoStatusHeldByElectrician", "", "user-eli", DeviceCategory::assigned},
                      StageCase{"NoStatusHeldByOwner", "", "user-owner", DeviceCategory::installed}),
    [](const auto& info) { return info.param.name; });

// b and d are connected, so they move ahead, while a stays before c and b before d, as a stable
// partition gives.
TEST(DeviceStages, ConnectedDevicesComeFirstAndKeepTheirOrderOtherwise)
{
    QList<core::Device> devices{
        deviceWith({}, {}, false, QStringLiteral("a")), deviceWith({}, {}, true, QStringLiteral("b")),
        deviceWith({}, {}, false, QStringLiteral("c")), deviceWith({}, {}, true, QStringLiteral("d"))};
    admin::sortConnectedFirst(devices);
    QStringList order;
    for (const core::Device& device : devices)
        order.append(device.id);
    EXPECT_EQ(order, (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(DeviceStages, OwnerLabel)
{
    const QHash<QString, QString> names{{QStringLiteral("user-1"), QStringLiteral("Olivia Owner")}};
    // An empty id gives the fixed label and a known id gives its name. An unknown id is shown as
    // itself: whole up to twelve characters, while the thirteen-character id is cut to its first
    // twelve plus three dots.
    EXPECT_EQ(admin::ownerLabel({}, names), QStringLiteral("No user"));
    EXPECT_EQ(admin::ownerLabel(QStringLiteral("user-1"), names), QStringLiteral("Olivia Owner"));
    EXPECT_EQ(admin::ownerLabel(QStringLiteral("abcdefghijkl"), names), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(admin::ownerLabel(QStringLiteral("abcdefghijklm"), names), QStringLiteral("abcdefghijkl..."));
}

struct NameCase {
    const char* name;
    const char* user;
    const char* shown;
};

class UserName : public ::testing::TestWithParam<NameCase> {};

TEST_P(UserName, TakesTheFirstRuleThatApplies)
{
    EXPECT_EQ(admin::userDisplayName(core::ListedUser::fromJson(Json::parse(GetParam().user))),
              QString::fromUtf8(GetParam().shown));
}

// The rows fix the order of the rules. A present name wins even when it is empty, while null
// counts as absent and falls through to the username. First and last name are each trimmed and are
// joined only when both exist. Next comes the email's part before the at sign, or the whole email
// when it has none; otherwise the name is "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Users, UserName,
    ::testing::Values(NameCase{"Name", R"({"name":"Ada","username":"ada","email":"a@b.c"})", "Ada"},
                      NameCase{"EmptyNameCounts", R"({"name":"","username":"ada"})", ""},
                      NameCase{"NullNameDoesNot", R"({"name":null,"username":"ada"})", "ada"},
                      NameCase{"FirstAndLastTrimmed", R"({"firstName":" Ada","lastName":"Lovelace ","email":"a@b.c"})",
                               "Ada Lovelace"},
                      NameCase{"FirstNameAloneIsUnknown", R"({"firstName":"Ada"})", "Unknown"},
                      NameCase{"EmailLocalPart", R"({"firstName":"Ada","email":"ada.l@example.com"})", "ada.l"},
                      NameCase{"EmailWithoutAt", R"({"email":"ada"})", "ada"},
                      NameCase{"Nothing", R"({"id":"u1"})", "Unknown"}),
    [](const auto& info) { return info.param.name; });

TEST(UserList, CountsDevicesPerOwnerAndWritesTheCount)
{
    // The device with an empty user id is left out of the counts, which is why the hash holds two
    // keys, not three.
    const QHash<QString, int> counts =
        admin::deviceCountsByUser({deviceWith({}, QStringLiteral("u1")), deviceWith({}, QStringLiteral("u1")),
                                   deviceWith({}, QStringLiteral("u2")), deviceWith({}, {})});
    EXPECT_EQ(counts.value(QStringLiteral("u1")), 2);
    EXPECT_EQ(counts.value(QStringLiteral("u2")), 1);
    EXPECT_EQ(counts.size(), 2);
    // Only one takes the singular; zero is plural like two.
    EXPECT_EQ(admin::deviceCountText(0), QStringLiteral("0 devices"));
    EXPECT_EQ(admin::deviceCountText(1), QStringLiteral("1 device"));
    EXPECT_EQ(admin::deviceCountText(2), QStringLiteral("2 devices"));
}

TEST(AdminDirectory, NormalizesIds)
{
    // Blank text and the words null and none, in any case and with surrounding spaces, all
    // normalize to an empty id. The text streamed after the check names the failing input.
    for (const char* empty : {"", "   ", "null", "NULL", " None ", "none"})
        EXPECT_EQ(admin::normalizeId(QString::fromUtf8(empty)), QString()) << empty;
    EXPECT_EQ(admin::normalizeId(std::nullopt), QString());
    EXPECT_EQ(admin::normalizeId(QStringLiteral(" e-1 ")), QStringLiteral("e-1"));
    // The words are matched whole, so an id that only begins with null is kept.
    EXPECT_EQ(admin::normalizeId(QStringLiteral("nullable")), QStringLiteral("nullable"));
}

TEST(AdminDirectory, OffersEachElectricianRecordOnceAndNamesUsersAndElectricians)
{
    // The user list mixes both id keys. It also holds a non-object entry that is skipped, a user
    // with no name, and a second entry for the same id that replaces the first.
    const core::UserListing users = core::UserListing::fromText(R"({"users":[
        {"_id":"user-eli","name":"Eli From Users"},
        {"id":"user-olivia","email":"olivia@example.com"},
        "not a user",
        {"id":"user-nameless"},
        {"id":"user-olivia","username":"liv"}]})");
    // The electrician list repeats e-1 and carries an id that normalizes to empty, a numeric id
    // with an empty-looking user id, and a bare number.
    const Json electricians = Json::parse(R"({"electricians":[
        {"id":"e-1","user_id":"user-eli","name":"Eli From Records"},
        {"id":"e-2","email":"sam@example.com"},
        {"id":"e-1","user_id":"user-other","name":"Duplicate"},
        {"id":" NULL ","user_id":"user-ghost","name":"Ghost"},
        {"_id":7,"user_id":"none"},
        42]})");
    const admin::AdminDirectory directory = admin::buildAdminDirectory(users.users(), electricians);

    // Only the first record per id is listed; the duplicate, the NULL id and the bare number are
    // dropped. A record without a usable user id takes its own id as user id. Its name falls back
    // to the email's local part, then to "Electrician".
    const QList<admin::ElectricianInfo> expected{
        {QStringLiteral("e-1"), QStringLiteral("user-eli"), QStringLiteral("Eli From Records")},
        {QStringLiteral("e-2"), QStringLiteral("e-2"), QStringLiteral("sam")},
        {QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("Electrician")},
    };
    EXPECT_EQ(directory.electricians, expected);
    // User ids are gathered from every object record, including the dropped duplicate and the one
    // with the empty id, so the holders of those records still count as electricians.
    EXPECT_EQ(directory.electricianUserIds,
              (QSet<QString>{QStringLiteral("user-eli"), QStringLiteral("e-2"), QStringLiteral("user-other"),
                             QStringLiteral("user-ghost"), QStringLiteral("7")}));
    // A user's own name wins over an electrician record's; a later user replaces an earlier.
    EXPECT_EQ(directory.userNames.value(QStringLiteral("user-eli")), QStringLiteral("Eli From Users"));
    EXPECT_EQ(directory.userNames.value(QStringLiteral("user-olivia")), QStringLiteral("liv"));
    EXPECT_FALSE(directory.userNames.contains(QStringLiteral("user-nameless")));
    EXPECT_EQ(directory.userNames.value(QStringLiteral("user-ghost")), QStringLiteral("Ghost"));
    // Electrician names are also keyed by the electrician id.
    EXPECT_EQ(directory.userNames.value(QStringLiteral("e-1")), QStringLiteral("Eli From Records"));
    EXPECT_EQ(directory.userNames.value(QStringLiteral("7")), QStringLiteral("Electrician"));
}

TEST(AdminDirectory, AnswersWithoutListsGiveAnEmptyDirectory)
{
    // A users value that is an object rather than a list, and a null electricians value, both
    // count as no entries at all.
    const admin::AdminDirectory directory = admin::buildAdminDirectory(
        core::UserListing::fromText(R"({"users":{"id":"u"}})").users(), Json::parse(R"({"electricians":null})"));
    EXPECT_TRUE(directory.electricians.isEmpty());
    EXPECT_TRUE(directory.userNames.isEmpty());
    EXPECT_TRUE(directory.electricianUserIds.isEmpty());
}

TEST(AssignmentChoice, TrimsNotesAndReadsTheDate)
{
    const auto choice =
        admin::AssignmentChoice::fromResult(QVariantMap{{QStringLiteral("electricianId"), QStringLiteral("e-2")},
                                                        {QStringLiteral("notes"), QStringLiteral("  ring twice \n")},
                                                        {QStringLiteral("date"), QStringLiteral("2027-01-05")}});
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->electricianId, QStringLiteral("e-2"));
    EXPECT_EQ(choice->notes, QStringLiteral("ring twice"));
    EXPECT_EQ(choice->expectedInstallationDate, QDate(2027, 1, 5));

    // Notes that are only whitespace and an empty date both become absent rather than empty
    // values.
    const auto bare =
        admin::AssignmentChoice::fromResult(QVariantMap{{QStringLiteral("electricianId"), QStringLiteral("e-1")},
                                                        {QStringLiteral("notes"), QStringLiteral(" \t ")},
                                                        {QStringLiteral("date"), QString()}});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->notes);
    EXPECT_FALSE(bare->expectedInstallationDate);

    // A null variant yields no choice at all.
    EXPECT_FALSE(admin::AssignmentChoice::fromResult(QVariant()));
}

TEST(AssignmentDate, FollowsTheLocalesMediumForm)
{
    const QDate date(2026, 6, 5);
    // The same date gives month-first text for the US, day-first text for the UK and the localized
    // month name for French, so the format comes from the locale.
    EXPECT_EQ(admin::mediumDateText(date, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("Jun 5, 2026"));
    EXPECT_EQ(admin::mediumDateText(date, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("5 Jun 2026"));
    EXPECT_EQ(admin::mediumDateText(date, QLocale(QLocale::French, QLocale::France)), QStringLiteral("5 juin 2026"));
}

} // namespace
