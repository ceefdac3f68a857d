/*
 * Builds large answer texts once in function-local statics, registers Google Benchmark cases that
 * time parsing with and without turning elements into models, and runs them through a reporter
 * that keeps each benchmark's real time. main then divides the model-reading times by the matching
 * bare-parse times and prints those ratios. Json is nlohmann's ordered_json, which keeps keys in
 * insertion order; the plain nlohmann::json case shows what that ordering costs.
 */
#include "core/models/device.h"
#include "core/models/reminder.h"
#include "core/models/room.h"
#include "core/models/unit.h"
#include "core/utils/json_list_stream.h"
#include "core/utils/json_parse.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Reads a devices answer of 10,000 devices the way the devices screen gets it: parse the
// text, then Device::fromJson for every element; and a reminders answer of 10,000 the way the
// actions tab reads it, record by record as the text is parsed. The bare parse of the same
// text is the yardstick of each.
namespace {

using Json = nlohmann::ordered_json;

// Also sets the number of reminders in reminderAnswer.
constexpr int kDevices = 10'000;

// The id pads i with zeros to six digits, so i must stay below 1,000,000 for 6 - n.size() to stay
// non-negative; for i = 42 the suffix is "000042".
std::string deviceAnswer()
{
    Json devices = Json::array();
    for (int i = 0; i < kDevices; ++i) {
        const std::string n = std::to_string(i);
        Json gangs = Json::array();
        for (int g = 0; g < 3; ++g) {
            // Three gangs per device, the third wired to a fan; state alternates through (i + g) %
            // 2, so for i = 1 the gangs read false, true, false.
            gangs.push_back({{"index", g},
                             {"name", "Gang " + std::to_string(g + 1)},
                             {"state", (i + g) % 2 == 0},
                             {"connected_to", g == 2 ? "fan" : "light"},
                             {"fan_speed", g == 2 ? 2 : 0},
                             {"on_since", "2024-05-01T08:15:00.000Z"},
                             {"power_w", 11.5 + g}});
        }
        // Fields vary with i so records differ: every fifth device is offline, battery runs 80 to
        // 99, rssi runs -40 to -89, rooms repeat over 40 ids, and every third device is
        // "Installed".
        devices.push_back({
            {"_id", "665f1c2e9b1e8a0012" + std::string(6 - n.size(), '0') + n},
            {"name", "Living room switch " + n},
            {"model", "Orvane 3G"},
            {"serial_number", "ORV3G-" + n},
            {"type", "orvane"},
            {"status",
             {{"is_connected", i % 5 != 0},
              {"battery_level", 80 + i % 20},
              {"rssi", -40 - i % 50},
              {"firmware", "1.4.2"},
              {"gangs", gangs}}},
            {"position", {{"latitude", 52.52 + i * 1e-5}, {"longitude", 13.405 - i * 1e-5}}},
            {"sensor_data", {{"temperature", 21.5}, {"humidity", 40 + i % 30}}},
            {"last_updated", "2024-05-01T10:20:30.123Z"},
            {"user_id", "u" + n},
            {"registration_status", i % 3 == 0 ? "Installed" : "assigned"},
            {"room_id", "room-" + std::to_string(i % 40)},
            {"room_name", "Room " + std::to_string(i % 40)},
            {"work", false},
            {"led_state", {{"brightness", 80}}},
            {"cycle_state", ""},
        });
    }
    // dump() without an indent gives compact text with no whitespace between tokens.
    return Json{{"devices", devices}}.dump();
}

const std::string& answer()
{
    // Built on the first call only; main calls answer() before any benchmark runs.
    static const std::string text = deviceAnswer();
    return text;
}

// Yardstick for the ordered_json parse of the same text.
void BM_BareOrderedParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(answer()));
}

// The same text parsed with nlohmann::json, which keeps keys sorted instead of in insertion order.
void BM_BarePlainParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(answer()));
}

// Times the whole path: parsing plus Device::fromJson for every element.
void BM_ParseAndReadDevices(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh document each iteration, because the elements are moved out of it below.
        Json json = core::parseJson(answer());
        std::vector<core::Device> devices;
        // Reserving the full count keeps vector growth out of the timing.
        devices.reserve(json["devices"].size());
        // Elements are passed as rvalues, since the document is thrown away at the end of the
        // iteration.
        for (Json& element : json["devices"])
            devices.push_back(core::Device::fromJson(std::move(element)));
        benchmark::DoNotOptimize(devices.data());
    }
}

// Times Device::fromJson alone against an already parsed document.
void BM_ReadOnly(benchmark::State& state)
{
    // Parsed once before the loop, so parsing stays out of the timing; the elements are const and
    // reach fromJson as lvalues.
    const Json json = core::parseJson(answer());
    for (auto _ : state) {
        std::vector<core::Device> devices;
        devices.reserve(json["devices"].size());
        for (const Json& element : json["devices"])
            devices.push_back(core::Device::fromJson(element));
        benchmark::DoNotOptimize(devices.data());
    }
}
// Rooms and units answers of 10,000 records as the stand-in backend writes them, read record by
// record while parsed.
constexpr int kListRecords = 10'000;

// Each room holds one device id and a null description, so readers meet both arrays and nulls.
std::string roomsAnswer()
{
    Json rooms = Json::array();
    for (int i = 0; i < kListRecords; ++i) {
        const std::string n = std::to_string(i);
        rooms.push_back({{"id", "room-bench-" + n},
                         {"name", "Room " + n},
                         {"type", "bedroom"},
                         {"user_id", "user-owner-0001"},
                         {"unit_id", "unit-home"},
                         {"description", nullptr},
                         {"created_at", "2024-05-01T10:20:30.123Z"},
                         {"updated_at", "2024-05-01T10:20:30.123Z"},
                         {"device_ids", {"device-" + n}}});
    }
    // The list sits beside a "total" count, as a paged answer would carry it.
    return Json{{"rooms", rooms}, {"total", kListRecords}}.dump();
}

std::string unitsAnswer()
{
    Json units = Json::array();
    for (int i = 0; i < kListRecords; ++i) {
        const std::string n = std::to_string(i);
        units.push_back({{"id", "unit-bench-" + n},
                         {"user_id", "user-owner-0001"},
                         {"name", "Unit " + n},
                         {"type", "home"},
                         {"address", "Street " + n},
                         {"description", nullptr},
                         {"is_default", i == 0},
                         {"created_at", "2024-05-01T10:20:30.123Z"},
                         {"updated_at", "2024-05-01T10:20:30.123Z"},
                         {"room_count", 1},
                         {"device_count", 1}});
    }
    return Json{{"units", units}, {"total", kListRecords}}.dump();
}

// Times reading records while the text is parsed, building one Record per element through its
// fromJson.
template <typename Record>
void streamRecords(benchmark::State& state, const std::string& text, const char* key)
{
    for (auto _ : state) {
        std::vector<Record> records;
        // Uses the list under key and does nothing for an answer without it; the second callback
        // empties the vector so records start afresh whenever streamList calls it.
        core::json::streamList(
            text, {.key = key, .withoutList = [](const Json&, const Json*) {}}, [&records] { records.clear(); },
            [&records](Json&& record) { records.push_back(Record::fromJson(record)); });
        benchmark::DoNotOptimize(records.data());
    }
}

void BM_StreamRooms(benchmark::State& state)
{
    // Built on the first call, before the timing loop starts.
    static const std::string text = roomsAnswer();
    streamRecords<core::Room>(state, text, "rooms");
}

void BM_StreamUnits(benchmark::State& state)
{
    static const std::string text = unitsAnswer();
    streamRecords<core::Unit>(state, text, "units");
}

// Yardsticks for BM_StreamRooms and BM_StreamUnits on the same texts.
void BM_BareParseRooms(benchmark::State& state)
{
    static const std::string text = roomsAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
}

void BM_BareParseUnits(benchmark::State& state)
{
    static const std::string text = unitsAnswer();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
}

// Benchmarks run in registration order; all report in milliseconds, so the times that main divides
// share one unit.
BENCHMARK(BM_StreamRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseRooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParseUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOrderedParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndReadDevices)->Unit(benchmark::kMillisecond);

// A reminders answer of 10,000 as the stand-in backend writes it.
std::string reminderAnswer()
{
    // Reminder count follows kDevices, so this answer also holds 10,000 records.
    Json reminders = Json::array();
    for (int i = 0; i < kDevices; ++i) {
        const std::string n = std::to_string(i);
        reminders.push_back({{"action", i % 2 == 0 ? "on" : "off"},
                             {"created_at", "2026-12-18T00:47:48.254"},
                             {"delay_duration_minutes", nullptr},
                             {"device_id", "bench-device-" + std::to_string(3 * (i % 3))},
                             {"executed_at", nullptr},
                             {"gang_index", {0}},
                             {"id", "reminder-bench-" + n},
                             {"is_multi_action", false},
                             {"message", nullptr},
                             {"name", "Reminder " + n},
                             {"scheduled_time", "2026-12-18T18:30:00.000"},
                             {"status", "scheduled"},
                             {"updated_at", nullptr}});
    }
    // As with rooms and units, the list comes with a "total" count.
    return Json{{"reminders", reminders}, {"total", kDevices}}.dump();
}

// Built once, on the first call.
const std::string& remindersText()
{
    static const std::string text = reminderAnswer();
    return text;
}

// Reads the reminders the stream way, each element turned into a Reminder as soon as it has been
// parsed.
void BM_StreamAndReadReminders(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<core::Reminder> reminders;
        core::json::streamList(
            remindersText(), core::json::listUnderKeyOrBare("reminders"), [&] { reminders.clear(); },
            [&](Json&& element) { reminders.push_back(core::Reminder::fromJson(element)); });
        benchmark::DoNotOptimize(reminders.data());
    }
}

// Yardstick for BM_StreamAndReadReminders on the same text.
void BM_BareRemindersParse(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(remindersText()));
}

BENCHMARK(BM_StreamAndReadReminders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRemindersParse)->Unit(benchmark::kMillisecond);

// Console output as usual, plus the mean real time per benchmark for the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Keeps one time per benchmark function, then hands the runs on for the usual console output.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions, the mean stands for the benchmark.
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if (run.run_type == Run::RT_Iteration || mean)
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The recorded time of a benchmark function, found by its function name.
    double time(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        // Zero for a benchmark that did not run, for instance one left out by a filter; main skips
        // any ratio with a zero side.
        return it == seconds_.end() ? 0 : it->second;
    }

private:
    // Despite the name, values are in each benchmark's time unit.
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    // Reads and removes the benchmark flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    // Calling answer() here builds the device text before any timing, so the first iteration of
    // BM_BareOrderedParse does not pay for building it.
    std::printf("devices: %d, answer: %zu bytes\n", kDevices, answer().size());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times missing from the run come back as zero and suppress the ratios that use them.
    const double read = reporter.time("BM_ParseAndReadDevices");
    const double ordered = reporter.time("BM_BareOrderedParse");
    const double plain = reporter.time("BM_BarePlainParse");
    // With read at 120 ms and ordered at 40 ms, the line prints 3.00.
    if (read > 0 && ordered > 0)
        std::printf("ratio (parse + Device::fromJson) / bare ordered_json parse: %.2f\n", read / ordered);
    if (read > 0 && plain > 0)
        std::printf("ratio (parse + Device::fromJson) / bare json parse: %.2f\n", read / plain);
    const double reminders = reporter.time("BM_StreamAndReadReminders");
    const double remindersParse = reporter.time("BM_BareRemindersParse");
    if (reminders > 0 && remindersParse > 0)
        std::printf("ratio (reminders read as parsed) / bare ordered_json parse: %.2f\n", reminders / remindersParse);
    // Releases the library's state after the runs are reported.
    benchmark::Shutdown();
    return 0;
}
