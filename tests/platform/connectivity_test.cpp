/*
 * Tests platform::Connectivity against the real host connectivity plugin, joined by an
 * engine::MessengerPair: the plugin attaches to the host end and the client calls through the app
 * end. The tests cover the live machine's link kinds and the round trip of every kind through its
 * wire name. In a private network namespace, they follow a veth pair from report to report as it
 * goes down and comes up.
 */
#include "connectivity_plugin.h"
#include "platform/connectivity.h"

#include "await_task.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sched.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(Connectivity, GivesTheCurrentLinkKinds)
{
    engine::MessengerPair pair;
    host::ConnectivityPlugin plugin;
    // The plugin is attached to the host end before the client on the app end asks anything.
    plugin.attach(pair.host());
    platform::Connectivity connectivity(pair.app());

    const auto kinds = testsupport::awaitTask(connectivity.checkConnectivity());
    ASSERT_FALSE(kinds.isEmpty());
    // "none" never stands beside a real link.
    if (kinds.contains(platform::ConnectivityResult::none)) {
        EXPECT_EQ(kinds.size(), 1);
    }
}

TEST(Connectivity, WireNamesRoundTrip)
{
    for (auto kind :
         {platform::ConnectivityResult::bluetooth, platform::ConnectivityResult::wifi,
          platform::ConnectivityResult::ethernet, platform::ConnectivityResult::mobile,
          platform::ConnectivityResult::none, platform::ConnectivityResult::vpn, platform::ConnectivityResult::other})
        EXPECT_EQ(platform::connectivityFromWireName(platform::toWireName(kind)), kind);
    // An unknown wire name maps to no kind at all, not to other or none.
    EXPECT_EQ(platform::connectivityFromWireName(QStringLiteral("carrier-pigeon")), std::nullopt);
}

// The links of a network namespace of the test's own, changed as a user's machine changes
// them: a veth link whose far end goes down and up again. Nothing polls here, so every change
// seen comes from the kernel's report of it.
class LinksInANetworkNamespace : public ::testing::Test {
protected:
    void SetUp() override
    {
        // unshare gives the process a fresh network namespace that holds only loopback, so the
        // machine's own links are out of sight. Without the privilege for it, the test is skipped.
        if (::unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "no network namespace of our own: " << std::strerror(errno);
        // Loopback is no link kind, but later suites in this process may need it.
        ASSERT_TRUE(ip({"link", "set", "lo", "up"}));
    }

    // Runs the system ip tool with a ten-second limit. Anything but a normal exit with code 0
    // records a non-fatal failure with its stderr and returns false, so callers can ASSERT on the
    // result.
    static bool ip(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("ip"), arguments);
        const bool done =
            process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!done)
            ADD_FAILURE() << "ip " << arguments.join(' ').toStdString() << ": "
                          << process.readAllStandardError().toStdString();
        return done;
    }
};

TEST_F(LinksInANetworkNamespace, AreFollowedDownAndUpAgain)
{
    using platform::ConnectivityResult;
    engine::MessengerPair pair;
    // An hour is far beyond the ten-second waits below.
    host::ConnectivityPlugin plugin(std::chrono::hours(1));
    plugin.attach(pair.host());
    platform::Connectivity connectivity(pair.app());
    QList<QList<ConnectivityResult>> reported;
    QObject::connect(&connectivity, &platform::Connectivity::changed,
                     [&](const QList<ConnectivityResult>& kinds) { reported.append(kinds); });
    // Passes once the latest report equals the given kinds within ten seconds; other reports in
    // between are allowed.
    const auto waitForReport = [&](const QList<ConnectivityResult>& kinds) {
        return QTest::qWaitFor([&] { return !reported.isEmpty() && reported.last() == kinds; }, 10000);
    };
    const QList<ConnectivityResult> none{ConnectivityResult::none};
    const QList<ConnectivityResult> ethernet{ConnectivityResult::ethernet};

    // Started without a link.
    EXPECT_EQ(testsupport::awaitTask(connectivity.checkConnectivity()), none);

    // Neither end of a veth pair carries a link until both are up, so ethernet is awaited only
    // after dvk1 comes up.
    ASSERT_TRUE(ip({"link", "add", "dvk0", "type", "veth", "peer", "name", "dvk1"}));
    ASSERT_TRUE(ip({"link", "set", "dvk0", "up"}));
    ASSERT_TRUE(ip({"link", "set", "dvk1", "up"}));
    EXPECT_TRUE(waitForReport(ethernet)) << "the link that came up was not reported";
    EXPECT_EQ(testsupport::awaitTask(connectivity.checkConnectivity()), ethernet);

    // Taking down only the far end is enough to drop dvk0's link.
    ASSERT_TRUE(ip({"link", "set", "dvk1", "down"}));
    EXPECT_TRUE(waitForReport(none)) << "the link that went down was not reported";
    EXPECT_EQ(testsupport::awaitTask(connectivity.checkConnectivity()), none);

    ASSERT_TRUE(ip({"link", "set", "dvk1", "up"}));
    EXPECT_TRUE(waitForReport(ethernet)) << "the link that came back was not reported";
    EXPECT_EQ(testsupport::awaitTask(connectivity.checkConnectivity()), ethernet);
}

} // namespace
