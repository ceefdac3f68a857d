/*
 * Checks the dashboard's helpers directly, without showing any screen. The helpers covered are
 * DeviceCaches grouping devices by room and type, light-gang detection and the lights report,
 * sensor readings and their texts, colour bands, room and unit symbols, room-type choices and
 * AirQualityDetails. Devices are built from JSON literals through core::Device::fromJson. refsOf
 * and idsOf convert between owned device lists and the DeviceRefs pointer lists the helpers take
 * and return.
 */
#include "core/models/device.h"
#include "core/models/room.h"
#include "failure/failure.h"
#include "features/dashboard/air_quality_details.h"
#include "features/dashboard/device_caches.h"
#include "features/dashboard/environment_readings.h"
#include "features/dashboard/light_gangs.h"
#include "features/dashboard/reading_bands.h"
#include "features/dashboard/room_types.h"
#include "features/dashboard/symbols.h"

#include <gtest/gtest.h>

namespace {

using dashboard::Json;

core::Device device(const char* json) { return core::Device::fromJson(Json::parse(json)); }

// Only the id is set, because the caches match devices to rooms by id alone.
core::Room room(const char* id)
{
    core::Room made;
    made.id = QString::fromLatin1(id);
    return made;
}

QStringList idsOf(const dashboard::DeviceRefs& devices)
{
    QStringList ids;
    for (const core::Device* one : devices)
        ids.append(one->id);
    return ids;
}

dashboard::DeviceRefs refsOf(const QList<core::Device>& devices)
{
    // The refs are addresses of the list's elements, so the list must outlive them. Calls such as
    // roomEnvironment(refsOf({device(...)})) keep the temporary list alive until the end of that
    // full expression.
    dashboard::DeviceRefs refs;
    for (const core::Device& one : devices)
        refs.append(&one);
    return refs;
}

TEST(DeviceCaches, SortsDevicesByRoomAndLineAndCollectsThoseWithoutALoadedRoom)
{
    // "loose" has no room_id and "elsewhere" names a room that was not loaded, so both count as
    // roomless. "purifier" is neither orvane nor nimbrel, so it appears only in the full room
    // list.
    const QList<core::Device> devices{
        device(R"({"id":"switch","type":"orvane","room_id":"r1"})"),
        device(R"({"id":"sensor","type":"nimbrel","room_id":"r1"})"),
        device(R"({"id":"purifier","type":"quilvo","room_id":"r1"})"),
        device(R"({"id":"loose","type":"orvane"})"),
        device(R"({"id":"elsewhere","type":"nimbrel","room_id":"gone"})"),
        device(R"({"id":"second-switch","type":"orvane","room_id":"r1"})"),
    };
    const dashboard::DeviceCaches caches({room("r1"), room("r2")}, devices);

    // Within a room the order follows the input list, not the device type: "second-switch" comes
    // last although it is a switch.
    EXPECT_EQ(idsOf(caches.devicesInRoom("r1")), QStringList({"switch", "sensor", "purifier", "second-switch"}));
    EXPECT_EQ(idsOf(caches.orvaneDevicesInRoom("r1")), QStringList({"switch", "second-switch"}));
    EXPECT_EQ(idsOf(caches.nimbrelDevicesInRoom("r1")), QStringList({"sensor"}));
    // A room that is not loaded still has its entry; its devices are also listed as roomless.
    EXPECT_EQ(idsOf(caches.devicesInRoom("gone")), QStringList({"elsewhere"}));
    EXPECT_EQ(idsOf(caches.devicesWithoutRooms()), QStringList({"loose", "elsewhere"}));
    EXPECT_TRUE(caches.devicesInRoom("r2").isEmpty());
    EXPECT_TRUE(caches.orvaneDevicesInRoom("unknown").isEmpty());
}

TEST(DeviceCaches, PointAtTheLoadedRecordsInsteadOfCopyingThemAndOutliveAChangeOfTheLoadedList)
{
    QList<core::Device> devices{
        device(R"({"id":"switch","type":"orvane","room_id":"r1","status":{"gangs":[{"name":"Light","state":"on"}]}})"),
        device(R"({"id":"sensor","type":"nimbrel","room_id":"r1"})"),
        device(R"({"id":"loose","type":"quilvo"})"),
    };
    const dashboard::DeviceCaches caches({room("r1")}, devices);
    // A const reference makes loaded[0] use the const operator[], which never detaches the QList,
    // so these addresses are the ones the caches were given.
    const QList<core::Device>& loaded = devices;
    EXPECT_EQ(caches.devicesInRoom("r1"), dashboard::DeviceRefs({&loaded[0], &loaded[1]}));
    EXPECT_EQ(caches.orvaneDevicesInRoom("r1"), dashboard::DeviceRefs({&loaded[0]}));
    EXPECT_EQ(caches.nimbrelDevicesInRoom("r1"), dashboard::DeviceRefs({&loaded[1]}));
    EXPECT_EQ(caches.devicesWithoutRooms(), dashboard::DeviceRefs({&loaded[2]}));

    // The screen edits its list after a command; the caches keep the records of their load.
    devices[0].name = QStringLiteral("Renamed");
    devices.removeLast();
    devices.append(device(R"({"id":"new","type":"orvane","room_id":"r1"})"));
    EXPECT_EQ(idsOf(caches.devicesInRoom("r1")), QStringList({"switch", "sensor"}));
    // The switch literal had no name, so the record holds fromJson's default. Seeing that instead
    // of "Renamed" shows the edit did not reach the cached record.
    EXPECT_EQ(caches.devicesInRoom("r1").first()->name, QStringLiteral("Unknown Device"));
    EXPECT_EQ(idsOf(caches.devicesWithoutRooms()), QStringList({"loose"}));
    // The one gang, "Light", is on in the cached record, so areLightsOn holds.
    const QList<dashboard::LightGang> lights = dashboard::lightGangs(caches.orvaneDevicesInRoom("r1"));
    ASSERT_EQ(lights.size(), 1);
    EXPECT_TRUE(dashboard::areLightsOn(lights));
}

// The cases show the rules. A gang is a light when its name contains light or lamp in any case, or
// when its connected_to equals light or lamp ignoring case. A load of "light strip" is not an
// exact match, so it is no light. Non-string or missing fields count as absent.
TEST(LightGangs, TellsLightGangsByNameOrConnectedLoad)
{
    const struct {
        const char* gang;
        bool light;
    } cases[] = {
        {R"({"name":"Desk Lamp","connected_to":"fan"})", true},
        {R"({"name":"Fan","connected_to":"Light"})", true},
        {R"({"name":"Ceiling LIGHTS"})", true},
        {R"({"name":"Socket","connected_to":"LAMP"})", true},
        {R"({"name":"Socket","connected_to":"light strip"})", false},
        {R"({"name":"Heater","connected_to":"other"})", false},
        {R"({})", false},
        {R"({"name":null,"connected_to":7})", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.gang);
        EXPECT_EQ(dashboard::isLightGang(Json::parse(entry.gang)), entry.light);
    }
}

TEST(LightGangs, CollectsInDeviceThenGangOrderAndReadsStateAndConnection)
{
    // Device a's Fan is skipped, so its lights sit at gang indexes 1 and 2. Device b is kept
    // through connected_to alone. Device c has only a Pump.
    const QList<core::Device> switches{
        device(R"({"id":"a","type":"orvane","is_connected":true,"status":{"gangs":[
            {"name":"Fan","state":"on"},{"name":"Light 1","state":"off"},{"name":"Lamp","state":"OFF"}]}})"),
        device(
            R"({"id":"b","type":"orvane","is_connected":true,"status":{"gangs":[{"connected_to":"light","state":"off"}]}})"),
        device(R"({"id":"c","type":"orvane","is_connected":false,"status":{"gangs":[{"name":"Pump","state":"on"}]}})"),
    };
    const QList<dashboard::LightGang> lights = dashboard::lightGangs(refsOf(switches));
    ASSERT_EQ(lights.size(), 3);
    EXPECT_EQ(lights[0].device->id, "a");
    EXPECT_EQ(lights[0].index, 1);
    EXPECT_EQ(lights[1].index, 2);
    EXPECT_EQ(lights[2].device->id, "b");
    EXPECT_EQ(lights[2].index, 0);
    // The fan that is on is no light; the offline device owns no light gang.
    EXPECT_FALSE(dashboard::areLightsOn(lights));
    // c is offline, but it owns no light gang, so its offline state is not counted.
    EXPECT_FALSE(dashboard::areLightDevicesOffline(lights));

    const QList<core::Device> oneOn{
        device(R"({"id":"d","type":"orvane","is_connected":false,"status":{"gangs":[
            {"name":"Light","state":"On"},{"name":"Light 2","state":"off"}]}})"),
    };
    const QList<dashboard::LightGang> mixed = dashboard::lightGangs(refsOf(oneOn));
    // One of the two gangs on is enough for areLightsOn, and "On" counts as on.
    EXPECT_TRUE(dashboard::areLightsOn(mixed));
    EXPECT_TRUE(dashboard::areLightDevicesOffline(mixed));
}

TEST(LightGangs, ReportsWhatTheReplySays)
{
    // The text is "Turned <action> N lights", with "light" only when N is 1. When offline_devices
    // is non-empty, ". K device(s) offline." follows; otherwise a non-empty errors adds ". E
    // error(s).". partial is set whenever a suffix is added. Missing or null fields count as 0 or
    // empty, as the last case shows.
    const struct {
        const char* reply;
        const char* action;
        const char* text;
        bool partial;
    } cases[] = {
        {R"({"lights_controlled":3,"errors":[],"offline_devices":[]})", "on", "Turned on 3 lights", false},
        {R"({"lights_controlled":1})", "off", "Turned off 1 light", false},
        {R"({})", "on", "Turned on 0 lights", false},
        {R"({"lights_controlled":2,"offline_devices":[{"device_id":"x"}]})", "on",
         "Turned on 2 lights. 1 device(s) offline.", true},
        {R"({"lights_controlled":0,"errors":["a","b"]})", "off", "Turned off 0 lights. 2 error(s).", true},
        {R"({"lights_controlled":1,"errors":["a"],"offline_devices":[1,2]})", "on",
         "Turned on 1 light. 2 device(s) offline.", true},
        {R"({"lights_controlled":null,"errors":null,"offline_devices":null})", "on", "Turned on 0 lights", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.reply);
        const dashboard::LightsReport report =
            dashboard::lightsReport(Json::parse(entry.reply), QString::fromLatin1(entry.action));
        EXPECT_EQ(report.text, QString::fromUtf8(entry.text));
        EXPECT_EQ(report.partial, entry.partial);
    }
    // An errors or offline_devices field that is present but not an array throws core::TypeFailure
    // instead of being read as empty.
    EXPECT_THROW(dashboard::lightsReport(Json::parse(R"({"errors":{"a":1}})"), "on"), core::TypeFailure);
    EXPECT_THROW(dashboard::lightsReport(Json::parse(R"({"offline_devices":"x"})"), "on"), core::TypeFailure);
}

TEST(EnvironmentReadings, ReadsNumbersAndParsedTextsAndCountsTheRestAsZero)
{
    // Numbers are taken as they are and strings are parsed after trimming, so " 12.3 " gives 12.3.
    // "good" and [1] both give 0.
    const QList<core::Device> sensors{
        device(R"({"id":"s","type":"nimbrel","status":{"is_connected":true,"sensor_data":{
            "temperature":"23.46","humidity":45.4,"air_quality":"good","pm2_5":" 12.3 ","pm10":[1],"pm1":7}}})"),
        device(R"({"id":"t","type":"nimbrel","status":{"sensor_data":{"temperature":99}}})"),
    };
    const auto environment = dashboard::roomEnvironment(refsOf(sensors));
    ASSERT_TRUE(environment);
    // Sensor t's 99 does not show, so the readings come from s.
    EXPECT_DOUBLE_EQ(environment->temperature, 23.46);
    EXPECT_DOUBLE_EQ(environment->humidity, 45.4);
    EXPECT_DOUBLE_EQ(environment->airQuality, 0);
    EXPECT_TRUE(environment->connected);

    const dashboard::Particulates particulates = dashboard::roomParticulates(refsOf(sensors));
    EXPECT_DOUBLE_EQ(particulates.pm25, 12.3);
    EXPECT_DOUBLE_EQ(particulates.pm10, 0);
    EXPECT_DOUBLE_EQ(particulates.pm1, 7);
}

TEST(EnvironmentReadings, ReadingsFarOutOfRangeAreWrittenOutInFull)
{
    struct Case {
        double value;
        const char* oneDecimal;
        const char* whole;
    };
    // Values are written in plain notation with no exponent. Whole-number halves round away from
    // zero (2.5 to 3, -2.5 to -3), and -0.4 gives "0" with no minus sign.
    for (const Case& c : {
             Case{-9.2e18, "-9200000000000000000.0", "-9200000000000000000"},
             Case{1e19, "10000000000000000000.0", "10000000000000000000"},
             Case{2.5, "2.5", "3"},
             Case{-2.5, "-2.5", "-3"},
             Case{-0.4, "-0.4", "0"},
         }) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dashboard::oneDecimalText(c.value), QString::fromLatin1(c.oneDecimal));
        EXPECT_EQ(dashboard::wholeNumberText(c.value), QString::fromLatin1(c.whole));
    }
    // The largest reading a number can carry: all its digits, no exponent.
    EXPECT_EQ(dashboard::wholeNumberText(1.7e308).size(), 309);

    // "inf", "nan" and "-infinity" are not accepted as numbers; each reading comes out 0, as any
    // unparsable text does.
    const auto words = dashboard::roomEnvironment(refsOf({device(
        R"({"type":"nimbrel","status":{"sensor_data":{"temperature":"inf","humidity":"nan","air_quality":"-infinity"}}})")}));
    ASSERT_TRUE(words);
    EXPECT_DOUBLE_EQ(words->temperature, 0);
    EXPECT_DOUBLE_EQ(words->humidity, 0);
    EXPECT_DOUBLE_EQ(words->airQuality, 0);
}

TEST(EnvironmentReadings, ARoomWithoutUsableSensorDataHasNone)
{
    // A sensor_data that is missing, an empty object, an array or a string gives no environment,
    // and so does an empty device list.
    for (const char* json : {
             R"({"type":"nimbrel","status":{"is_connected":true}})",
             R"({"type":"nimbrel","status":{"sensor_data":{}}})",
             R"({"type":"nimbrel","status":{"sensor_data":[1,2]}})",
             R"({"type":"nimbrel","status":{"sensor_data":"none"}})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(dashboard::roomEnvironment(refsOf({device(json)})));
    }
    EXPECT_FALSE(dashboard::roomEnvironment({}));

    const auto notSaid =
        dashboard::roomEnvironment(refsOf({device(R"({"type":"nimbrel","status":{"sensor_data":{"humidity":50}}})")}));
    ASSERT_TRUE(notSaid);
    // Readings without any is_connected field are reported as not connected.
    EXPECT_FALSE(notSaid->connected);
    const dashboard::Particulates none =
        dashboard::roomParticulates(refsOf({device(R"({"type":"nimbrel","status":{}})")}));
    EXPECT_DOUBLE_EQ(none.pm25 + none.pm10 + none.pm1, 0);
}

TEST(ReadingBands, ColoursTemperatureHumidityAndAirQualityByTheirBounds)
{
    using namespace dashboard::bands;
    // Bounds are inclusive on the upper side. Temperature 9.99 is blue, 10..30 green and 30.1 red.
    // Humidity 70 is green and 70.5 blue. Air quality 50 is green, 100 yellow and 100.4 orange, so
    // the exact value is compared, not a rounded one.
    const struct {
        double value;
        QColor temperature;
        QColor humidity;
        QColor airQuality;
    } cases[] = {
        {0, kBlue, kOrange, kGreen},   {9.99, kBlue, kOrange, kGreen}, {10, kGreen, kOrange, kGreen},
        {30, kGreen, kGreen, kGreen},  {30.1, kRed, kGreen, kGreen},   {50, kRed, kGreen, kGreen},
        {50.1, kRed, kGreen, kYellow}, {70, kRed, kGreen, kYellow},    {70.5, kRed, kBlue, kYellow},
        {100, kRed, kBlue, kYellow},   {100.4, kRed, kBlue, kOrange},  {150, kRed, kBlue, kOrange},
        {151, kRed, kBlue, kRed},      {200, kRed, kBlue, kRed},       {300, kRed, kBlue, kPurple},
        {301, kRed, kBlue, kDarkRed},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.value);
        EXPECT_EQ(dashboard::temperatureColor(entry.value), entry.temperature);
        EXPECT_EQ(dashboard::humidityColor(entry.value), entry.humidity);
        EXPECT_EQ(dashboard::airQualityColor(entry.value), entry.airQuality);
    }
}

TEST(ReadingBands, NamesTheAirQualityBandsWithTheirRecommendations)
{
    // The bands end at 50, 100, 150, 200 and 300, with everything above 300 Hazardous. The counts
    // of recommendations grow from 3 to 4 to 5 across the bands.
    const struct {
        double index;
        const char* label;
        qsizetype recommendations;
    } cases[] = {
        {0, "Good", 3},          {50, "Good", 3},
        {100, "Moderate", 3},    {100.4, "Unhealthy for Sensitive Groups", 3},
        {151, "Unhealthy", 4},   {250, "Very Unhealthy", 4},
        {300.5, "Hazardous", 5},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.index);
        // airQualityBand returns a reference, so the band records outlive the call.
        const dashboard::AirQualityBand& band = dashboard::airQualityBand(entry.index);
        EXPECT_EQ(band.label, QString::fromLatin1(entry.label));
        EXPECT_EQ(band.recommendations.size(), entry.recommendations);
    }
    EXPECT_EQ(dashboard::airQualityBand(0).recommendations.first(), "Enjoy outdoor activities as usual");
    EXPECT_EQ(dashboard::airQualityBand(400).recommendations.last(),
              "Seek medical attention if experiencing breathing difficulties");
}

TEST(ReadingBands, ColoursParticulatesByTheirOwnBounds)
{
    using namespace dashboard::bands;
    const struct {
        // Each kind is held by reference, which works because pm25Kind and the other kind getters
        // return objects that outlive the table.
        const dashboard::ParticulateKind& kind;
        double value;
        QColor color;
    } cases[] = {
        {dashboard::pm25Kind(), 12.0, kGreen},   {dashboard::pm25Kind(), 12.3, kYellow},
        {dashboard::pm25Kind(), 55, kOrange},    {dashboard::pm25Kind(), 150, kRed},
        {dashboard::pm25Kind(), 150.1, kPurple}, {dashboard::pm10Kind(), 54, kGreen},
        {dashboard::pm10Kind(), 154, kYellow},   {dashboard::pm10Kind(), 355, kPurple},
        {dashboard::pm1Kind(), 10.5, kYellow},   {dashboard::pm1Kind(), 100, kRed},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.kind.name.toStdString() + " " + std::to_string(entry.value));
        EXPECT_EQ(dashboard::particulateColor(entry.kind, entry.value), entry.color);
    }
}

TEST(Symbols, PicksARoomSymbolByTheFirstMatchingWord)
{
    // Words are tried in a fixed order and matched ignoring case. "Bed and Bath" gives bed, so bed
    // is tried before bath. "Dining Hall" gives the table, so dining comes before hall. "Studio"
    // is not "Study", and it falls back to house, as the empty name does.
    const struct {
        const char* name;
        const char* symbol;
    } cases[] = {
        {"Master Bedroom", "bed"}, {"Hallway", "door_front"},
        {"Bathroom", "bathtub"},   {"Bed and Bath", "bed"},
        {"Studio", "house"},       {"Living Room", "weekend"},
        {"LOUNGE", "weekend"},     {"Kitchen", "kitchen"},
        {"Study", "desk"},         {"Dining Hall", "table_restaurant"},
        {"Garage", "garage"},      {"Back Yard", "yard"},
        {"Entry", "door_front"},   {"", "house"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(dashboard::roomSymbol(QString::fromLatin1(entry.name)), QString::fromLatin1(entry.symbol));
    }
}

TEST(Symbols, PicksUnitSymbolsForTheSheetAndTheSwitcher)
{
    // Types match ignoring case, and "work" maps like "office". The sheet and the switcher fall
    // back differently: "garage" shares location_on with "rental" on the sheet but has its own
    // switcher glyph.
    const struct {
        const char* type;
        const char* sheet;
        int switcher;
    } cases[] = {
        {"home", "house", 0xE9B2},         {"HOME", "house", 0xE9B2},     {"airbnb", "hotel", 0xE549},
        {"office", "apartment", 0xE7EE},   {"WORK", "apartment", 0xE7EE}, {"garage", "location_on", 0xF011},
        {"rental", "location_on", 0xF1DB}, {"", "location_on", 0xF1DB},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.type);
        EXPECT_EQ(dashboard::unitTypeSymbol(QString::fromLatin1(entry.type)), QString::fromLatin1(entry.sheet));
        EXPECT_EQ(dashboard::unitSwitcherGlyph(QString::fromLatin1(entry.type)), entry.switcher);
    }
}

TEST(RoomTypes, OffersTheTypesInOrderWithReadableLabels)
{
    // Eight choices in a fixed order. Labels are the value in capitals with underscores as spaces,
    // as "living_room" gives "LIVING ROOM".
    const QVariantList choices = dashboard::roomTypeChoices();
    ASSERT_EQ(choices.size(), 8);
    EXPECT_EQ(choices.first().toMap().value("value"), "bedroom");
    EXPECT_EQ(choices.at(1).toMap().value("value"), "living_room");
    EXPECT_EQ(choices.at(1).toMap().value("label"), "LIVING ROOM");
    EXPECT_EQ(choices.at(5).toMap().value("label"), "DINING ROOM");
    EXPECT_EQ(choices.last().toMap().value("value"), "other");
}

TEST(AirQualityDetails, RoundsTheIndexButBandsTheExactValue)
{
    // aqiText rounds 100.4 to "100", while label, colour and statement come from 100.4, which lies
    // above the Moderate bound of 100.
    dashboard::AirQualityDetails details;
    details.setProperty("aqi", 100.4);
    details.setProperty("pm25", 12.3);
    details.setProperty("pm10", 355.0);
    details.setProperty("pm1", 0.0);
    EXPECT_EQ(details.aqiText(), "100");
    EXPECT_EQ(details.label(), "Unhealthy for Sensitive Groups");
    EXPECT_EQ(details.color(), dashboard::bands::kOrange);
    EXPECT_EQ(
        details.statement(),
        "Members of sensitive groups may experience health effects. The general public is less likely to be affected.");

    // Cards come in the order PM2.5, PM10, PM1.0. Each value is printed to one decimal with its
    // unit, so 0 reads "0.0 µg/m³", and PM10 355 takes the purple band.
    const QVariantList cards = details.particulates();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0].toMap().value("name"), "PM2.5");
    EXPECT_EQ(cards[0].toMap().value("value"), QString::fromUtf8("12.3 µg/m³"));
    EXPECT_EQ(cards[0].toMap().value("color").value<QColor>(), dashboard::bands::kYellow);
    EXPECT_EQ(cards[1].toMap().value("name"), "PM10");
    EXPECT_EQ(cards[1].toMap().value("color").value<QColor>(), dashboard::bands::kPurple);
    EXPECT_EQ(cards[2].toMap().value("name"), "PM1.0");
    EXPECT_EQ(cards[2].toMap().value("value"), QString::fromUtf8("0.0 µg/m³"));
}

} // namespace
