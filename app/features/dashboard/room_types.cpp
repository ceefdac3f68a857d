/*
 * Holds the fixed, ordered list of room types and turns it into value and label pairs for a
 * picker. Each label is its type with spaces for underscores, upper-cased.
 */
#include "features/dashboard/room_types.h"

#include <QVariantMap>

namespace dashboard {

const QStringList& roomTypes()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QStringList types{
        QStringLiteral("bedroom"), QStringLiteral("living_room"), QStringLiteral("kitchen"), QStringLiteral("bathroom"),
        QStringLiteral("office"),  QStringLiteral("dining_room"), QStringLiteral("garage"),  QStringLiteral("other"),
    };
    return types;
}

QVariantList roomTypeChoices()
{
    QVariantList choices;
    for (const QString& type : roomTypes()) {
        // A copy, because replace changes the string in place and the value must keep its
        // underscore: "living_room" stays the value, "LIVING ROOM" the label.
        QString label = type;
        choices.append(
            QVariantMap{{QStringLiteral("value"), type},
                        {QStringLiteral("label"), label.replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper()}});
    }
    return choices;
}

} // namespace dashboard
