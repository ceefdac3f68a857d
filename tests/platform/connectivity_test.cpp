#include "connectivity_plugin.h"
#include "platform/connectivity.h"

#include "await_task.h"

#include <gtest/gtest.h>

namespace {

TEST(Connectivity, GivesTheCurrentLinkKinds)
{
    engine::MessengerPair pair;
    host::ConnectivityPlugin plugin;
    plugin.attach(pair.host());
    platform::Connectivity connectivity(pair.app());

    const auto kinds = testsupport::awaitTask(connectivity.checkConnectivity());
    ASSERT_FALSE(kinds.isEmpty());
    // "none" never stands beside a real link.
    if (kinds.contains(platform::ConnectivityResult::none))
        EXPECT_EQ(kinds.size(), 1);
}

TEST(Connectivity, WireNamesRoundTrip)
{
    for (auto kind : {platform::ConnectivityResult::bluetooth, platform::ConnectivityResult::wifi,
                      platform::ConnectivityResult::ethernet, platform::ConnectivityResult::mobile,
                      platform::ConnectivityResult::none, platform::ConnectivityResult::vpn,
                      platform::ConnectivityResult::other})
        EXPECT_EQ(platform::connectivityFromWireName(platform::toWireName(kind)), kind);
    EXPECT_EQ(platform::connectivityFromWireName(QStringLiteral("carrier-pigeon")), std::nullopt);
}

} // namespace
