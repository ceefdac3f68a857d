#include "features/admin/user_list.h"

#include "core/utils/json_reader.h"

namespace admin {

QString userDisplayName(const Json& user)
{
    if (std::optional<QString> name = memberText(user, {"name", "username"}))
        return *name;
    const std::optional<QString> firstName = memberText(user, "firstName");
    const std::optional<QString> lastName = memberText(user, "lastName");
    if (firstName && lastName)
        return (*firstName + QLatin1Char(' ') + *lastName).trimmed();
    if (std::optional<QString> email = memberText(user, "email"))
        return emailLocalPart(*email);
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

QList<Json> usersOf(const Json& answer)
{
    return core::json::optionalObjectList(answer, "users").value_or(QList<Json>());
}

} // namespace admin
