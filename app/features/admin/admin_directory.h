#pragma once

#include "core/models/listed_user.h"
#include "features/admin/record_text.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace admin {

// One electrician as offered for assignment.
struct ElectricianInfo {
    QString recordId; // never empty
    QString userId;   // the record id when the record names no user account
    QString name;     // "Electrician" when the record gives none

    friend bool operator==(const ElectricianInfo&, const ElectricianInfo&) = default;
};

// Who is who for the devices tab, from the user list and the electrician records.
struct AdminDirectory {
    QHash<QString, QString> userNames; // user or electrician record id -> display name
    QSet<QString> electricianUserIds;
    QList<ElectricianInfo> electricians; // in the order first met, one per record id
};

// Trimmed; empty for no text, an empty one or "null" / "none" in any letter case.
QString normalizeId(const std::optional<QString>& text);

// electriciansAnswer holds "electricians"; entries that are not objects are skipped.
AdminDirectory buildAdminDirectory(const QList<core::ListedUser>& users, const Json& electriciansAnswer);

} // namespace admin
