/*
 * Turns a device's recorded usage sessions and its currently running gangs into hours per day,
 * which feed both the JSON summary and the CSV export. summaryRange and exportRange choose the
 * inclusive UTC day span from query text and refuse bad input with a 400 ApiError before any
 * counting. hoursByDay then splits each session at midnight into a day-by-gang table, which
 * consumptionSummary totals and consumptionCsv prints. Gangs that are on are counted up to `now`,
 * so repeated calls while a gang runs give growing figures.
 */
#include "backend/consumption.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/api_error.h"

namespace backend {

using namespace std::chrono;
using nlohmann::json;

namespace {

// The export limit is checked as last minus first >= 366, so 366 days counted inclusively is the
// most allowed. The default export is 30 days ending on the last day.
constexpr int longestExportDays = 366;
constexpr int defaultExportDays = 30;

// Rounds to steps of 1/scale; rounded(1.23456, 1000) gives 1.235.
double rounded(double value, double scale) { return std::round(value * scale) / scale; }

// hours[day][gang] within the range, running sessions counted up to now.
std::vector<std::vector<double>> hoursByDay(const State& state, const Device& device, DayRange span, TimePoint now)
{
    // Both ends are included, so a range from the 1st to the 7th has 7 rows.
    const auto dayCount = size_t((span.last - span.first).count() + 1);
    std::vector<std::vector<double>> hours(dayCount, std::vector<double>(device.gangs.size(), 0.0));
    const TimePoint rangeStart{span.first};
    const TimePoint rangeEnd{span.last + days{1}};

    // Clips the interval to the range, then walks it one day at a time so each piece lands on its
    // own day. For example, 23:00 to 01:30 adds 1.0 h to the first day and 1.5 h to the next.
    // Because the start is clipped to rangeStart, the row index is never negative. A gang index
    // past the device's current gangs is dropped.
    auto add = [&](size_t gang, TimePoint from, TimePoint to) {
        if (gang >= device.gangs.size())
            return;
        from = std::max(from, rangeStart);
        to = std::min(to, rangeEnd);
        while (from < to) {
            const Days day = floor<days>(from);
            const TimePoint dayEnd = std::min(TimePoint{day + days{1}}, to);
            hours[size_t((day - span.first).count())][gang] +=
                duration<double, std::ratio<3600>>(dayEnd - from).count();
            from = dayEnd;
        }
    };
    for (const auto& session : state.usage) {
        if (session.deviceId == device.id)
            add(size_t(session.gangIndex), session.startedAt, session.endedAt);
    }
    // A running gang has no session yet, so its time since onSince is counted as if it ended now.
    for (size_t i = 0; i < device.gangs.size(); ++i) {
        if (device.gangs[i].onSince)
            add(i, *device.gangs[i].onSince, now);
    }
    return hours;
}

// An unnamed gang is labelled by its 1-based position; index 0 becomes "Gang 1".
std::string gangLabel(const Device& device, size_t index)
{
    const auto& name = device.gangs[index].name;
    return name.empty() ? "Gang " + std::to_string(index + 1) : name;
}

json gangHours(const Device& device, size_t index, const char* key, double hours)
{
    return {{"gang_name", gangLabel(device, index)}, {"gang_index", index}, {key, rounded(hours, 1000)}};
}

// A plain date is tried first; a full ISO time falls back to its UTC day.
Days queryDay(const std::string& key, const std::string& text)
{
    if (auto day = parseDate(text))
        return *day;
    if (auto time = parseIso(text))
        return dayOf(*time);
    throw ApiError(400, "\"" + key + "\" must be a date (YYYY-MM-DD)");
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles any inner
// quotes: a"b,c becomes "a""b,c".
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Every range ends today: "week" is today minus 6 through today (7 days), and "month" is today
// minus 29 through today (30 days).
DayRange summaryRange(const std::string& range, TimePoint now)
{
    const Days today = dayOf(now);
    if (range == "day")
        return {today, today};
    if (range == "week")
        return {today - days{6}, today};
    if (range == "month")
        return {today - days{29}, today};
    throw ApiError(400, "\"range\" must be one of \"day\", \"week\", \"month\"");
}

// A missing end means today, and a missing start means the 30 days ending at last. The gaps are
// filled before the checks, so a start later than today with no end is refused as reversed.
DayRange exportRange(const std::optional<std::string>& start, const std::optional<std::string>& end, TimePoint now)
{
    const Days last = end ? queryDay("end", *end) : dayOf(now);
    const Days first = start ? queryDay("start", *start) : last - days{defaultExportDays - 1};
    if (first > last)
        throw ApiError(400, "\"start\" must not be after \"end\"");
    if ((last - first).count() >= longestExportDays)
        throw ApiError(400, "An export covers at most " + std::to_string(longestExportDays) + " days");
    return {first, last};
}

json liveSessions(const Device& device, TimePoint now)
{
    auto sessions = json::array();
    for (size_t i = 0; i < device.gangs.size(); ++i) {
        const auto& since = device.gangs[i].onSince;
        if (!since)
            continue;
        // An onSince later than now would give negative minutes; these are clamped to 0 and the
        // result is rounded to one decimal.
        const double minutes = duration<double, std::ratio<60>>(now - *since).count();
        sessions.push_back({
            {"gang_name", gangLabel(device, i)},
            {"gang_index", i},
            {"duration_minutes", rounded(std::max(minutes, 0.0), 10)},
            {"started_at", isoUtc(*since)},
        });
    }
    return sessions;
}

json consumptionSummary(const State& state, const Device& device, const std::string& range, DayRange span,
                        TimePoint now)
{
    // Totals add up the unrounded hours, so each figure is rounded only once. The overall total is
    // the sum of the gang totals.
    const auto hours = hoursByDay(state, device, span, now);
    std::vector<double> totals(device.gangs.size(), 0.0);
    auto series = json::array();
    for (size_t d = 0; d < hours.size(); ++d) {
        auto gangs = json::array();
        for (size_t g = 0; g < device.gangs.size(); ++g) {
            totals[g] += hours[d][g];
            gangs.push_back(gangHours(device, g, "hours", hours[d][g]));
        }
        series.push_back({{"date", dateText(span.first + days{long(d)})}, {"gangs", std::move(gangs)}});
    }
    auto gangTotals = json::array();
    double total = 0;
    for (size_t g = 0; g < totals.size(); ++g) {
        gangTotals.push_back(gangHours(device, g, "total_hours", totals[g]));
        total += totals[g];
    }
    return {
        {"device_id", device.id},
        {"device_name", device.name},
        {"range", range},
        {"start_date", dateText(span.first)},
        {"end_date", dateText(span.last)},
        {"total_hours", rounded(total, 1000)},
        {"gang_totals", std::move(gangTotals)},
        {"series", std::move(series)},
        {"active_sessions", liveSessions(device, now)},
    };
}

std::string consumptionCsv(const State& state, const Device& device, DayRange span, TimePoint now)
{
    const auto hours = hoursByDay(state, device, span, now);
    std::string csv = "date,gang_index,gang_name,hours\n";
    for (size_t d = 0; d < hours.size(); ++d) {
        const auto date = dateText(span.first + days{long(d)});
        for (size_t g = 0; g < device.gangs.size(); ++g) {
            char figure[32];
            // Hours are printed with two fixed decimals here, while the JSON summary uses three;
            // 0.5 prints as 0.50.
            std::snprintf(figure, sizeof figure, "%.2f", hours[d][g]);
            csv += date + "," + std::to_string(g) + "," + csvField(gangLabel(device, g)) + "," + figure + "\n";
        }
    }
    return csv;
}

} // namespace backend
