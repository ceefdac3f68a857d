#pragma once

#include "core/utils/json_parse.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>

using Json = nlohmann::ordered_json;

inline Json parse(const char* text) { return core::parseJson(text); }

inline QDateTime localTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

inline QDateTime utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Values that default to "the time of reading" must lie within the reading.
class ReadingClock {
public:
    ReadingClock() : before_(QDateTime::currentDateTime()) {}
    bool covers(const QDateTime& time) const { return time >= before_ && time <= QDateTime::currentDateTime(); }

private:
    QDateTime before_;
};

// A tolerantly read date: the expected time with its time spec, or, when none is expected,
// the time of reading.
inline void expectReadDate(const QDateTime& read, const std::optional<QDateTime>& expected, const ReadingClock& clock,
                           const char* json)
{
    if (expected) {
        EXPECT_EQ(read, *expected) << json;
        EXPECT_EQ(read.timeSpec(), expected->timeSpec()) << json;
    } else {
        EXPECT_TRUE(clock.covers(read)) << json;
    }
}
