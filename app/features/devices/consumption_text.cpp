/*
 * Turns consumption records, which are JSON values, into short display texts: gang labels, hour
 * and minute figures, and start times as India clock times. Each field read tolerates a non-object
 * record, a missing field or a field of the wrong type, and falls back to 0 or to empty text.
 */
#include "features/devices/consumption_text.h"

#include "core/utils/iso8601.h"

#include <QLocale>
#include <QRegularExpression>

namespace devices {

namespace {

// 5 hours 30 minutes: 5 × 3600 + 30 × 60 = 19800.
constexpr int kIndiaOffsetSeconds = 19800;

bool hasOwnZone(const QString& text)
{
    // A date's two dashes split it into three parts; a trailing negative offset such as "-04:00"
    // adds a fourth, which is what marks the text as zoned.
    return text.endsWith(QLatin1Char('Z')) || text.contains(QLatin1Char('+')) ||
           (text.contains(QLatin1Char('-')) && text.split(QLatin1Char('-')).size() > 3);
}

// A text without a zone is UTC: its fraction, or nothing, gives way to "Z".
QString asUtcText(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text + QLatin1Char('Z');
    // Matches a dot followed by digits only at the very end, e.g. "12:30:00.123" becomes
    // "12:30:00Z".
    static const QRegularExpression fractionAtEnd(QStringLiteral("\\.\\d+$"));
    const QRegularExpressionMatch match = fractionAtEnd.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), QStringLiteral("Z"));
    return text;
}

} // namespace

QString consumptionGangLabel(const ConsumptionRecord& record)
{
    const auto name = record.is_object() ? record.find("gang_name") : record.end();
    if (name != record.end() && name->is_string())
        return QString::fromStdString(name->get<std::string>());
    const auto index = record.is_object() ? record.find("gang_index") : record.end();
    // Gang indexes count from 0, so index 2 gives "Gang 3".
    const qint64 gangIndex = index != record.end() && index->is_number_integer() ? index->get<qint64>() : 0;
    return QStringLiteral("Gang %1").arg(gangIndex + 1);
}

double numberOr0(const ConsumptionRecord& record, const char* key)
{
    const auto value = record.is_object() ? record.find(key) : record.end();
    return value != record.end() && value->is_number() ? value->get<double>() : 0.0;
}

QString textOrEmpty(const ConsumptionRecord& record, const char* key)
{
    const auto value = record.is_object() ? record.find(key) : record.end();
    return value != record.end() && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

QString gangHoursText(const ConsumptionRecord& record, const char* hoursKey)
{
    // E.g. a record named "Gang 1" with 1.254 hours reads "Gang 1: 1.25h".
    return consumptionGangLabel(record) + QStringLiteral(": ") + QString::number(numberOr0(record, hoursKey), 'f', 2) +
           QLatin1Char('h');
}

QString minutesText(double minutes) { return QString::number(minutes, 'f', 1); }

QString formatToIST(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QString readable = hasOwnZone(text) ? text : asUtcText(text);
    const std::optional<QDateTime> time = core::tryParseIso8601(readable.toStdString());
    if (!time)
        return text;
    // Only the clock time is read after shifting, e.g. 12:30 UTC plus 19800 seconds gives 18:00,
    // shown as "6:00 PM" in the fixed US English locale.
    const QDateTime india = time->toUTC().addSecs(kIndiaOffsetSeconds);
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(india.time(), QStringLiteral("h:mm AP"));
}

} // namespace devices
