#include "features/admin/admin_directory.h"

#include "features/app/debug_print.h"

#include <algorithm>

namespace admin {

namespace {

// "name", else "username", else the e-mail's local part; "" when none is there.
QString accountName(const Json& record)
{
    if (std::optional<QString> name = memberText(record, {"name", "username"}))
        return *name;
    if (std::optional<QString> email = memberText(record, "email"))
        return emailLocalPart(*email);
    return {};
}

const Json* listOf(const Json& answer, const char* key)
{
    if (!answer.is_object())
        return nullptr;
    const auto found = answer.find(key);
    return found != answer.end() && found->is_array() ? &*found : nullptr;
}

void addUsers(const Json& users, AdminDirectory& directory)
{
    for (const Json& user : users) {
        if (!user.is_object())
            continue;
        const QString id = recordIdOf(user);
        const QString name = accountName(user);
        if (!id.isEmpty() && !name.isEmpty())
            directory.userNames.insert(id, name);
    }
}

void addElectricians(const Json& electricians, AdminDirectory& directory)
{
    for (const Json& record : electricians) {
        if (!record.is_object())
            continue;
        const QString recordId = normalizeId(memberText(record, {"_id", "id"}));
        QString userId = normalizeId(memberText(record, "user_id"));
        if (userId.isEmpty())
            userId = recordId;
        const QString name = accountName(record);
        app::debugPrint(QStringLiteral("[AdminDevices] Electrician: docId=%1 userId=%2 name=%3")
                            .arg(recordId, userId, memberText(record, "name").value_or(QStringLiteral("null"))));
        if (!userId.isEmpty()) {
            directory.electricianUserIds.insert(userId);
            if (!name.isEmpty() && !directory.userNames.contains(userId))
                directory.userNames.insert(userId, name);
        }
        const QString displayName = name.isEmpty() ? QStringLiteral("Electrician") : name;
        if (recordId.isEmpty())
            continue;
        if (!directory.userNames.contains(recordId))
            directory.userNames.insert(recordId, displayName);
        const bool known = std::any_of(directory.electricians.cbegin(), directory.electricians.cend(),
                                       [&](const ElectricianInfo& info) { return info.recordId == recordId; });
        if (!known)
            directory.electricians.append({recordId, userId, displayName});
    }
}

} // namespace

QString normalizeId(const std::optional<QString>& text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return {};
    return trimmed;
}

AdminDirectory buildAdminDirectory(const Json& usersAnswer, const Json& electriciansAnswer)
{
    AdminDirectory directory;
    if (const Json* users = listOf(usersAnswer, "users")) {
        app::debugPrint(QStringLiteral("[AdminDevices] Users API returned %1 entries").arg(users->size()));
        addUsers(*users, directory);
    }
    if (const Json* electricians = listOf(electriciansAnswer, "electricians")) {
        app::debugPrint(
            QStringLiteral("[AdminDevices] Electricians API returned %1 entries").arg(electricians->size()));
        addElectricians(*electricians, directory);
    }
    return directory;
}

} // namespace admin
