#pragma once

#include "core/models/device.h"
#include "core/models/room.h"
#include "features/reminders/filter_sort_sheet.h"

#include <QList>

namespace reminders {

// Group keys of the two sheets.
namespace sheetkeys {
inline constexpr const char* kStatus = "status";
inline constexpr const char* kAction = "action";
inline constexpr const char* kDevice = "device";
inline constexpr const char* kTriggerType = "triggerType";
inline constexpr const char* kActionType = "actionType";
inline constexpr const char* kRoom = "room";
} // namespace sheetkeys

// The Reminders sub-tab's sheet; a "Device" group only when there are devices.
SheetLayout reminderSheetLayout(const QList<core::Device>& devices);
// The Automations sub-tab's sheet; a "Room" group only when there are rooms.
SheetLayout automationSheetLayout(const QList<core::Room>& rooms);

} // namespace reminders
