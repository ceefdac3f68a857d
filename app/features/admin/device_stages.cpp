/*
 * Places devices into installation stages and formats what a device card shows. stageOf reads the
 * status case-insensitively and, when it is blank, falls back on who holds the device.
 * devicesInStage filters with stageOf and keeps pointers into the given list, so that list must
 * outlive the result and stay unmodified while it is used.
 */
#include "features/admin/device_stages.h"

#include <algorithm>

namespace admin {

namespace {
constexpr qsizetype kShownIdLength = 12;
} // namespace

std::optional<core::DeviceCategory> stageOf(const core::Device& device, const QSet<QString>& electricianUserIds)
{
    const QString status = device.registrationStatus.toLower();
    const QString& userId = device.userId;
    if (status == QLatin1String("registered"))
        return core::DeviceCategory::registered;
    if (status == QLatin1String("assigned"))
        return core::DeviceCategory::assigned;
    if (status == QLatin1String("installed"))
        return core::DeviceCategory::installed;
    // An unknown status such as "retired" belongs to no stage, so devicesInStage leaves it out of
    // every stage.
    if (!status.isEmpty())
        return std::nullopt;
    if (userId.isEmpty())
        return core::DeviceCategory::registered;
    // A holder in the electrician set means assigned; any other holder means installed.
    return electricianUserIds.contains(userId) ? core::DeviceCategory::assigned : core::DeviceCategory::installed;
}

QList<const core::Device*> devicesInStage(const QList<core::Device>& devices, core::DeviceCategory stage,
                                          const QSet<QString>& electricianUserIds)
{
    QList<const core::Device*> inStage;
    for (const core::Device& device : devices) {
        if (stageOf(device, electricianUserIds) == stage)
            inStage.append(&device);
    }
    return inStage;
}

void sortConnectedFirst(QList<core::Device>& devices)
{
    // The comparator orders only connected before unconnected; the stable sort keeps the backend's
    // order within each group.
    std::stable_sort(devices.begin(), devices.end(),
                     [](const core::Device& a, const core::Device& b) { return a.isConnected && !b.isConnected; });
}

QString ownerLabel(const QString& userId, const QHash<QString, QString>& userNames)
{
    if (userId.isEmpty())
        return QStringLiteral("No user");
    const QString name = userNames.value(userId);
    if (!name.isEmpty())
        return name;
    // A 20-character id shows its first 12 characters and "..."; an id of 12 or fewer shows whole.
    return userId.size() <= kShownIdLength ? userId : userId.left(kShownIdLength) + QStringLiteral("...");
}

QString deviceIconName(const QString& type)
{
    // Compared case-insensitively; any other line gets "air".
    const QString line = type.toLower();
    if (line == QLatin1String("orvane"))
        return QStringLiteral("toggle_on");
    if (line == QLatin1String("nimbrel"))
        return QStringLiteral("thermostat");
    return QStringLiteral("air");
}

} // namespace admin
