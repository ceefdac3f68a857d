/*
 * Builds the AdminDirectory from the user listing and the electricians answer. Users go in first,
 * so their names win for the same id. Each electrician record then adds its user id to the
 * electrician set, fills names that are still missing, and joins the assignable list once per
 * record id. Ids pass through normalizeId, so blank, "null" or "none" ids count as absent. The
 * answer is read only when it is an object with an "electricians" array; otherwise the directory
 * holds user names alone.
 */
#include "features/admin/admin_directory.h"

#include "features/app/debug_print.h"

#include <algorithm>

namespace admin {

namespace {

// "name", else "username", else the e-mail's local part; "" when none is there.
QString accountName(const core::ListedUser& account)
{
    if (account.name)
        return *account.name;
    if (account.email)
        return emailLocalPart(*account.email);
    return {};
}

// Null unless the answer is an object holding key as an array, so a missing or malformed answer
// adds no electricians at all.
const Json* listOf(const Json& answer, const char* key)
{
    if (!answer.is_object())
        return nullptr;
    const auto found = answer.find(key);
    return found != answer.end() && found->is_array() ? &*found : nullptr;
}

void addUsers(const QList<core::ListedUser>& users, AdminDirectory& directory)
{
    for (const core::ListedUser& user : users) {
        const QString name = accountName(user);
        // Users with no id, an empty id or no name are left out, so a later electrician record can
        // still give that id a name.
        if (user.id && !user.id->isEmpty() && !name.isEmpty())
            directory.userNames.insert(*user.id, name);
    }
}

void addElectricians(const Json& electricians, AdminDirectory& directory)
{
    for (const Json& record : electricians) {
        if (!record.is_object())
            continue;
        const QString recordId = normalizeId(memberText(record, {"_id", "id"}));
        QString userId = normalizeId(memberText(record, "user_id"));
        // A record naming no user account is keyed by its own record id, as ElectricianInfo's
        // userId field allows.
        if (userId.isEmpty())
            userId = recordId;
        const QString name = accountName(core::ListedUser::fromJson(record));
        app::debugPrint(QStringLiteral("[AdminDevices] Electrician: docId=%1 userId=%2 name=%3")
                            .arg(recordId, userId, memberText(record, "name").value_or(QStringLiteral("null"))));
        if (!userId.isEmpty()) {
            directory.electricianUserIds.insert(userId);
            // A name from the user list is kept over the record's name, since users were added
            // first.
            if (!name.isEmpty() && !directory.userNames.contains(userId))
                directory.userNames.insert(userId, name);
        }
        // The "Electrician" placeholder is used only for the record-id entries below, never stored
        // under userId.
        const QString displayName = name.isEmpty() ? QStringLiteral("Electrician") : name;
        // Without a record id the electrician still counts by user id but cannot be offered for
        // assignment.
        if (recordId.isEmpty())
            continue;
        if (!directory.userNames.contains(recordId))
            directory.userNames.insert(recordId, displayName);
        // Linear search, so the first record met for a record id is kept; later duplicates still
        // add their user id and names above.
        const bool known = std::any_of(directory.electricians.cbegin(), directory.electricians.cend(),
                                       [&](const ElectricianInfo& info) { return info.recordId == recordId; });
        if (!known)
            directory.electricians.append({recordId, userId, displayName});
    }
}

} // namespace

QString normalizeId(const std::optional<QString>& text)
{
    // For example, "  NULL " gives "" and " 5f2 " gives "5f2".
    const QString trimmed = text.value_or(QString()).trimmed();
    if (trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ||
        trimmed.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return {};
    return trimmed;
}

AdminDirectory buildAdminDirectory(const QList<core::ListedUser>& users, const Json& electriciansAnswer)
{
    AdminDirectory directory;
    app::debugPrint(QStringLiteral("[AdminDevices] Users API returned %1 entries").arg(users.size()));
    // Users are added before electricians so that their names take precedence for the same id.
    addUsers(users, directory);
    if (const Json* electricians = listOf(electriciansAnswer, "electricians")) {
        app::debugPrint(
            QStringLiteral("[AdminDevices] Electricians API returned %1 entries").arg(electricians->size()));
        addElectricians(*electricians, directory);
    }
    return directory;
}

} // namespace admin
