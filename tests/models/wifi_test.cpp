/*
 * Covers WifiNetwork's mapping from RSSI to a strength percentage and a description, and its text
 * form, equality and hashing. Also fixes the numeric values of ConnectionStage and the JSON of a
 * stored WiFiCredentials record. Credentials are read strictly: ssid, password and savedAt are
 * required, wrong types throw core::TypeFailure, and unreadable savedAt text throws
 * core::FormatFailure.
 */
#include "core/models/connection_stage.h"
#include "core/models/wifi_credentials.h"
#include "core/models/wifi_network.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <unordered_set>

using core::WiFiCredentials;
using core::WifiNetwork;

TEST(WifiNetworkTest, SignalStrengthAndDescription)
{
    // The cases fit strength = (rssi + 100) × 100 / 70, rounded and clamped to 0..100; for example
    // -52 gives 68.57, so 69. The descriptions change at 80, 60, 40 and 20, and each boundary is
    // tested on both sides.
    const struct {
        int rssi;
        int strength;
        const char* description;
    } cases[] = {
        {-65, 50, "Fair"},      {-52, 69, "Good"},       {-44, 80, "Excellent"},  {-87, 19, "Very Weak"},
        {-86, 20, "Weak"},      {-30, 100, "Excellent"}, {-10, 100, "Excellent"}, {-100, 0, "Very Weak"},
        {-120, 0, "Very Weak"}, {-58, 60, "Good"},       {-59, 59, "Fair"},       {-72, 40, "Fair"},
        {-73, 39, "Weak"},
    };
    for (const auto& c : cases) {
        // Fields run ssid, rssi, channel, auth, as the text form below shows.
        const WifiNetwork network{QStringLiteral("home"), c.rssi, 6, 3};
        EXPECT_EQ(network.signalStrength(), c.strength) << c.rssi;
        EXPECT_EQ(network.signalDescription(), c.description) << c.rssi;
    }
}

TEST(WifiNetworkTest, TextEqualityAndHash)
{
    const WifiNetwork network{QStringLiteral("home"), -40, 11, 3};
    EXPECT_EQ(network.toString(), "WifiNetwork(ssid: home, rssi: -40, channel: 11, auth: 3)");
    WifiNetwork other = network;
    EXPECT_EQ(other, network);
    EXPECT_EQ(qHash(other), qHash(network));
    other.channel = 1;
    EXPECT_NE(other, network);
    // std::unordered_set needs a std::hash for WifiNetwork; the repeated network collapses,
    // leaving two.
    std::unordered_set<WifiNetwork> set{network, other, network};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ConnectionStageTest, DeclarationOrder)
{
    using core::ConnectionStage;
    // The enumerators' numbers are fixed here, so inserting or reordering stages fails this test.
    EXPECT_EQ(static_cast<int>(ConnectionStage::scanning), 0);
    EXPECT_EQ(static_cast<int>(ConnectionStage::gettingVerificationCode), 5);
    EXPECT_EQ(static_cast<int>(ConnectionStage::sendingWiFiCredentials), 6);
    EXPECT_EQ(static_cast<int>(ConnectionStage::wifiConnectionFailed), 9);
}

TEST(WiFiCredentialsTest, WritesAndReadsTheStoredRecord)
{
    // A missing nickname is written as an explicit null, and savedAt keeps its milliseconds and Z.
    const WiFiCredentials credentials{QStringLiteral("home"), QStringLiteral("p@ss"), std::nullopt,
                                      utcTime(2024, 3, 4, 5, 6, 7, 8), true};
    const Json written = credentials.toJson();
    EXPECT_EQ(
        written.dump(),
        R"({"ssid":"home","password":"p@ss","nickname":null,"savedAt":"2024-03-04T05:06:07.008Z","is24GHz":true})");
    EXPECT_EQ(WiFiCredentials::fromJson(written), credentials);
}

TEST(WiFiCredentialsTest, ReadingRules)
{
    const WiFiCredentials read = WiFiCredentials::fromJson(
        parse(R"({"ssid": "s", "password": "p", "nickname": "n", "savedAt": "2024-01-01T00:00:00"})"));
    EXPECT_EQ(read.nickname, "n");
    // A missing is24GHz reads as false, and zoneless savedAt text reads as local time.
    EXPECT_FALSE(read.is24GHz);
    EXPECT_EQ(read.savedAt, localTime(2024, 1, 1));

    // The cases are a missing ssid, password or savedAt, a numeric nickname and a textual boolean,
    // each a type failure.
    for (const char* json : {R"({"password": "p", "savedAt": "2024-01-01"})",
                             R"({"ssid": "s", "savedAt": "2024-01-01"})", R"({"ssid": "s", "password": "p"})",
                             R"({"ssid": "s", "password": "p", "savedAt": "2024-01-01", "nickname": 1})",
                             R"({"ssid": "s", "password": "p", "savedAt": "2024-01-01", "is24GHz": "yes"})"})
        EXPECT_THROW(WiFiCredentials::fromJson(parse(json)), core::TypeFailure) << json;
    EXPECT_THROW(WiFiCredentials::fromJson(parse(R"({"ssid": "s", "password": "p", "savedAt": "then"})")),
                 core::FormatFailure);
}
