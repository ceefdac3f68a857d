/*
 * Drives the admin users screen against the test HTTP server and reads its cards, error view and
 * empty view through object names. The fixture opens the screen and waits for its state to stop
 * loading. Each test then checks what the served users and devices answers turn into: owners'
 * device counts, the error view's title for each kind of failure, a retry that loads again, and an
 * empty list.
 */
#include "admin_fixture.h"

#include "core/services/api_service.h"
#include "features/admin/admin_users_screen_state.h"

namespace {

using admintest::AdminScreenTest;

class AdminUsersTest : public AdminScreenTest {
protected:
    // Returns null when the page, its state or the end of loading never appears, so callers can
    // assert on the pointer.
    admin::AdminUsersScreenState* openUsers()
    {
        QQuickItem* page = showPage(admintest::kUsersScreen);
        auto* state = page ? page->findChild<admin::AdminUsersScreenState*>() : nullptr;
        if (!state || !waitUntil([&] { return !state->loading(); }))
            return nullptr;
        return state;
    }
    // Cards are named by their row index, so index 0 is the first user in the order the list
    // shows.
    void expectUser(int index, const QString& name, const QString& email, const QString& devices)
    {
        // Labels any failure with the row, because every card check goes through this one helper.
        SCOPED_TRACE(index);
        const QString card = QStringLiteral("adminUsers.user.%1").arg(index);
        ASSERT_TRUE(waitFor(card));
        EXPECT_EQ(textOf(card + QStringLiteral(".name")), name);
        EXPECT_EQ(textOf(card + QStringLiteral(".email")), email);
        EXPECT_EQ(textOf(card + QStringLiteral(".devices")), devices);
    }
};

TEST_F(AdminUsersTest, ListsEveryUserWithTheDevicesTheyOwn)
{
    ASSERT_TRUE(openUsers());
    expectUser(0, QStringLiteral("Olivia Owner"), QStringLiteral("olivia@draviks.test"), QStringLiteral("2 devices"));
    expectUser(1, QStringLiteral("eli"), QStringLiteral("eli@draviks.test"), QStringLiteral("1 device"));
    // A user with no email shows "No email", and a user owning nothing still shows a count.
    expectUser(2, QStringLiteral("Nora Newcomer"), QStringLiteral("No email"), QStringLiteral("0 devices"));
    EXPECT_FALSE(find(QStringLiteral("adminUsers.user.3")));
}

TEST_F(AdminUsersTest, WithoutTheDeviceListEveryoneHasNoDevices)
{
    // Only the devices list fails; the screen still shows no error, and every count falls to zero.
    serveDevices(R"({"message":"down"})", 500);
    admin::AdminUsersScreenState* state = openUsers();
    ASSERT_TRUE(state);
    EXPECT_FALSE(state->hasError());
    expectUser(0, QStringLiteral("Olivia Owner"), QStringLiteral("olivia@draviks.test"), QStringLiteral("0 devices"));
    expectUser(1, QStringLiteral("eli"), QStringLiteral("eli@draviks.test"), QStringLiteral("0 devices"));
}

TEST_F(AdminUsersTest, AFailedUserListShowsTheErrorViewTitledByTheKindOfFailure)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString title;
        QString message;
    };
    const std::vector<Case> cases{
        {"refused", [&] { serveUsers(R"({"message":"down"})", 500); }, QStringLiteral("Something went wrong"),
         QStringLiteral("An unexpected error occurred. Please try again.")},
        {"entry not an object", [&] { serveUsers(R"({"users":[{"id":"u1"},"u2"],"total":2})"); },
         QStringLiteral("Something went wrong"), QString()},
        {"server unreachable", [&] { pointAt(unreachableUrl()); }, QStringLiteral("No Internet Connection"), QString()},
    };
    // Each case sets up its failure and opens the screen. It then restores the server address, the
    // users answer and the stack, so the next case starts from the normal setup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        admin::AdminUsersScreenState* state = openUsers();
        ASSERT_TRUE(state);
        ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.error")));
        EXPECT_EQ(textOf(QStringLiteral("adminUsers.error.title")), c.title);
        // The message is compared only where the case gives one, but it must never be empty.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(textOf(QStringLiteral("adminUsers.error.message")), c.message);
        }
        EXPECT_FALSE(textOf(QStringLiteral("adminUsers.error.message")).isEmpty());
        pointAt(QString::fromStdString(server.baseUrl()));
        serveUsers(kUsers);
        resetStack();
    }
}

TEST_F(AdminUsersTest, RetryLoadsAgain)
{
    serveUsers(R"({"message":"down"})", 500);
    ASSERT_TRUE(openUsers());
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.error")));
    serveUsers(kUsers);
    click(QStringLiteral("adminUsers.error.retry"));
    ASSERT_TRUE(waitFor(QStringLiteral("adminUsers.user.0")));
    // Two requests: the failed first load and the retry.
    EXPECT_EQ(server.requestsTo("/api/admin/users").size(), 2u);
}

TEST_F(AdminUsersTest, NoUsersShowsTheEmptyView)
{
    // An empty users list and an answer without any users key both show the empty view.
    for (const std::string& answer : {std::string(R"({"users":[],"total":0})"), std::string(R"({"total":0})")}) {
        SCOPED_TRACE(answer);
        serveUsers(answer);
        ASSERT_TRUE(openUsers());
        EXPECT_TRUE(waitFor(QStringLiteral("adminUsers.empty")));
        EXPECT_FALSE(find(QStringLiteral("adminUsers.list")));
        resetStack();
    }
}

} // namespace
