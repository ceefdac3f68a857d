/*
 * Tests the rules that read a device's gang and status JSON: whether a gang is on, a fan's level,
 * which gang is the fan, the battery glyph for a level, the label and glyph of a connected load,
 * and whether a device shows as online. Most tests walk a table of input and expected pairs and
 * stream the input into the failure message, so a failing row names itself.
 */
#include "features/devices/gang_rules.h"

#include <gtest/gtest.h>

namespace {

using devices::Json;

// Builds a device whose gangs come from a JSON array literal, one gang per element in array order,
// so an element's position is the index fanGangIndex reports.
core::Device switchWithGangs(const char* gangsJson)
{
    core::Device device;
    device.type = QStringLiteral("orvane");
    // Setting an empty list first makes the optional gangs present, so the appends below have a
    // list to go into.
    device.gangs = QList<Json>();
    for (const Json& gang : Json::parse(gangsJson))
        device.gangs->append(gang);
    return device;
}

// Only the word on counts, in each letter case tried; true, 1, null and a missing key all read as
// off.
TEST(GangRules, GangStateReadsOnOnlyForTheWordOn)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"state":"on"})", true},
        {R"({"state":"ON"})", true},
        {R"({"state":"On"})", true},
        {R"({"state":"off"})", false},
        {R"({"state":true})", false},
        {R"({"state":1})", false},
        {R"({})", false},
        {R"({"state":null})", false},
    };
    for (const auto& [gang, on] : cases)
        EXPECT_EQ(devices::gangStateIsOn(Json::parse(gang)), on) << gang;
}

// Integers and numeric strings, even padded like " 3 ", are read; 7 clamps to 3 and -1 to 0, while
// 2.5, 2.0, other text and a missing key give 0.
TEST(GangRules, FanLevelIsAnIntegerClampedToThree)
{
    const std::pair<const char*, int> cases[] = {
        {R"({"level":2})", 2},      {R"({"level":"2"})", 2}, {R"({"level":7})", 3},   {R"({"level":-1})", 0},
        {R"({"level":"high"})", 0}, {R"({"level":2.5})", 0}, {R"({"level":2.0})", 0}, {R"({})", 0},
        {R"({"level":" 3 "})", 3},
    };
    for (const auto& [gang, level] : cases)
        EXPECT_EQ(devices::fanLevelOf(Json::parse(gang)), level) << gang;
}

TEST(GangRules, TheFirstGangNamedFanIsTheFanGang)
{
    // The first match wins: Ceiling Fan at index 1 beats Fan 2 at index 2, so the name only has to
    // contain fan.
    EXPECT_EQ(devices::fanGangIndex(switchWithGangs(R"([{"name":"Light"},{"name":"Ceiling Fan"},{"name":"Fan 2"}])")),
              1);
    // A gang with no name never matches, and no match gives nullopt.
    EXPECT_EQ(devices::fanGangIndex(switchWithGangs(R"([{"name":"Light"},{}])")), std::nullopt);
    EXPECT_EQ(devices::fanGangIndex(core::Device{}), std::nullopt);
    // The type is not looked at.
    core::Device purifier = switchWithGangs(R"([{"name":"FAN"}])");
    purifier.type = QStringLiteral("quilvo");
    EXPECT_EQ(devices::fanGangIndex(purifier), 0);
}

TEST(GangRules, BatteryGlyphFollowsTheLevel)
{
    // The rows sit on both sides of each band edge, such as 14 and 15, 34 and 35, and 98 and 99,
    // so moving a threshold by one fails a row.
    const std::pair<qint64, int> cases[] = {
        {0, 0xE19C},  {14, 0xE19C}, {15, 0xF09D}, {34, 0xF09D}, {35, 0xF09E},  {50, 0xF09F},
        {75, 0xF0A0}, {95, 0xF0A1}, {98, 0xF0A1}, {99, 0xE1A5}, {100, 0xE1A5},
    };
    for (const auto& [level, glyph] : cases)
        EXPECT_EQ(devices::batteryGlyph(level), glyph) << level;
}

TEST(GangRules, ConnectedLoadsHaveTheirGlyphAndLabel)
{
    // Lookup ignores case and spacing, as Light Bulb and AIRCON show; a name it does not know,
    // like heater, falls back to Device.
    EXPECT_EQ(devices::deviceTypeInfo(QStringLiteral("Light Bulb")).label, QStringLiteral("Lightbulb"));
    EXPECT_EQ(devices::deviceTypeInfo(QStringLiteral("AIRCON")).glyph, 0xEB3B);
    EXPECT_EQ(devices::deviceTypeInfo(QStringLiteral("socket")).label, QStringLiteral("Outlet"));
    EXPECT_EQ(devices::deviceTypeInfo(QStringLiteral("heater")).label, QStringLiteral("Device"));
    EXPECT_EQ(devices::deviceTypeInfo(std::nullopt).glyph, 0xF2E1);
}

TEST(GangRules, SensorsReportBeingOnlineInTheirStatus)
{
    // For this type the isConnected flag is ignored and is_connected in the status decides; a
    // device of another type goes by isConnected.
    core::Device sensor;
    sensor.type = QStringLiteral("nimbrel");
    sensor.isConnected = true;
    EXPECT_FALSE(devices::isShownOnline(sensor));
    sensor.status = core::JsonText(Json::parse(R"({"is_connected":true})"));
    sensor.isConnected = false;
    EXPECT_TRUE(devices::isShownOnline(sensor));
    core::Device purifier;
    purifier.isConnected = true;
    EXPECT_TRUE(devices::isShownOnline(purifier));
}

} // namespace
