#pragma once

#include "core/models/device.h"
#include "core/models/listed_user.h"
#include "features/admin/record_text.h"

#include <QHash>
#include <QList>
#include <QString>

namespace admin {

// How the users tab names a user: "name", else "username", else "<firstName> <lastName>"
// when both are there, else the e-mail's local part, else "Unknown".
QString userDisplayName(const core::ListedUser& user);

// The number of devices per owner's user id; devices without an owner are not counted.
QHash<QString, int> deviceCountsByUser(const QList<core::Device>& devices);

// "1 device", "0 devices", "3 devices".
QString deviceCountText(int count);

} // namespace admin
