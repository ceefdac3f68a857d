/*
 * Converts an assignment sheet's choices to and from the QVariantMap the sheet closes with, keyed
 * by three fixed strings, and formats dates in a medium form built from the locale's long format.
 * result stores the date as ISO text or an empty string, and fromResult parses it back, so a
 * missing date round-trips to an unset field.
 */
#include "features/admin/assignment_choice.h"

#include <QRegularExpression>

namespace admin {

namespace {

const QString kElectricianKey = QStringLiteral("electricianId");
const QString kNotesKey = QStringLiteral("notes");
const QString kDateKey = QStringLiteral("date");

} // namespace

// With no date the key still exists but holds an empty string, which fromResult parses as an
// invalid date and leaves unset.
QVariantMap AssignmentChoice::result(const QString& electricianId, const QString& notes, std::optional<QDate> date)
{
    return {
        {kElectricianKey, electricianId},
        {kNotesKey, notes},
        {kDateKey, date ? date->toString(Qt::ISODate) : QString()},
    };
}

std::optional<AssignmentChoice> AssignmentChoice::fromResult(const QVariant& result)
{
    const QVariantMap map = result.toMap();
    // Only a map carrying the electrician key counts as a choice; a close value that is not a map
    // converts to an empty map and gives none.
    if (!map.contains(kElectricianKey))
        return std::nullopt;
    AssignmentChoice choice;
    choice.electricianId = map.value(kElectricianKey).toString();
    const QString notes = map.value(kNotesKey).toString().trimmed();
    if (!notes.isEmpty())
        choice.notes = notes;
    const QDate date = QDate::fromString(map.value(kDateKey).toString(), Qt::ISODate);
    if (date.isValid())
        choice.expectedInstallationDate = date;
    return choice;
}

QString mediumDateText(const QDate& date, const QLocale& locale)
{
    // Qt knows a short and a long form only: the medium one is the long one without the
    // weekday and with the short month name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Trimming removes the blanks left when the weekday stood last in the format.
    return locale.toString(date, format.trimmed());
}

} // namespace admin
