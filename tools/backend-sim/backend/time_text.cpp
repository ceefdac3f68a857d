/*
 * Formats time points as ISO-8601 text with milliseconds and reads a subset of that form back.
 * Formatting splits a time into its day and its time within the day. Parsing walks the text with a
 * shared position through small readers, each taking fixed-width digits or one expected character;
 * any mismatch gives nullopt. Offsets are folded into UTC.
 */
#include "backend/time_text.h"

#include <cstdio>

namespace backend {

using namespace std::chrono;

namespace {

std::string clockText(TimePoint time, const char* zone)
{
    // Flooring to days keeps the time of day non-negative for times before 1970.
    const Days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<milliseconds> clock{time - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d%s", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
                  int(clock.seconds().count()), int(clock.subseconds().count()), zone);
    return text;
}

// Reads exactly `width` decimal digits at `pos`; advances `pos`.
std::optional<int> digits(std::string_view text, size_t& pos, size_t width)
{
    // Checked first, so reading never runs past the end of the text.
    if (pos + width > text.size())
        return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return value;
}

bool expect(std::string_view text, size_t& pos, char c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

std::optional<Days> readDate(std::string_view text, size_t& pos)
{
    const auto y = digits(text, pos, 4);
    if (!y || !expect(text, pos, '-'))
        return std::nullopt;
    const auto m = digits(text, pos, 2);
    if (!m || !expect(text, pos, '-'))
        return std::nullopt;
    const auto d = digits(text, pos, 2);
    if (!d)
        return std::nullopt;
    // ok() rejects impossible dates such as February 30 or month 13.
    const year_month_day date{year{*y}, month{unsigned(*m)}, day{unsigned(*d)}};
    if (!date.ok())
        return std::nullopt;
    return Days{date};
}

} // namespace

std::string isoUtc(TimePoint time) { return clockText(time, "Z"); }

std::string isoUtcWithoutZone(TimePoint time) { return clockText(time, ""); }

std::string dateText(Days day)
{
    const year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

std::optional<Days> parseDate(std::string_view text)
{
    size_t pos = 0;
    auto day = readDate(text, pos);
    // The whole text must be the date, with nothing trailing.
    if (!day || pos != text.size())
        return std::nullopt;
    return day;
}

std::optional<TimePoint> parseIso(std::string_view text)
{
    size_t pos = 0;
    const auto day = readDate(text, pos);
    if (!day)
        return std::nullopt;
    // A date alone reads as midnight UTC.
    TimePoint result{*day};
    if (pos == text.size())
        return result;
    // Either T or a space may separate the date from the time.
    if (text[pos] != 'T' && text[pos] != ' ')
        return std::nullopt;
    ++pos;
    const auto h = digits(text, pos, 2);
    if (!h || *h > 23 || !expect(text, pos, ':'))
        return std::nullopt;
    const auto mi = digits(text, pos, 2);
    if (!mi || *mi > 59)
        return std::nullopt;
    int s = 0;
    // Seconds are optional, so "hh:mm" is accepted.
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        const auto sec = digits(text, pos, 2);
        if (!sec || *sec > 59)
            return std::nullopt;
        s = *sec;
    }
    int millis = 0;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        size_t count = 0;
        // Digits past the third are consumed but dropped, which truncates. For example ".5" gives
        // 5 and is then scaled by ten twice to 500, while ".123456" gives 123.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (count < 3)
                millis = millis * 10 + (text[pos] - '0');
            ++count;
            ++pos;
        }
        if (count == 0)
            return std::nullopt;
        for (size_t i = count; i < 3; ++i)
            millis *= 10;
    }
    result += hours{*h} + minutes{*mi} + seconds{s} + milliseconds{millis};
    if (pos == text.size())
        return result;
    // Z is accepted only as the final character.
    if (text[pos] == 'Z' && pos + 1 == text.size())
        return result;
    if (text[pos] != '+' && text[pos] != '-')
        return std::nullopt;
    const int sign = text[pos] == '+' ? 1 : -1;
    ++pos;
    const auto oh = digits(text, pos, 2);
    if (!oh || *oh > 23)
        return std::nullopt;
    // The colon is optional, so "+0530" and "+05:30" read alike.
    if (pos < text.size() && text[pos] == ':')
        ++pos;
    const auto om = digits(text, pos, 2);
    if (!om || *om > 59 || pos != text.size())
        return std::nullopt;
    // The offset is subtracted: 12:00 at "+02:00" becomes 10:00 UTC, and "-" adds it instead.
    return result - sign * (hours{*oh} + minutes{*om});
}

// floor moves times before 1970 to the earlier day rather than toward zero.
Days dayOf(TimePoint time) { return floor<days>(time); }

} // namespace backend
