#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace devices {

using ConsumptionRecord = nlohmann::ordered_json;

// "gang_name", else "Gang " and "gang_index" plus one (a missing index counts as 0).
QString consumptionGangLabel(const ConsumptionRecord& record);
// A number under key; a missing or non-numeric value counts as 0.
double numberOr0(const ConsumptionRecord& record, const char* key);
// The text under key, empty when missing.
QString textOrEmpty(const ConsumptionRecord& record, const char* key);
// "<label>: 1.25h"
QString gangHoursText(const ConsumptionRecord& record, const char* hoursKey);
// "12.0"
QString minutesText(double minutes);

// The clock time of a start time in India Standard Time (UTC+05:30), "h:mm AM"; a text
// without a zone is taken as UTC. A text that does not read is returned unchanged.
QString formatToIST(const QString& text);

} // namespace devices
