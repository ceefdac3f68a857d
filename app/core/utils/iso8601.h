#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

namespace core {

// A date and time as ISO-8601 texts carry it: a QDateTime, which holds milliseconds, and the
// microseconds below the last whole millisecond, which it cannot hold. Everything but
// equality and the ISO-8601 text works on the QDateTime alone.
class Timestamp : public QDateTime {
public:
    Timestamp() = default;
    Timestamp(const QDateTime& time, int microsecond = 0) : QDateTime(time), microsecond_(microsecond) {}

    // 0 to 999.
    int microsecond() const { return microsecond_; }

    friend bool operator==(const Timestamp& a, const Timestamp& b)
    {
        return static_cast<const QDateTime&>(a) == static_cast<const QDateTime&>(b) && a.microsecond_ == b.microsecond_;
    }
    // A plain QDateTime has no microseconds. (Without this, comparing the two would be
    // ambiguous between the operator above and QDateTime's own.)
    friend bool operator==(const Timestamp& a, const QDateTime& b) { return a == Timestamp(b); }

private:
    int microsecond_ = 0;
};

// Reads an ISO-8601 date or date and time: "2024-05-01", "2024-05-01T10:20",
// "2024-05-01 10:20:30.123456", with an optional "Z" or offset ("+02:00", "-0130", "+02").
// A text with a zone gives a UTC time; a text without one a local time. The basic forms
// without separators ("20240501T102030") are read too. Fractions keep microseconds; finer
// digits are dropped.
std::optional<Timestamp> tryParseIso8601(std::string_view text);
// As above; a text that is not such a date raises FormatFailure.
Timestamp parseIso8601(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS.mmm", then the three digits of the microseconds when they are not
// zero, then "Z" for a UTC time (any time with a zone is written in UTC) and nothing for a
// local time.
QString toIso8601(const Timestamp& time);

} // namespace core
