#pragma once

#include "core/models/device.h"
#include "core/models/device_category.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace admin {

// The installation stage of a device from its registration status, or, when the backend
// gives none, from who holds it: nobody, an electrician or an owner. Any other status
// belongs to no stage.
std::optional<core::DeviceCategory> stageOf(const core::Device& device, const QSet<QString>& electricianUserIds);

// The devices of a stage, in their order, pointing into the list: a device carries its
// readings, too much to copy for every tab.
QList<const core::Device*> devicesInStage(const QList<core::Device>& devices, core::DeviceCategory stage,
                                          const QSet<QString>& electricianUserIds);

// Connected devices first; otherwise the backend's order.
void sortConnectedFirst(QList<core::Device>& devices);

// The owner as a card shows it: "No user", the known name, or the id (cut to 12 characters
// and "...").
QString ownerLabel(const QString& userId, const QHash<QString, QString>& userNames);

// The symbol of a device line.
QString deviceIconName(const QString& type);

} // namespace admin
