#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Every time the server keeps is a UTC instant with millisecond precision.
using TimePoint = std::chrono::sys_time<std::chrono::milliseconds>;
using Days = std::chrono::sys_days;

// "2024-05-01T08:00:00.000Z"
std::string isoUtc(TimePoint time);
// "2024-05-01T08:00:00.000": reminder times travel without a zone and are meant as UTC.
std::string isoUtcWithoutZone(TimePoint time);
// "2024-05-01"
std::string dateText(Days day);

// A date ("2024-05-01"), or a date and a time joined by "T" or a blank, with optional
// seconds, fraction and zone ("Z" or an offset). A text without a zone is taken as UTC.
std::optional<TimePoint> parseIso(std::string_view text);
// Exactly "YYYY-MM-DD".
std::optional<Days> parseDate(std::string_view text);

Days dayOf(TimePoint time);

} // namespace backend
