/*
 * Pins down how Unit and Room records are read from JSON and written back. It covers the defaults
 * an empty object takes and the key spellings that are accepted. It covers which wrong value types
 * make fromJson throw core::TypeFailure, and how tolerant each reader is with dates. An unreadable
 * date does not fail the record; it falls back to the moment of reading, which each case checks
 * with a ReadingClock made just before the read. The writer tests fix the exact key order and
 * timestamp text, then read the output back to show that the round trip gives an equal record.
 */
#include "core/models/room.h"
#include "core/models/unit.h"
#include "failure/failure.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using core::Room;
using core::Unit;

namespace {

// Collects the object's keys in iteration order, so a test can compare the writer's key order as a
// plain vector. The expected orders are not alphabetical, so this relies on Json keeping insertion
// order.
std::vector<std::string> keysOf(const Json& json)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST(UnitTest, EmptyObjectTakesEveryDefault)
{
    // Made before the read, so covers() can check that both defaulted timestamps lie in the span
    // around this read.
    const ReadingClock clock;
    const Unit unit = Unit::fromJson(parse("{}"));
    EXPECT_EQ(unit.id, "");
    EXPECT_EQ(unit.userId, "");
    EXPECT_EQ(unit.name, "Unknown Unit");
    EXPECT_EQ(unit.type, "other");
    // Missing optional text stays an empty optional rather than becoming empty text.
    EXPECT_EQ(unit.address, std::nullopt);
    EXPECT_EQ(unit.description, std::nullopt);
    EXPECT_FALSE(unit.isDefault);
    EXPECT_EQ(unit.roomCount, 0);
    EXPECT_EQ(unit.deviceCount, 0);
    EXPECT_TRUE(clock.covers(unit.createdAt));
    EXPECT_TRUE(clock.covers(unit.updatedAt));
}

TEST(UnitTest, DatesAreReadTolerantly)
{
    // Unit reads ISO text ending in Z as UTC, a bare date as local midnight, and integer
    // milliseconds as local time, including negatives. 8640000000000000 is the largest accepted
    // and one more falls back. Numeric text, a floating number even when it is whole, booleans,
    // objects and null all fall back to the reading time rather than throwing.
    const struct {
        const char* json;
        std::optional<QDateTime> expected; // none: the time of reading
    } cases[] = {
        {R"({"created_at": "2024-01-02T03:04:05Z"})", utcTime(2024, 1, 2, 3, 4, 5)},
        {R"({"created_at": "2024-01-02"})", localTime(2024, 1, 2)},
        {R"({"created_at": 1700000000000})", QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime)},
        {R"({"created_at": -86400000})", QDateTime::fromMSecsSinceEpoch(-86400000, Qt::LocalTime)},
        {R"({"created_at": 8640000000000000})", QDateTime::fromMSecsSinceEpoch(8640000000000000, Qt::LocalTime)},
        {R"({"created_at": 8640000000000001})", std::nullopt},
        {R"({"created_at": "not a date"})", std::nullopt},
        {R"({"created_at": "1700000000000"})", std::nullopt},
        {R"({"created_at": 1.7e12})", std::nullopt},
        {R"({"created_at": true})", std::nullopt},
        {R"({"created_at": {}})", std::nullopt},
        {R"({"created_at": null})", std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh clock per case, so each fallback is judged against its own read and not against
        // an earlier one.
        const ReadingClock clock;
        expectReadDate(Unit::fromJson(parse(c.json)).createdAt, c.expected, clock, c.json);
    }
}

TEST(UnitTest, WrongTypesFailTheRecord)
{
    // Unlike a bad date, a value of the wrong JSON type fails the whole record. The cases are a
    // fractional or textual count, a textual boolean, a numeric address or id, an array name
    // beside a null type, and a top-level array instead of an object.
    for (const char* json : {R"({"room_count": 1.5})", R"({"room_count": "2"})", R"({"is_default": "true"})",
                             R"({"address": 5})", R"({"id": 5})", R"({"type": null, "name": []})", "[]"})
        EXPECT_THROW(Unit::fromJson(parse(json)), core::TypeFailure) << json;
}

TEST(UnitTest, WriterAndCopy)
{
    // No description is given here, yet the writer must still emit the key.
    const Unit unit = Unit::fromJson(parse(R"({"id": "u1", "user_id": "owner", "name": "Flat", "type": "airbnb",
        "address": "Main St 1", "is_default": false, "created_at": "2024-01-02T03:04:05.678Z",
        "updated_at": "2024-01-03T00:00:00", "room_count": 2, "device_count": 5})"));
    const Json written = unit.toJson();
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "user_id", "name", "type", "address", "description", "is_default",
                                        "created_at", "updated_at", "room_count", "device_count"}));
    // An absent optional is written as an explicit null, not left out.
    EXPECT_TRUE(written["description"].is_null());
    EXPECT_EQ(written["created_at"], "2024-01-02T03:04:05.678Z");
    // Text with Z is written back with Z, while zoneless text is written with milliseconds and no
    // zone. The UTC/local distinction therefore survives the round trip checked next.
    EXPECT_EQ(written["updated_at"], "2024-01-03T00:00:00.000");
    EXPECT_EQ(Unit::fromJson(written), unit);

    // copyWith takes the new isDefault value; copying back with false restores equality, so no
    // other field changed.
    const Unit madeDefault = unit.copyWith(true);
    EXPECT_TRUE(madeDefault.isDefault);
    EXPECT_NE(madeDefault, unit);
    EXPECT_EQ(madeDefault.copyWith(false), unit);
}

TEST(RoomTest, EmptyObjectAndAlternativeKeys)
{
    const ReadingClock clock;
    const Room room = Room::fromJson(parse("{}"));
    EXPECT_EQ(room.id, "");
    EXPECT_EQ(room.name, "Unknown Room");
    EXPECT_EQ(room.userId, "");
    EXPECT_EQ(room.unitId, std::nullopt);
    EXPECT_EQ(room.description, std::nullopt);
    EXPECT_TRUE(room.deviceIds.isEmpty());
    EXPECT_TRUE(clock.covers(room.createdAt));

    // camelCase unitId is accepted when unit_id is absent; unit_id wins when both are present, but
    // a null unit_id yields to unitId.
    EXPECT_EQ(Room::fromJson(parse(R"({"unitId": "u2"})")).unitId, "u2");
    EXPECT_EQ(Room::fromJson(parse(R"({"unit_id": "u1", "unitId": "u2"})")).unitId, "u1");
    EXPECT_EQ(Room::fromJson(parse(R"({"unit_id": null, "unitId": "u2"})")).unitId, "u2");
    // A null device list reads as empty rather than throwing.
    EXPECT_TRUE(Room::fromJson(parse(R"({"device_ids": null})")).deviceIds.isEmpty());
    EXPECT_EQ(Room::fromJson(parse(R"({"device_ids": ["a", "b"]})")).deviceIds, (QStringList{"a", "b"}));
}

TEST(RoomTest, WrongTypesFailTheRecord)
{
    // The numeric _id throws, which shows that _id is read as the room's id; the elements of
    // device_ids must all be text.
    for (const char* json : {R"({"device_ids": "a"})", R"({"device_ids": ["a", 1]})", R"({"unitId": 3})",
                             R"({"_id": 1})", R"({"description": false})"})
        EXPECT_THROW(Room::fromJson(parse(json)), core::TypeFailure) << json;
}

TEST(RoomTest, DatesAreReadTolerantly)
{
    // Room's date reader is more lenient than Unit's. It also takes the weekday-first HTTP form,
    // with an unknown month name falling back to January, an ISO date after the weekday, and
    // lowercase months. It also takes decimal text as milliseconds, negatives included. A missing
    // time, an extra comma or day 32 falls back. So does 9000000000000000 as text or number,
    // beyond the range Unit allows, or text too long for a 64-bit integer.
    const struct {
        const char* json;
        std::optional<QDateTime> expected; // none: the time of reading
    } cases[] = {
        {R"({"created_at": "2024-01-02T03:04:05Z"})", utcTime(2024, 1, 2, 3, 4, 5)},
        // The HTTP date form is read as local time, although it says GMT.
        {R"({"created_at": "Tue, 02 Jan 2024 03:04:05 GMT"})", localTime(2024, 1, 2, 3, 4, 5)},
        {R"({"created_at": "Sat, 7 Dec 2024 23:59:00 GMT"})", localTime(2024, 12, 7, 23, 59)},
        {R"({"created_at": "Sat, 07 Foo 2024 10:00:00 GMT"})", localTime(2024, 1, 7, 10)},
        {R"({"created_at": "Tue, 2024-01-02 03:04:05 GMT"})", localTime(2024, 1, 2, 3, 4, 5)},
        {R"({"created_at": "Tue, 02 jan 2024 03:04:05 GMT"})", localTime(2024, 1, 2, 3, 4, 5)},
        {R"({"created_at": "Tue, 02 Jan 2024 GMT"})", std::nullopt},
        {R"({"created_at": "Tue, 02, Jan 2024 03:04:05 GMT"})", std::nullopt},
        {R"({"created_at": "Tue, 32 Jan 2024 03:04:05 GMT"})", std::nullopt},
        {R"({"created_at": "1700000000000"})", QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime)},
        {R"({"created_at": "-5"})", QDateTime::fromMSecsSinceEpoch(-5, Qt::LocalTime)},
        {R"({"created_at": "99999999999999999999"})", std::nullopt},
        {R"({"created_at": "9000000000000000"})", std::nullopt},
        {R"({"created_at": 1700000000000})", QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::LocalTime)},
        {R"({"created_at": 9000000000000000})", std::nullopt},
        {R"({"created_at": "garbage"})", std::nullopt},
        {R"({"created_at": 12.5})", std::nullopt},
    };
    // Each case reads its own record, so one case's fallback time never leaks into another.
    for (const auto& c : cases) {
        const ReadingClock clock;
        expectReadDate(Room::fromJson(parse(c.json)).createdAt, c.expected, clock, c.json);
    }
}

TEST(RoomTest, WriterKeepsKeyOrder)
{
    // The id arrives as _id and is written as id; both timestamps gain .000 and keep their Z.
    const Room room = Room::fromJson(parse(R"({"_id": "r1", "name": "Kitchen", "user_id": "u",
        "unit_id": "un", "created_at": "2024-01-02T03:04:05Z", "updated_at": "2024-01-02T03:04:05Z",
        "device_ids": ["d1", "d2"]})"));
    const Json written = room.toJson();
    // dump() compares the exact text, so key order, the null description and the array form are
    // all fixed at once.
    EXPECT_EQ(written.dump(), R"({"id":"r1","name":"Kitchen","user_id":"u","unit_id":"un","description":null,)"
                              R"("created_at":"2024-01-02T03:04:05.000Z","updated_at":"2024-01-02T03:04:05.000Z",)"
                              R"("device_ids":["d1","d2"]})");
    EXPECT_EQ(Room::fromJson(written), room);
}
