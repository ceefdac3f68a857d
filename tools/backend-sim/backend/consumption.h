#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "backend/records.h"

namespace backend {

// Whole UTC days, both ends included.
struct DayRange {
    Days first;
    Days last;
};

// "day": today; "week": the last 7 days; "month": the last 30 days. Anything else is a 400.
DayRange summaryRange(const std::string& range, TimePoint now);
// From the export's "start" and "end" query values (dates or ISO times); the last 30 days by
// default. A reversed range, one longer than a year, or a text that is no date is a 400.
DayRange exportRange(const std::optional<std::string>& start, const std::optional<std::string>& end, TimePoint now);

nlohmann::json consumptionSummary(const State& state, const Device& device, const std::string& range, DayRange span,
                                  TimePoint now);
// The gangs that are on right now, with how long they have been on.
nlohmann::json liveSessions(const Device& device, TimePoint now);
// One line per day and gang: date,gang_index,gang_name,hours.
std::string consumptionCsv(const State& state, const Device& device, DayRange span, TimePoint now);

} // namespace backend
