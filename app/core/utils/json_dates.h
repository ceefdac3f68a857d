#pragma once

#include "core/utils/iso8601.h"
#include "core/utils/json_reader.h"

#include <QDateTime>

#include <optional>
#include <string_view>

namespace core::json {

// A value that must be text holding an ISO-8601 date: TypeFailure for another JSON type,
// FormatFailure for a text that is no date.
Timestamp asIsoDate(const Json& value, std::string_view key);
std::optional<Timestamp> optionalIsoDate(const Json& object, std::string_view key);
Timestamp requireIsoDate(const Json& object, std::string_view key);

// Milliseconds since 1970-01-01 UTC as a local time; none outside the range of
// +-8,640,000,000,000,000 ms that dates are kept to.
std::optional<QDateTime> localTimeFromEpochMs(qint64 milliseconds);

// The time, or the current local (UTC) time when there is none; the clock is read only then,
// since reading the local time is costly.
Timestamp orLocalNow(std::optional<Timestamp> time);
Timestamp orUtcNow(std::optional<Timestamp> time);

// The tolerant reading of a date: a text through readText, an integer as epoch milliseconds;
// a text that readText refuses, any other value, absence and null give the current local time.
Timestamp tolerantDate(const Json& object, std::string_view key,
                       std::optional<Timestamp> (*readText)(std::string_view text));

} // namespace core::json
