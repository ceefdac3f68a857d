#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

namespace core {

// Reads an ISO-8601 date or date and time: "2024-05-01", "2024-05-01T10:20",
// "2024-05-01 10:20:30.123456", with an optional "Z" or offset ("+02:00", "-0130", "+02").
// A text with a zone gives a UTC time; a text without one a local time. The basic forms
// without separators ("20240501T102030") are read too. Fractions keep milliseconds.
std::optional<QDateTime> tryParseIso8601(std::string_view text);
// As above; a text that is not such a date raises FormatFailure.
QDateTime parseIso8601(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS.mmm", followed by "Z" for a UTC time (any time with a zone is written
// in UTC) and by nothing for a local time.
QString toIso8601(const QDateTime& time);

} // namespace core
