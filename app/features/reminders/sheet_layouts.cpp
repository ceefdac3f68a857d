/*
 * Builds the layouts of the two filter and sort sheets. Each has a fixed list of sort options and
 * chip groups, and the reminder sheet also gets a device group, the automation sheet a room group,
 * but only when there is data to fill it. Each option and chip carries a label, the value stored
 * in the filter or sort, and an icon name. The values are what the screen state keeps and
 * compares, so they must match the keys the filtering and sorting code expects.
 */
#include "features/reminders/sheet_layouts.h"

namespace reminders {

namespace {

// The sheet keys are Latin-1 C strings; this turns one into the QString used as a group key.
QString key(const char* name) { return QString::fromLatin1(name); }

QList<SheetOption> reminderSortOptions()
{
    // The values here are the sort keys; executeAt is also the reminder default.
    return {
        {QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("sort_by_alpha")},
        {QStringLiteral("Scheduled Time"), QStringLiteral("executeAt"), QStringLiteral("schedule")},
        {QStringLiteral("Date Created"), QStringLiteral("createdAt"), QStringLiteral("calendar_today")},
        {QStringLiteral("Status"), QStringLiteral("status"), QStringLiteral("info")},
    };
}

QList<SheetOption> automationSortOptions()
{
    // Automations use created where reminders use createdAt, so the two lists are not
    // interchangeable.
    return {
        {QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("sort_by_alpha")},
        {QStringLiteral("Date Created"), QStringLiteral("created"), QStringLiteral("calendar_today")},
        {QStringLiteral("Last Triggered"), QStringLiteral("lastTriggered"), QStringLiteral("history")},
        {QStringLiteral("Trigger Count"), QStringLiteral("triggerCount"), QStringLiteral("trending_up")},
    };
}

ChipGroup reminderStatusGroup()
{
    // Reminder groups pass an empty value as the last field, where the automation groups pass All.
    return {key(sheetkeys::kStatus),
            QStringLiteral("Status"),
            {
                {QStringLiteral("Scheduled"), QStringLiteral("scheduled"), QStringLiteral("schedule")},
                {QStringLiteral("Executed"), QStringLiteral("executed"), QStringLiteral("check_circle")},
                {QStringLiteral("Cancelled"), QStringLiteral("cancelled"), QStringLiteral("cancel")},
                {QStringLiteral("Failed"), QStringLiteral("failed"), QStringLiteral("error")},
            },
            {}};
}

ChipGroup reminderActionGroup()
{
    // Reminder actions are on and off, while automation actions use turn_on and turn_off.
    return {key(sheetkeys::kAction),
            QStringLiteral("Action"),
            {
                {QStringLiteral("Turn On"), QStringLiteral("on"), QStringLiteral("power_settings_new")},
                {QStringLiteral("Turn Off"), QStringLiteral("off"), QStringLiteral("power_off")},
            },
            {}};
}

ChipGroup automationStatusGroup()
{
    return {key(sheetkeys::kStatus),
            QStringLiteral("Status"),
            {
                {QStringLiteral("Active"), QStringLiteral("active"), QStringLiteral("play_arrow")},
                {QStringLiteral("Paused"), QStringLiteral("paused"), QStringLiteral("pause")},
                {QStringLiteral("Disabled"), QStringLiteral("disabled"), QStringLiteral("stop")},
            },
            QStringLiteral("All")};
}

ChipGroup automationTriggerGroup()
{
    return {key(sheetkeys::kTriggerType),
            QStringLiteral("Trigger Type"),
            {
                {QStringLiteral("Temperature"), QStringLiteral("temperature"), QStringLiteral("thermostat")},
                {QStringLiteral("Humidity"), QStringLiteral("humidity"), QStringLiteral("water_drop")},
                {QStringLiteral("Time"), QStringLiteral("time"), QStringLiteral("schedule")},
                {QStringLiteral("Motion"), QStringLiteral("motion"), QStringLiteral("directions_run")},
            },
            QStringLiteral("All")};
}

ChipGroup automationActionGroup()
{
    return {key(sheetkeys::kActionType),
            QStringLiteral("Action Type"),
            {
                {QStringLiteral("Turn On"), QStringLiteral("turn_on"), QStringLiteral("power_settings_new")},
                {QStringLiteral("Turn Off"), QStringLiteral("turn_off"), QStringLiteral("power_off")},
                {QStringLiteral("Set Temperature"), QStringLiteral("set_temperature"), QStringLiteral("thermostat")},
            },
            QStringLiteral("All")};
}

} // namespace

SheetLayout reminderSheetLayout(const QList<core::Device>& devices)
{
    SheetLayout layout;
    layout.sortOptions = reminderSortOptions();
    layout.groups = {reminderStatusGroup(), reminderActionGroup()};
    // Set only for the reminder sheet.
    layout.selectedIconOnPrimary = true;
    // With no devices there is no device group at all; otherwise it comes last, with one chip per
    // device in list order, keyed by its id.
    if (!devices.isEmpty()) {
        ChipGroup group{key(sheetkeys::kDevice), QStringLiteral("Device"), {}, QStringLiteral("All Devices")};
        for (const core::Device& device : devices)
            group.chips.append({device.name, device.id, QStringLiteral("devices")});
        layout.groups.append(group);
    }
    return layout;
}

SheetLayout automationSheetLayout(const QList<core::Room>& rooms)
{
    SheetLayout layout;
    layout.sortOptions = automationSortOptions();
    layout.groups = {automationStatusGroup(), automationTriggerGroup(), automationActionGroup()};
    // The same rule for rooms: no rooms means no room group, and otherwise one chip per room keyed
    // by its id.
    if (!rooms.isEmpty()) {
        ChipGroup group{key(sheetkeys::kRoom), QStringLiteral("Room"), {}, QStringLiteral("All Rooms")};
        for (const core::Room& room : rooms)
            group.chips.append({room.name, room.id, QStringLiteral("meeting_room")});
        layout.groups.append(group);
    }
    return layout;
}

} // namespace reminders
