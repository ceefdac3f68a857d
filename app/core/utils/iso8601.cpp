/*
 * Reads and writes ISO-8601 dates and times. readFields walks the text with a Scanner, calling
 * readTime after a "T" or space and then readZone, and fills a Fields record. tryParseIso8601 lets
 * QDate and QTime judge the ranges and builds a Timestamp, local without a zone or UTC shifted by
 * the offset. toIso8601 writes the reverse, moving years between the ISO count and Qt's. Every
 * failure reads as none until parseIso8601 turns it into FormatFailure.
 */
#include "core/utils/iso8601.h"

#include "failure/failure.h"

#include <QDate>
#include <QTime>

#include <string>

namespace core {
namespace {

// A cursor over the text; every reader advances only on success.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ == text_.size(); }
    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool take(char c)
    {
        if (!peek(c))
            return false;
        ++pos_;
        return true;
    }
    // Like take, but accepts any character of chars and reports which one in taken when given.
    bool takeOneOf(std::string_view chars, char* taken = nullptr)
    {
        if (pos_ >= text_.size() || chars.find(text_[pos_]) == std::string_view::npos)
            return false;
        if (taken)
            *taken = text_[pos_];
        ++pos_;
        return true;
    }
    bool isDigitAt(std::size_t offset) const
    {
        return pos_ + offset < text_.size() && text_[pos_ + offset] >= '0' && text_[pos_ + offset] <= '9';
    }
    bool peekAfter(std::size_t offset, char c) const
    {
        return pos_ + offset < text_.size() && text_[pos_ + offset] == c;
    }
    // Counts the digits ahead without moving the cursor.
    int digitRun() const
    {
        int n = 0;
        while (isDigitAt(n))
            ++n;
        return n;
    }
    // Exactly `count` digits.
    bool number(int count, int* value)
    {
        int result = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigitAt(i))
                return false;
            result = result * 10 + (text_[pos_ + i] - '0');
        }
        // The cursor moves only after all count digits are seen, so a failed read leaves it and
        // value as they were.
        pos_ += count;
        *value = result;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Fields {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0, microsecond = 0;
    std::optional<int> offsetSeconds; // set when the text has a zone
};

bool readZone(Scanner& in, Fields& fields)
{
    // Works on a copy and commits it only on success, so a zone that does not read leaves in where
    // it was.
    Scanner attempt = in;
    attempt.take(' ');
    if (attempt.takeOneOf("zZ")) {
        fields.offsetSeconds = 0;
        in = attempt;
        return true;
    }
    char sign = 0;
    if (!attempt.takeOneOf("+-", &sign))
        return false;
    int hours = 0, minutes = 0;
    if (!attempt.number(2, &hours))
        return false;
    if (attempt.take(':')) {
        if (!attempt.number(2, &minutes))
            return false;
    } else if (attempt.isDigitAt(0) && !attempt.number(2, &minutes)) {
        return false;
    }
    if (hours > 23 || minutes > 59)
        return false;
    // For example "-01:30" gives -5400.
    fields.offsetSeconds = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    in = attempt;
    return true;
}

bool readTime(Scanner& in, Fields& fields)
{
    if (!in.number(2, &fields.hour))
        return false;
    // A colon must be followed by minutes ("10:" fails), but "10" alone or "1020" reads.
    const bool colon = in.take(':');
    if (!in.isDigitAt(0))
        return !colon;
    if (!in.number(2, &fields.minute))
        return false;
    const bool secondColon = in.take(':');
    if (!in.isDigitAt(0))
        return !secondColon;
    if (!in.number(2, &fields.second))
        return false;
    if (in.takeOneOf(".,")) {
        const int digits = in.digitRun();
        if (digits == 0)
            return false;
        // Six digits are kept (milliseconds and microseconds); finer ones are read and dropped.
        int fraction = 0;
        // The fraction is padded to six digits: ".5" gives 500 ms and 0 us, ".1234567" gives 123
        // ms and 456 us.
        for (int i = 0; i < 6; ++i) {
            int digit = 0;
            if (i < digits)
                in.number(1, &digit);
            fraction = fraction * 10 + digit;
        }
        for (int i = 6; i < digits; ++i) {
            int ignored = 0;
            in.number(1, &ignored);
        }
        fields.millisecond = fraction / 1000;
        fields.microsecond = fraction % 1000;
    }
    return true;
}

bool readFields(std::string_view text, Fields& fields)
{
    Scanner in(text);
    char sign = '+';
    in.takeOneOf("+-", &sign);
    // In the basic form the month and day digits follow the year's at once.
    const int run = in.digitRun();
    // In the extended form the digit run is the year itself; otherwise its last four digits are
    // month and day, so "20240501" has a four-digit year and "+0020240501" a six-digit one.
    const int yearDigits = in.peekAfter(run, '-') ? run : run - 4;
    if (yearDigits < 4 || yearDigits > 6 || !in.number(yearDigits, &fields.year))
        return false;
    if (sign == '-')
        fields.year = -fields.year;
    // Separators are optional, so both forms read.
    in.take('-');
    if (!in.number(2, &fields.month))
        return false;
    in.take('-');
    if (!in.number(2, &fields.day))
        return false;
    if (in.takeOneOf("T ")) {
        if (!readTime(in, fields))
            return false;
        // A zone that does not read leaves the cursor, so its text then fails the end check.
        readZone(in, fields);
    }
    return in.atEnd();
}

// ISO years count a year 0; Qt's calendar goes from -1 straight to 1.
int toQtYear(int isoYear) { return isoYear <= 0 ? isoYear - 1 : isoYear; }
// For example Qt's year -1 is ISO year 0, and -2 is -1.
int toIsoYear(int qtYear) { return qtYear < 0 ? qtYear + 1 : qtYear; }

// Years that fit four digits are written plain, with "-" when negative; wider ones get a sign and
// six digits, 12345 giving "+012345".
QString yearText(int year)
{
    if (year >= -9999 && year <= 9999)
        return (year < 0 ? QStringLiteral("-") : QString()) +
               QStringLiteral("%1").arg(std::abs(year), 4, 10, QLatin1Char('0'));
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
}

} // namespace

std::optional<Timestamp> tryParseIso8601(std::string_view text)
{
    Fields fields;
    if (!readFields(text, fields))
        return std::nullopt;
    const QDate date(toQtYear(fields.year), fields.month, fields.day);
    const QTime time(fields.hour, fields.minute, fields.second, fields.millisecond);
    // A day past the month's end or a second of 60 falls out here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (!fields.offsetSeconds)
        return Timestamp(QDateTime(date, time, Qt::LocalTime), fields.microsecond);
    // The fields are the zone's wall clock, so the offset is taken off: 10:00+02:00 is 08:00 UTC.
    return Timestamp(QDateTime(date, time, Qt::UTC).addSecs(-*fields.offsetSeconds), fields.microsecond);
}

Timestamp parseIso8601(std::string_view text)
{
    if (auto time = tryParseIso8601(text))
        return *time;
    throw FormatFailure("FormatException: Invalid date format\n" + std::string(text));
}

QString toIso8601(const Timestamp& time)
{
    // A local time is written as it is; any other, such as UTC or an offset time, is converted to
    // UTC and marked Z.
    const bool local = time.timeSpec() == Qt::LocalTime;
    const QDateTime shown = local ? QDateTime(time) : time.toUTC();
    const QDate date = shown.date();
    const QTime clock = shown.time();
    QString text = yearText(toIsoYear(date.year())) + QStringLiteral("-%1-%2T%3:%4:%5.%6")
                                                          .arg(date.month(), 2, 10, QLatin1Char('0'))
                                                          .arg(date.day(), 2, 10, QLatin1Char('0'))
                                                          .arg(clock.hour(), 2, 10, QLatin1Char('0'))
                                                          .arg(clock.minute(), 2, 10, QLatin1Char('0'))
                                                          .arg(clock.second(), 2, 10, QLatin1Char('0'))
                                                          .arg(clock.msec(), 3, 10, QLatin1Char('0'));
    // 456 microseconds after 123 ms extend ".123" to ".123456".
    if (time.microsecond() != 0)
        text += QStringLiteral("%1").arg(time.microsecond(), 3, 10, QLatin1Char('0'));
    if (!local)
        text += QLatin1Char('Z');
    return text;
}

} // namespace core
