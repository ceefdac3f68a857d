#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace admin {

// What the assignment sheet was closed with by "Assign device".
struct AssignmentChoice {
    QString electricianId;
    std::optional<QString> notes; // trimmed, none when that leaves nothing
    std::optional<QDate> expectedInstallationDate;

    // The sheet's result for these choices as entered (notes untrimmed).
    static QVariantMap result(const QString& electricianId, const QString& notes, std::optional<QDate> date);
    // None when the sheet was closed any other way.
    static std::optional<AssignmentChoice> fromResult(const QVariant& result);
};

// The date in the locale's medium form: the day, the short month name and the year, in the
// locale's order ("Jun 5, 2026" in the US, "5 Jun 2026" in Britain).
QString mediumDateText(const QDate& date, const QLocale& locale);

} // namespace admin
