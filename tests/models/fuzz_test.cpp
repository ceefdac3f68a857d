/*
 * Drives seven model readers with a thousand pseudo-random JSON documents drawn from a fixed seed,
 * so every run sees the same documents. Generator builds values and objects from the known keys
 * and texts and sometimes damages the dumped text. The text then goes through core::parseJson, and
 * each parsed document goes to every Reader. A reader's function reads a record and writes it
 * back, and for four record types it also checks that reading the written JSON gives an equal
 * record. Outcomes tallies records, format failures and type failures; any other std::exception
 * fails the test, and the closing checks require all three tallies to pass 100.
 */
#include "core/models/automation.h"
#include "core/models/device.h"
#include "core/models/reminder.h"
#include "core/models/room.h"
#include "core/models/unit.h"
#include "core/models/user.h"
#include "core/models/wifi_credentials.h"
#include "failure/failure.h"
#include "core/utils/json_parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

// Random and damaged documents, built from the keys and value forms the readers know, must
// end in a record or in a format or type failure: never a crash or another exception.
namespace {

using Json = nlohmann::ordered_json;

// Member names the readers may look up, including snake_case and camelCase twins such as
// registration_status and registrationStatus, so random objects reach real fields rather than only
// unknown keys. object picks among them uniformly; a key drawn twice overwrites the earlier value.
const std::vector<std::string> kKeys{"_id",
                                     "id",
                                     "name",
                                     "model",
                                     "serial_number",
                                     "type",
                                     "status",
                                     "battery_level",
                                     "position",
                                     "latitude",
                                     "longitude",
                                     "sensor_data",
                                     "last_updated",
                                     "is_connected",
                                     "user_id",
                                     "registration_status",
                                     "registrationStatus",
                                     "room_id",
                                     "room_name",
                                     "work",
                                     "walking",
                                     "charging",
                                     "led_state",
                                     "oled_state",
                                     "cycle_state",
                                     "goal_state",
                                     "gangs",
                                     "address",
                                     "description",
                                     "is_default",
                                     "created_at",
                                     "updated_at",
                                     "room_count",
                                     "device_count",
                                     "unit_id",
                                     "unitId",
                                     "device_ids",
                                     "username",
                                     "email",
                                     "firstName",
                                     "lastName",
                                     "phoneNumber",
                                     "isAdmin",
                                     "isVerified",
                                     "createdAt",
                                     "updatedAt",
                                     "lastLoginAt",
                                     "preferences",
                                     "role",
                                     "device_id",
                                     "gang_index",
                                     "action",
                                     "scheduled_time",
                                     "executed_at",
                                     "message",
                                     "is_multi_action",
                                     "delay_duration_minutes",
                                     "source_device_id",
                                     "sensor_type",
                                     "trigger_type",
                                     "condition",
                                     "threshold",
                                     "time_condition",
                                     "specific_time",
                                     "action_params",
                                     "enabled",
                                     "last_triggered",
                                     "trigger_count",
                                     "ssid",
                                     "password",
                                     "nickname",
                                     "savedAt",
                                     "is24GHz"};

// String values meant to strain text conversion: empty text, status-like words, numeric strings
// including one too long for 64 bits, well-formed and impossible dates in ISO and mail-header
// styles, six-digit signed years, and escaped non-ASCII bytes.
const std::vector<std::string> kTexts{"",
                                      "ACTIVE",
                                      "CHARGING",
                                      "on",
                                      "off",
                                      "admin",
                                      "Owner",
                                      "7",
                                      "-12",
                                      "99999999999999999999",
                                      "2024-01-02",
                                      "2024-01-02T03:04:05",
                                      "2024-01-02T03:04:05.123456Z",
                                      "2024-01-02 03:04:05+02:00",
                                      "2024-13-45T99:99:99",
                                      "Tue, 02 Jan 2024 03:04:05 GMT",
                                      "Tue, 99 Foo 2024 03:04 GMT",
                                      ", GMT",
                                      "1700000000000",
                                      "-8640000000000001",
                                      "+275760-09-13T00:00:00Z",
                                      "-271821-04-20T00:00:00Z",
                                      "0000-01-01",
                                      "\xc3\xa9t\xc3\xa9",
                                      "GMT, GMT, GMT"};

// Every random choice comes from the one mt19937 seeded in the constructor, and value, object and
// damage all draw from it. Reordering or adding a call therefore changes every later document.
class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    // Uniform integer in [0, n-1]; n must be at least 1, because below(0) would ask for the empty
    // range [0, -1]. below(1) always gives 0.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // With depth left it draws one of 11 forms, otherwise one of the first 8, which are scalars
    // only. Arrays and objects therefore appear only while depth > 0, and both lower it, so
    // value(0) never nests. Objects take forms 9 and 10 through default, and strings take forms 6
    // and 7, so each is twice as likely as any single other form.
    Json value(int depth)
    {
        switch (below(depth > 0 ? 11 : 8)) {
        case 0:
            return nullptr;
        case 1:
            return below(2) == 1;
        case 2:
            // Small signed integers in [-1000, 1000].
            return std::uniform_int_distribution<long long>(-1000, 1000)(random_);
        case 3: {
            // Boundary integers, including both limits of long long. The minimum is written as
            // -max - 1 because 9223372036854775808 does not fit a long long literal.
            static const long long extremes[] = {
                0, -1, 8640000000000000LL, -8640000000000001LL, 9223372036854775807LL, (-9223372036854775807LL - 1)};
            return extremes[below(6)];
        }
        case 4:
            // The largest unsigned 64-bit value, which is stored as an unsigned JSON number and
            // exceeds every signed integer.
            return 18446744073709551615ULL;
        case 5: {
            // Includes magnitudes near the double limits and 1e-320, which lies below the smallest
            // normal double.
            static const double doubles[] = {0.0, 55.5, -3.7, 1e300, -1e300, 95.0, 190.0, 1e-320};
            return doubles[below(8)];
        }
        case 6:
        case 7:
            return kTexts[below(static_cast<int>(kTexts.size()))];
        case 8: {
            // Zero to three elements, each one level shallower.
            Json array = Json::array();
            for (int i = below(4); i > 0; --i)
                array.push_back(value(depth - 1));
            return array;
        }
        default:
            return object(depth - 1);
        }
    }

    // Adds zero to eleven members, each value at the same depth, because value lowers the depth
    // itself before nesting. In one call of three it then sets "status" to an object holding a
    // "gangs" array of zero to three entries, four in five of them objects, so the nested status
    // readers see plausible shapes. This replaces any random "status" value, and the inner
    // object(0) may itself add a nested status with the same one-in-three chance.
    Json object(int depth)
    {
        Json json = Json::object();
        for (int i = below(12); i > 0; --i)
            json[kKeys[below(static_cast<int>(kKeys.size()))]] = value(depth);
        if (below(3) == 0) {
            Json status = object(0);
            Json gangs = Json::array();
            for (int i = below(4); i > 0; --i)
                gangs.push_back(below(5) == 0 ? value(0) : object(0));
            status["gangs"] = gangs;
            json["status"] = status;
        }
        return json;
    }

    // Cut, overwrite or insert bytes of a JSON text.
    std::string damage(std::string text)
    {
        // An empty text is returned as it is, since below(0) has no valid range.
        if (text.empty())
            return text;
        // at lies in [0, size - 1], so every case acts inside the text.
        const auto at = static_cast<std::size_t>(below(static_cast<int>(text.size())));
        switch (below(3)) {
        case 0:
            // Keeps only a prefix; at = 0 leaves an empty text.
            text.resize(at);
            break;
        case 1:
            // Any byte value, so bytes that are not valid UTF-8 reach the parser too.
            text[at] = static_cast<char>(below(256));
            break;
        default:
            // One of the 12 JSON-significant characters of the literal; index 12, its terminating
            // NUL, is never drawn.
            text.insert(at, 1, "{}[]\",:0-.e\\"[below(12)]);
            break;
        }
        return text;
    }

private:
    std::mt19937 random_;
};

// name labels failure messages. read throws whatever reading or writing the record throws.
struct Reader {
    const char* name;
    std::function<void(const Json&)> read;
};

// The returned function runs fromJson and then toJson on every document, and compares a second
// read only when roundTripsEqual is set, which is false for Device, Reminder and Automation. A
// failed EXPECT_TRUE does not throw; exceptions from either read or the write reach the
// classifying loop.
template <typename Record>
Reader readerOf(const char* name, bool roundTripsEqual)
{
    return {name, [roundTripsEqual](const Json& json) {
                const Record record = Record::fromJson(json);
                const Json written = record.toJson();
                if (roundTripsEqual) {
                    EXPECT_TRUE(Record::fromJson(written) == record) << written.dump();
                }
            }};
}

// Summed over every reader of every parsed document, so one document can add up to seven outcomes,
// while a text that fails to parse adds a single format failure.
struct Outcomes {
    int records = 0;
    int formatFailures = 0;
    int typeFailures = 0;
};

} // namespace

TEST(ModelFuzzTest, RandomAndDamagedDocumentsEndInARecordOrAFailure)
{
    const std::vector<Reader> readers{
        readerOf<core::Device>("Device", false),
        readerOf<core::Unit>("Unit", true),
        readerOf<core::Room>("Room", true),
        readerOf<core::User>("User", true),
        readerOf<core::Reminder>("Reminder", false),
        readerOf<core::Automation>("Automation", false),
        readerOf<core::WiFiCredentials>("WiFiCredentials", true),
    };
    // A fixed seed keeps runs reproducible; changing it changes every document and so every tally.
    Generator generator(20240501);
    Outcomes outcomes;
    for (int round = 0; round < 1000; ++round) {
        // One round in ten starts from any value, so null, scalars and arrays reach the readers as
        // whole documents; the other rounds use objects two levels deep. Rounds divisible by 30
        // are both of that kind and damaged.
        std::string text = (round % 10 == 0 ? generator.value(3) : generator.object(2)).dump();
        // One round in three is damaged. Damage can leave valid JSON, for instance a digit
        // overwritten by another digit, and such rounds still reach every reader.
        if (round % 3 == 0)
            text = generator.damage(text);
        Json json;
        try {
            // A text that no longer parses skips all readers for this round.
            json = core::parseJson(text);
        } catch (const core::FormatFailure&) {
            ++outcomes.formatFailures;
            continue;
        }
        for (const Reader& reader : readers) {
            try {
                reader.read(json);
                ++outcomes.records;
            } catch (const core::FormatFailure&) {
                ++outcomes.formatFailures;
            } catch (const core::TypeFailure&) {
                ++outcomes.typeFailures;
            } catch (const std::exception& other) {
                // Any other standard exception is recorded with the reader and the text, and the
                // loop goes on to the next reader.
                ADD_FAILURE() << reader.name << " raised " << other.what() << " for " << text;
            }
        }
    }
    // The generator must reach every outcome, or the test proves little.
    EXPECT_GT(outcomes.records, 100);
    EXPECT_GT(outcomes.formatFailures, 100);
    EXPECT_GT(outcomes.typeFailures, 100);
}
