/*
 * Checks how Device::fromJson reads backend JSON into a Device: defaults, null handling, the
 * status field that is either a state name or an object, battery and connection precedence,
 * registration status, position normalisation, timestamps, and the wrong types that throw. It also
 * fixes the key order and text toJson writes, and that reads round-trip equal. Equality and
 * copyWith are checked too, along with the DeviceType string helpers. The status object is kept as
 * text and written back byte for byte, while equality compares its content.
 */
#include "core/models/device.h"
#include "core/models/device_type.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using core::Device;
using core::DeviceStatus;

TEST(DeviceTest, EmptyObjectTakesEveryDefault)
{
    const ReadingClock clock;
    // Every field must get its default from an empty object. lastUpdated is stamped at the time of
    // reading, in local time.
    const Device device = Device::fromJson(parse("{}"));
    EXPECT_EQ(device.id, "");
    EXPECT_EQ(device.name, "Unknown Device");
    EXPECT_EQ(device.model, "Unknown Model");
    EXPECT_EQ(device.serialNumber, "");
    EXPECT_EQ(device.type, "quilvo");
    EXPECT_EQ(device.deviceStatus, DeviceStatus::IDLE);
    EXPECT_EQ(device.status.json(), Json::object());
    EXPECT_EQ(device.batteryLevel, 0);
    EXPECT_EQ(device.position, core::GeoPosition(0, 0));
    EXPECT_EQ(device.sensorData.json(), Json::object());
    EXPECT_TRUE(clock.covers(device.lastUpdated));
    EXPECT_EQ(device.lastUpdated.timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(device.isConnected);
    EXPECT_EQ(device.registrationStatus, "registered");
    EXPECT_EQ(device.roomId, std::nullopt);
    EXPECT_EQ(device.roomName, std::nullopt);
    EXPECT_FALSE(device.work || device.walking || device.charging || device.isFavorite);
    EXPECT_EQ(device.ledState.json(), Json::object());
    EXPECT_EQ(device.cycleState, "");
    EXPECT_EQ(device.gangs, std::nullopt);
}

TEST(DeviceTest, NullValuesReadAsDefaults)
{
    // Every key here is null, and each must read as if it were absent.
    const Device device = Device::fromJson(parse(R"({"_id": null, "name": null, "status": null,
        "battery_level": null, "position": null, "last_updated": null, "is_connected": null,
        "room_id": null, "led_state": null, "work": null})"));
    EXPECT_EQ(device.name, "Unknown Device");
    // A null status counts as absent: the state stays IDLE and gangs stays unset.
    EXPECT_EQ(device.deviceStatus, DeviceStatus::IDLE);
    EXPECT_EQ(device.batteryLevel, 0);
    EXPECT_EQ(device.gangs, std::nullopt);
    EXPECT_EQ(device.roomId, std::nullopt);
}

TEST(DeviceTest, StatusObjectCarriesConnectionBatteryAndGangs)
{
    // An object status marks the device ACTIVE, and its own keys supply connection, battery and
    // gangs.
    const Device device =
        Device::fromJson(parse(R"({"status": {"is_connected": true, "battery_level": 87.9, "gangs": []}})"));
    EXPECT_EQ(device.deviceStatus, DeviceStatus::ACTIVE);
    EXPECT_TRUE(device.isConnected);
    // The fractional battery 87.9 is truncated to 87.
    EXPECT_EQ(device.batteryLevel, 87);
    ASSERT_TRUE(device.gangs.has_value());
    // An empty gangs array is present but empty, which differs from a missing one.
    EXPECT_TRUE(device.gangs->isEmpty());
    EXPECT_EQ(device.status.json(), parse(R"({"is_connected": true, "battery_level": 87.9, "gangs": []})"));
}

TEST(DeviceTest, GangsKeepTheirOrderAndNullGangsAreEmpty)
{
    const Device device = Device::fromJson(parse(R"({"status": {"gangs": [{"i": 2}, {"i": 1}]}})"));
    ASSERT_TRUE(device.gangs.has_value());
    ASSERT_EQ(device.gangs->size(), 2);
    EXPECT_EQ(device.gangs->at(0), parse(R"({"i": 2})"));
    EXPECT_EQ(device.gangs->at(1), parse(R"({"i": 1})"));

    // A null gangs inside the status reads as an empty list, but a missing status leaves gangs
    // unset.
    const Device nullGangs = Device::fromJson(parse(R"({"status": {"gangs": null}})"));
    ASSERT_TRUE(nullGangs.gangs.has_value());
    EXPECT_TRUE(nullGangs.gangs->isEmpty());
    // A top-level "gangs" is not read: gangs live in the status object.
    EXPECT_EQ(Device::fromJson(parse(R"({"gangs": [{}]})")).gangs, std::nullopt);
}

// A string status must match a state name exactly and case-sensitively. Anything else, such as
// "charging" or "online", gives IDLE, and an object gives ACTIVE.
TEST(DeviceTest, StatusTextPicksTheValueByExactName)
{
    const struct {
        const char* json;
        DeviceStatus expected;
    } cases[] = {
        {R"({"status": "CHARGING"})", DeviceStatus::CHARGING},
        {R"({"status": "MEDITATIVE"})", DeviceStatus::MEDITATIVE},
        {R"({"status": "ERROR"})", DeviceStatus::ERROR},
        {R"({"status": "charging"})", DeviceStatus::IDLE},
        {R"({"status": "online"})", DeviceStatus::IDLE},
        {R"({"status": {}})", DeviceStatus::ACTIVE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::fromJson(parse(c.json)).deviceStatus, c.expected) << c.json;
}

TEST(DeviceTest, BatteryAndTopLevelConnectionRules)
{
    const struct {
        const char* json;
        qint64 battery;
        bool connected;
    } cases[] = {
        {R"({"battery_level": 55})", 55, false},
        {R"({"status": {"battery_level": 55.5}})", 55, false},
        {R"({"status": {"battery_level": -3.7}})", -3, false},
        // The status object's key wins even when null; the top level is not consulted.
        {R"({"status": {"battery_level": null}, "battery_level": 40})", 0, false},
        {R"({"status": {}, "battery_level": 40})", 40, false},
        {R"({"status": {"battery_level": 1e300}})", std::numeric_limits<qint64>::max(), false},
        {R"({"is_connected": true})", 0, true},
        {R"({"status": {"is_connected": false}, "is_connected": true})", 0, true},
        {R"({"status": "ACTIVE", "is_connected": false})", 0, false},
    };
    for (const auto& c : cases) {
        const Device device = Device::fromJson(parse(c.json));
        EXPECT_EQ(device.batteryLevel, c.battery) << c.json;
        EXPECT_EQ(device.isConnected, c.connected) << c.json;
    }
}

TEST(DeviceTest, RegistrationStatusIsLowerCasedOrDerivedFromTheOwner)
{
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"registration_status": "Assigned"})", "assigned"},
        {R"({"registrationStatus": "INSTALLED"})", "installed"},
        {R"({"registration_status": null, "registrationStatus": "Assigned"})", "assigned"},
        {R"({"registration_status": "", "user_id": "u1"})", "installed"},
        {R"({"user_id": "u1"})", "installed"},
        {R"({"user_id": ""})", "registered"},
        {R"({"registration_status": 7})", "7"},
        {R"({"registration_status": true})", "true"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::fromJson(parse(c.json)).registrationStatus, c.expected) << c.json;
}

TEST(DeviceTest, IdComesFromUnderscoreIdElseId)
{
    EXPECT_EQ(Device::fromJson(parse(R"({"_id": "a", "id": "b"})")).id, "a");
    // A null "_id" falls through to "id".
    EXPECT_EQ(Device::fromJson(parse(R"({"_id": null, "id": "b"})")).id, "b");
    EXPECT_EQ(Device::fromJson(parse(R"({"id": "b"})")).id, "b");
}

TEST(DeviceTest, PositionIsNormalised)
{
    const struct {
        const char* json;
        double latitude;
        double longitude;
    } cases[] = {
        {R"({"position": {"latitude": 95, "longitude": 190}})", 90, -170},
        {R"({"position": {"latitude": -91.5, "longitude": -190}})", -90, 170},
        {R"({"position": {"latitude": 12.5, "longitude": 180}})", 12.5, -180},
        {R"({"position": {"longitude": 540}})", 0, -180},
        {R"({"position": {"latitude": 1, "longitude": -180}})", 1, -180},
        {R"({"position": {}})", 0, 0},
    };
    for (const auto& c : cases) {
        const Device device = Device::fromJson(parse(c.json));
        EXPECT_DOUBLE_EQ(device.position.latitude(), c.latitude) << c.json;
        EXPECT_DOUBLE_EQ(device.position.longitude(), c.longitude) << c.json;
    }
}

TEST(DeviceTest, LastUpdatedIsReadAsIso8601)
{
    EXPECT_EQ(Device::fromJson(parse(R"({"last_updated": "2024-03-01T10:15:30.250Z"})")).lastUpdated,
              utcTime(2024, 3, 1, 10, 15, 30, 250));
    const Device precise = Device::fromJson(parse(R"({"last_updated": "2024-03-01T10:15:30.250123Z"})"));
    // Microseconds beyond the milliseconds are kept, written back with all six digits, and taken
    // into account by equality.
    EXPECT_EQ(precise.lastUpdated.microsecond(), 123);
    EXPECT_EQ(precise.toJson()["last_updated"], "2024-03-01T10:15:30.250123Z");
    EXPECT_NE(precise, Device::fromJson(parse(R"({"last_updated": "2024-03-01T10:15:30.250Z"})")));
    // Unreadable date text is a format error, and a number in place of text is a type error.
    EXPECT_THROW(Device::fromJson(parse(R"({"last_updated": "yesterday"})")), core::FormatFailure);
    EXPECT_THROW(Device::fromJson(parse(R"({"last_updated": 1700000000000})")), core::TypeFailure);
}

TEST(DeviceTest, WrongTypesFailTheRecord)
{
    // Each record must throw TypeFailure. A top-level battery must be an integer even as 55.0, a
    // value above qint64 is refused there, and the root must be an object.
    const char* cases[] = {
        R"({"status": 5})",
        R"({"status": true})",
        R"({"battery_level": 55.5})",
        R"({"battery_level": 55.0})",
        R"({"battery_level": "55"})",
        R"({"status": {"battery_level": "55"}})",
        R"({"_id": 12})",
        R"({"_id": null, "id": 12})",
        R"({"name": 3})",
        R"({"type": ["orvane"]})",
        R"({"position": {"latitude": null}})",
        R"({"position": {"latitude": "1"}})",
        R"({"position": "here"})",
        R"({"is_connected": "yes"})",
        R"({"status": {"is_connected": 1}})",
        R"({"status": {"gangs": {}}})",
        R"({"status": {"gangs": [1]}})",
        R"({"sensor_data": []})",
        R"({"room_id": 4})",
        R"({"work": 0})",
        R"({"cycle_state": {}})",
        R"({"battery_level": 18446744073709551615})",
        R"([])",
        R"("device")",
    };
    for (const char* json : cases)
        EXPECT_THROW(Device::fromJson(parse(json)), core::TypeFailure) << json;
}

TEST(DeviceTest, WriterKeepsKeyOrderAndWritesNulls)
{
    const Device device = Device::fromJson(parse(R"({"_id": "d1", "name": "Hall", "model": "M",
        "serial_number": "S", "type": "orvane", "status": {"gangs": [{"on": true}]},
        "battery_level": 3, "position": {"latitude": 1, "longitude": 2},
        "last_updated": "2024-01-02T03:04:05.006Z", "user_id": "u", "work": true,
        "cycle_state": "c"})"));
    // Reading the written keys in sequence checks that output order is fixed, not alphabetical.
    const Json written = device.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    const std::vector<std::string> expected{"id",
                                            "name",
                                            "model",
                                            "serial_number",
                                            "type",
                                            "status",
                                            "battery_level",
                                            "position",
                                            "sensor_data",
                                            "last_updated",
                                            "is_connected",
                                            "user_id",
                                            "registration_status",
                                            "room_id",
                                            "room_name",
                                            "work",
                                            "walking",
                                            "charging",
                                            "led_state",
                                            "oled_state",
                                            "cycle_state",
                                            "goal_state",
                                            "gangs"};
    EXPECT_EQ(keys, expected);
    // Missing objects are written as {}, absent room fields as null, and gangs repeated from the
    // status. The registration "installed" is derived from user_id, and whole-number coordinates
    // are written as 1.0 and 2.0.
    EXPECT_EQ(written.dump(),
              R"({"id":"d1","name":"Hall","model":"M","serial_number":"S","type":"orvane",)"
              R"("status":{"gangs":[{"on":true}]},"battery_level":3,"position":{"latitude":1.0,"longitude":2.0},)"
              R"("sensor_data":{},"last_updated":"2024-01-02T03:04:05.006Z","is_connected":false,"user_id":"u",)"
              R"("registration_status":"installed","room_id":null,"room_name":null,"work":true,"walking":false,)"
              R"("charging":false,"led_state":{},"oled_state":{},"cycle_state":"c","goal_state":{},)"
              R"("gangs":[{"on":true}]})");
    // With no status object, gangs is written as null.
    EXPECT_TRUE(Device::fromJson(parse("{}")).toJson()["gangs"].is_null());
}

TEST(DeviceTest, WrittenRecordReadsBackEqual)
{
    // The timestamp has no zone designator, and the record must still read back equal after being
    // written.
    const Device device = Device::fromJson(parse(R"({"_id": "d1", "status": {"gangs": [{"on": true}],
        "is_connected": true}, "position": {"latitude": 10.5, "longitude": -20.25},
        "last_updated": "2024-01-02T03:04:05.006", "room_id": "r", "room_name": "Kitchen",
        "registration_status": "assigned", "led_state": {"a": 1}})"));
    Device reread = Device::fromJson(device.toJson());
    EXPECT_EQ(reread, device);
}

// The status is held as compact text: what the backend sent is what the record writes, byte
// for byte, whatever numbers, escapes and key order it holds.
TEST(DeviceTest, StatusIsWrittenByteForByteAsItWasRead)
{
    // Cases include key order, extreme and negative-zero numbers, integer limits, escapes and
    // surrogate pairs, and gangs with mixed value types.
    const char* statuses[] = {
        R"({})",
        R"({"is_connected":true,"battery_level":87.9,"gangs":[]})",
        R"({"z":1,"a":2,"m":{"y":[1,2,{"x":null}],"b":false}})",
        R"({"level":0.1,"tiny":5e-324,"big":1.7976931348623157e308,"neg":-0.0,"whole":3.0,"e":1e21})",
        R"({"max":18446744073709551615,"min":-9223372036854775808,"zero":0})",
        R"({"name":"Caf\u00e9 \"fan\" \\ \n\t\u0001 \ud83d\ude00 \u2028","empty":""})",
        R"({"gangs":[{"name":"Light","state":"on","level":2,"connected_to":"light","endpoints":["light"],)"
        R"("supported_types":["light","fan"],"datapoint_id":7},{"name":"Fan","state":"OFF","level":"2"}]})",
    };
    for (const char* status : statuses) {
        // Splices each status into a minimal record, so only the status varies between passes.
        const Json sent = parse((std::string(R"({"_id":"d1","type":"orvane","status":)") + status + "}").c_str());
        const Device device = Device::fromJson(sent);
        // The written status, the stored text and the round trip must all match what was sent.
        EXPECT_EQ(device.toJson()["status"].dump(), sent["status"].dump()) << status;
        EXPECT_EQ(device.status.text().toStdString(), sent["status"].dump()) << status;
        EXPECT_EQ(Device::fromJson(device.toJson()), device) << status;
    }
    const Device switchDevice = Device::fromJson(
        parse(R"({"status": {"gangs": [{"name": "Light", "state": "on"}, {"name": "Fan", "level": 2}]}})"));
    ASSERT_TRUE(switchDevice.gangs.has_value());
    ASSERT_EQ(switchDevice.gangs->size(), 2);
    // Gang values keep their JSON types, so level stays the number 2.
    EXPECT_EQ(switchDevice.gangs->at(1).at("level"), 2);
}

TEST(DeviceTest, TheOtherObjectsAreWrittenAsReadAndCompareByContent)
{
    // A fixed time: without one each read takes the clock's, and two reads differ by it.
    const Json sent = parse(R"({"sensor_data": {"temperature": 21.5, "pm2_5": [1, 2]}, "led_state": {"on": true},
        "oled_state": {"text": "Hi \u00e9"}, "goal_state": {"z": 1, "a": {"b": null}},
        "last_updated": "2024-01-02T03:04:05.006Z"})");
    const Device device = Device::fromJson(sent);
    const Json written = device.toJson();
    for (const char* key : {"sensor_data", "led_state", "oled_state", "goal_state"})
        EXPECT_EQ(written.at(key).dump(), sent.at(key).dump()) << key;
    Json changed = sent;
    // Changing a nested null to 1.0 must make the records differ.
    changed["goal_state"]["a"]["b"] = 1.0;
    EXPECT_NE(Device::fromJson(changed), device);
    changed["goal_state"]["a"]["b"] = nullptr;
    // Restoring the null and writing the same led value again must make them equal again, since
    // comparison is by content.
    changed["led_state"]["on"] = true;
    EXPECT_EQ(Device::fromJson(changed), device);
}

TEST(DeviceTest, StatusesOfTheSameContentAreEqual)
{
    const auto read = [](const char* status) {
        const std::string text =
            R"({"last_updated": "2024-01-02T03:04:05.006Z", "status": )" + std::string(status) + "}";
        return Device::fromJson(parse(text.c_str()));
    };
    const Device whole = read(R"({"level": 1})");
    const Device decimal = read(R"({"level": 1.0})");
    const Device other = read(R"({"level": 2})");
    // Although the status is kept as sent, 1 and 1.0 are the same content, so the records are
    // equal.
    EXPECT_EQ(whole, decimal);
    EXPECT_NE(whole, other);
}

TEST(DeviceTest, CopyWithChangesOnlyTheGivenFields)
{
    const Device device = Device::fromJson(parse(R"({"_id": "d1", "name": "Hall", "status": {"gangs": []}})"));
    // Designated initializers name only the fields to change.
    const Device favourite = device.copyWith({.isFavorite = true});
    EXPECT_TRUE(favourite.isFavorite);
    EXPECT_NE(favourite, device);
    // Setting the flag back gives a record equal to the original, so nothing else changed.
    EXPECT_EQ(favourite.copyWith({.isFavorite = false}), device);

    const Device renamed = device.copyWith({.name = QStringLiteral("Porch")});
    EXPECT_EQ(renamed.name, "Porch");
    EXPECT_EQ(renamed.copyWith({.name = QStringLiteral("Hall")}), device);
}

TEST(DeviceTest, EqualityCoversJsonContent)
{
    // All three share one timestamp, so only the status content can make them differ.
    const Device a = Device::fromJson(parse(R"({"last_updated": "2024-01-01T00:00:00Z", "status": {"x": 1}})"));
    const Device b = Device::fromJson(parse(R"({"last_updated": "2024-01-01T00:00:00Z", "status": {"x": 1}})"));
    const Device c = Device::fromJson(parse(R"({"last_updated": "2024-01-01T00:00:00Z", "status": {"x": 2}})"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(DeviceTypeTest, WireStringsNamesAndAdvertisedNames)
{
    using core::DeviceType;
    // Wire strings are the lower-case names, and display names are capitalised.
    EXPECT_EQ(core::deviceTypeWireString(DeviceType::orvane), "orvane");
    EXPECT_EQ(core::deviceTypeDisplayName(DeviceType::nimbrel), "Nimbrel");
    EXPECT_EQ(core::deviceTypeFromWireString(u"quilvo"), DeviceType::quilvo);
    // Parsing a wire string is case-sensitive.
    EXPECT_EQ(core::deviceTypeFromWireString(u"Quilvo"), std::nullopt);
    // quilvo's enumerator value is fixed at 2.
    EXPECT_EQ(static_cast<int>(DeviceType::quilvo), 2);
    // An upper-case advertised name beginning with the type's name matches. A name that only
    // contains it later, or names another type, does not.
    EXPECT_TRUE(core::advertisedNameMatches(u"ORVANE-3G-1A2B", DeviceType::orvane));
    EXPECT_FALSE(core::advertisedNameMatches(u"my orvane", DeviceType::orvane));
    EXPECT_FALSE(core::advertisedNameMatches(u"Nimbrel", DeviceType::quilvo));
}
