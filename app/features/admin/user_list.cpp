/*
 * Derives the users tab's display names, the device counts per owner and the count labels.
 */
#include "features/admin/user_list.h"

namespace admin {

QString userDisplayName(const core::ListedUser& user)
{
    if (user.name)
        return *user.name;
    if (user.firstName && user.lastName)
        return (*user.firstName + QLatin1Char(' ') + *user.lastName).trimmed();
    if (user.email)
        return emailLocalPart(*user.email);
    return QStringLiteral("Unknown");
}

QHash<QString, int> deviceCountsByUser(const QList<core::Device>& devices)
{
    QHash<QString, int> counts;
    for (const core::Device& device : devices) {
        if (!device.userId.isEmpty())
            ++counts[device.userId];
    }
    return counts;
}

QString deviceCountText(int count)
{
    return QStringLiteral("%1 device%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace admin
