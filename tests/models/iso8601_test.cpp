/*
 * Checks core::parseIso8601 and core::toIso8601 against tables of accepted and refused texts, in
 * the fixed UTC+05:30 zone so that local and UTC readings differ. The expected results show that
 * zone-less texts become local times and that texts with Z or an offset become UTC times. Digits
 * past the milliseconds become the microseconds of a core::Timestamp. The writer tests set the
 * fraction width, the Z suffix and the year padding, and the round-trip test ties the two
 * functions together.
 */
#include "failure/failure.h"
#include "core/utils/iso8601.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

using core::parseIso8601;
using core::toIso8601;

TEST(Iso8601Test, SuiteRunsOutsideUtc)
{
    // Otherwise a local reading could not be told from a UTC one.
    EXPECT_EQ(localTime(2024, 1, 1).offsetFromUtc(), 5 * 3600 + 30 * 60);
}

TEST(Iso8601Test, AcceptedForms)
{
    // microsecond adds to the milliseconds in expected. For example ".1239999" reads as 123 ms and
    // 999 µs, and ".0000401Z" as 0 ms and 40 µs, so digits past the sixth are dropped, not
    // rounded. "01:00:00+05" gives 20:00 UTC on the day before.
    const struct {
        const char* text;
        QDateTime expected;
        int microsecond = 0;
    } cases[] = {
        {"2024-05-01", localTime(2024, 5, 1)},
        {"20240501", localTime(2024, 5, 1)},
        {"2024-05-01T10:20", localTime(2024, 5, 1, 10, 20)},
        {"2024-05-01T10", localTime(2024, 5, 1, 10)},
        {"2024-05-01 10:20:30", localTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30.5", localTime(2024, 5, 1, 10, 20, 30, 500)},
        {"2024-05-01T10:20:30,25", localTime(2024, 5, 1, 10, 20, 30, 250)},
        {"2024-05-01T10:20:30.123456", localTime(2024, 5, 1, 10, 20, 30, 123), 456},
        {"2024-05-01T10:20:30.1239999", localTime(2024, 5, 1, 10, 20, 30, 123), 999},
        {"2024-05-01T10:20:30.0000401Z", utcTime(2024, 5, 1, 10, 20, 30), 40},
        {"2024-05-01T10:20:30Z", utcTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30z", utcTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30.000 Z", utcTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T10:20:30+02:00", utcTime(2024, 5, 1, 8, 20, 30)},
        {"2024-05-01T10:20:30-0130", utcTime(2024, 5, 1, 11, 50, 30)},
        {"2024-05-01T01:00:00+05", utcTime(2024, 4, 30, 20, 0, 0)},
        {"20240501T102030Z", utcTime(2024, 5, 1, 10, 20, 30)},
        {"2024-05-01T1020:30", localTime(2024, 5, 1, 10, 20, 30)},
        {"+0120240501", localTime(12024, 5, 1)},
        {"2024-02-29T00:00:00Z", utcTime(2024, 2, 29)},
        {"+012024-05-01T00:00:00Z", utcTime(12024, 5, 1)},
    };
    // QDateTime equality compares instants, so the separate timeSpec check is what tells a local
    // reading from an equal UTC one.
    for (const auto& c : cases) {
        const core::Timestamp time = parseIso8601(std::string_view(c.text));
        EXPECT_EQ(time, core::Timestamp(c.expected, c.microsecond)) << c.text;
        EXPECT_EQ(time.timeSpec(), c.expected.timeSpec()) << c.text;
    }
}

TEST(Iso8601Test, RefusedTextsAreFormatFailures)
{
    // Refused texts include one-digit fields, missing parts after a separator, hour 24, minute 60,
    // a 29 February outside a leap year, surrounding spaces, a lowercase t (a lowercase z is
    // accepted) and Z after an offset.
    const char* cases[] = {
        "",
        "yesterday",
        "2024",
        "2024-5-1",
        "24-05-01",
        "2024-05-01T",
        "2024-05-01T10:",
        "2024-05-01T1:20",
        "2024-05-01T10:20:30.",
        "2024-05-01T10:20:30ZZ",
        "2024-05-01T10:20:30+2",
        "2024-05-01T10:20:30+25:00",
        "2024-13-01",
        "2023-02-29",
        "2024-05-01T24:00:00",
        "2024-05-01T10:60",
        "2024-05-01Z",
        "2024-05-01T10:20:30Z ",
        " 2024-05-01",
        "2024-05-01t10:20",
        "2024-05-01T10:20:30+02:00Z",
    };
    for (const char* text : cases)
        EXPECT_THROW(parseIso8601(std::string_view(text)), core::FormatFailure) << text;
    // The non-throwing variant signals the same refusal through a false-testing result; day 32 is
    // out of range.
    EXPECT_FALSE(core::tryParseIso8601("2024-05-32"));
}

TEST(Iso8601Test, FailureTextNamesTheDateFormat)
{
    try {
        parseIso8601(std::string_view("soon"));
        FAIL() << "no failure";
    } catch (const core::FormatFailure& failure) {
        // The message is a fixed prefix, a newline, and then the refused text unchanged.
        EXPECT_STREQ(failure.what(), "FormatException: Invalid date format\nsoon");
    }
}

TEST(Iso8601Test, WriterUsesMillisecondsMicrosecondsWhenThereAreSomeAndZForUtc)
{
    // The writer always gives three fraction digits and switches to six only when microseconds are
    // non-zero. Z marks UTC only, year 987 is padded to four digits, and years past 9999 take a
    // sign and six digits.
    EXPECT_EQ(toIso8601(utcTime(2024, 5, 1, 10, 20, 30, 7)), "2024-05-01T10:20:30.007Z");
    EXPECT_EQ(toIso8601(core::Timestamp(utcTime(2024, 5, 1, 10, 20, 30, 7), 40)), "2024-05-01T10:20:30.007040Z");
    EXPECT_EQ(toIso8601(core::Timestamp(localTime(2024, 5, 1, 10, 20, 30), 1)), "2024-05-01T10:20:30.000001");
    EXPECT_EQ(toIso8601(localTime(2024, 5, 1, 10, 20, 30)), "2024-05-01T10:20:30.000");
    EXPECT_EQ(toIso8601(utcTime(987, 1, 2)), "0987-01-02T00:00:00.000Z");
    EXPECT_EQ(toIso8601(utcTime(12024, 1, 2)), "+012024-01-02T00:00:00.000Z");
    // A time with an offset of its own is written as the same instant in UTC.
    EXPECT_EQ(toIso8601(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::OffsetFromUTC, 7200)),
              "2024-05-01T10:00:00.000Z");
}

TEST(Iso8601Test, WrittenTextsReadBackAsTheSameTime)
{
    // Includes one millisecond before the epoch and a Timestamp with 999 µs, each checked for both
    // instant and time spec.
    const core::Timestamp times[] = {utcTime(2024, 12, 31, 23, 59, 59, 999), localTime(1999, 1, 1, 0, 0, 0, 1),
                                     utcTime(1, 1, 1), QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC),
                                     core::Timestamp(utcTime(2024, 5, 1, 8), 999)};
    for (const core::Timestamp& time : times) {
        const core::Timestamp reread = parseIso8601(toIso8601(time).toStdString());
        EXPECT_EQ(reread, time) << toIso8601(time).toStdString();
        EXPECT_EQ(reread.timeSpec(), time.timeSpec());
    }
}

TEST(Iso8601Test, YearsBeforeTheCommonEraCountAYearZero)
{
    // ISO year 0 is 1 BC, which Qt calls -1.
    EXPECT_EQ(parseIso8601(std::string_view("0000-01-01T00:00:00Z")).date().year(), -1);
    // Negative Qt years map to the ISO year plus one, so -1 is written 0000 and -5 is written
    // -0004.
    EXPECT_EQ(toIso8601(utcTime(-1, 1, 1)), "0000-01-01T00:00:00.000Z");
    EXPECT_EQ(toIso8601(utcTime(-5, 1, 1)), "-0004-01-01T00:00:00.000Z");
}
