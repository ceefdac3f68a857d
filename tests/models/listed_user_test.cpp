/*
 * Tests UserListing::fromText, which reads an answer text into ListedUser entries and a total.
 * Entries that are not objects are skipped, and the TypeFailure they cause is kept for
 * requireOnlyObjects to throw later. idsOf and faultOf turn a listing into plain values that the
 * parameterized cases compare.
 */
#include "core/models/listed_user.h"
#include "failure/failure.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using core::ListedUser;
using core::UserListing;

QStringList idsOf(const UserListing& listing)
{
    QStringList ids;
    for (const ListedUser& user : listing.users())
        ids.append(user.id.value_or(QStringLiteral("<none>")));
    return ids;
}

// Yields the message of the TypeFailure that requireOnlyObjects throws, or nullopt when it returns
// normally.
std::optional<std::string> faultOf(const UserListing& listing)
{
    try {
        listing.requireOnlyObjects();
    } catch (const core::TypeFailure& failure) {
        return failure.what();
    }
    return std::nullopt;
}

// name becomes the test name, so it must be a valid identifier; ids lists the expected ids in
// order.
struct ListingCase {
    const char* name;
    const char* answer;
    QStringList ids;
    qint64 total;
    // The failure of a load that needs every entry to be an object, when there is one.
    const char* fault;
};

class UserListingText : public ::testing::TestWithParam<ListingCase> {};

// The cases expect the following. A repeated "users" key takes the last value, even null. Only the
// top-level users and total count. A missing or null total gives 0. "_id" 7 wins over "id" and
// becomes "7". The kept fault names the first bad entry, so String is named before the later [1].
TEST_P(UserListingText, ReadsTheObjectEntriesAndKeepsWhyTheListIsNotAllObjects)
{
    const ListingCase& c = GetParam();
    const UserListing listing = UserListing::fromText(c.answer);
    EXPECT_EQ(idsOf(listing), c.ids);
    EXPECT_EQ(listing.total(), c.total);
    EXPECT_EQ(faultOf(listing), c.fault ? std::optional<std::string>(c.fault) : std::nullopt);
}

constexpr const char* kNotAnObject = "type 'String' is not a subtype of type 'Map<String, dynamic>' of 'users'";

INSTANTIATE_TEST_SUITE_P(
    Answers, UserListingText,
    ::testing::Values(
        ListingCase{"NoUsers", R"({"total":0})", {}, 0, nullptr},
        ListingCase{"NullUsersAndTotal", R"({"users":null,"total":null})", {}, 0, nullptr},
        ListingCase{"InOrder", R"({"total":2,"users":[{"id":"u1"},{"_id":7,"id":"x"}]})", {"u1", "7"}, 2, nullptr},
        ListingCase{"TotalAfterTheList", R"({"users":[{"id":"u1"}],"meta":{"total":9},"total":3})", {"u1"}, 3, nullptr},
        ListingCase{
            "EntryThatIsNoObject", R"({"users":[{"id":"u1"},"u2",{"id":"u3"},[1]]})", {"u1", "u3"}, 0, kNotAnObject},
        ListingCase{"ListEntry",
                    R"({"users":[[{"id":"inner"}],{"id":"u"}]})",
                    {"u"},
                    0,
                    "type 'List' is not a subtype of type 'Map<String, dynamic>' of 'users'"},
        ListingCase{"UsersNoList",
                    R"({"users":{"id":"u"}})",
                    {},
                    0,
                    "type 'Map' is not a subtype of type 'List<dynamic>' of 'users'"},
        ListingCase{"UsersANumber",
                    R"({"users":5.5})",
                    {},
                    0,
                    "type 'double' is not a subtype of type 'List<dynamic>' of 'users'"},
        ListingCase{"LastUsersCounts", R"({"users":[{"id":"old"},"bad"],"users":[{"id":"new"}]})", {"new"}, 0, nullptr},
        ListingCase{"LaterNullUsersCounts", R"({"users":[{"id":"old"}],"users":null})", {}, 0, nullptr},
        ListingCase{"OnlyTheAnswersOwnList",
                    R"({"meta":{"users":[{"id":"no"}]},"users":[{"id":"u","more":{"users":[{"id":"nested"}]}}]})",
                    {"u"},
                    0,
                    nullptr},
        ListingCase{"EntryWithoutId", R"({"users":[{"name":"Ada"}]})", {"<none>"}, 0, nullptr}),
    [](const auto& info) { return info.param.name; });

TEST(UserListingText, RefusesAnswersThatAreNoObjectOrNoJson)
{
    // The answer itself must be an object, and total must be an integer or null.
    EXPECT_THROW(UserListing::fromText("[]"), core::TypeFailure);
    EXPECT_THROW(UserListing::fromText(R"([{"id":"u"}])"), core::TypeFailure);
    EXPECT_THROW(UserListing::fromText(R"({"users":[],"total":"2"})"), core::TypeFailure);
    EXPECT_THROW(UserListing::fromText(R"({"users":[],"total":{"n":2}})"), core::TypeFailure);
    // A total that does not read outranks entries that are no objects.
    EXPECT_THROW(UserListing::fromText(R"({"users":["u"],"total":2.5})"), core::TypeFailure);
    // Broken text or trailing content is a FormatFailure, not a TypeFailure.
    EXPECT_THROW(UserListing::fromText(R"({"users":[{"id":"u"})"), core::FormatFailure);
    EXPECT_THROW(UserListing::fromText(R"({"users":[{"id":"u"}]} x)"), core::FormatFailure);
}

TEST(ListedUserTest, ReadsPresentMembersAsText)
{
    const UserListing listing = UserListing::fromText(R"({"users":[
        {"_id":null,"id":12,"name":null,"username":"ada","firstName":"Ada","lastName":false,"email":"a@b.c"},
        {"name":"","username":"ignored"}]})");
    // Present, non-null members become text, so 12 gives "12" and false gives "false", and null
    // gives nullopt. The test expects the second member from username when name is null, and empty
    // when name is "" even though username is set.
    ASSERT_EQ(listing.users().size(), 2);
    EXPECT_EQ(listing.users().at(0), (ListedUser{QStringLiteral("12"), QStringLiteral("ada"), QStringLiteral("Ada"),
                                                 QStringLiteral("false"), QStringLiteral("a@b.c")}));
    EXPECT_EQ(listing.users().at(1), (ListedUser{std::nullopt, QString(), std::nullopt, std::nullopt, std::nullopt}));
}

} // namespace
