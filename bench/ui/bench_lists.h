#pragma once

#include "bench_home.h"

#include <QString>
#include <QStringList>

#include <optional>

// The lists that grow with the user's data, as bench_ui measures them: the requests the
// program's screen makes for each (the floor makes the same ones) and whose account sees it.
namespace bench {

enum class ListKind { devices, rooms, roomDevices, reminders, automations, units, unitSheet, adminDevices, users };

struct ListSpec {
    ListKind kind;
    const char* key;   // the name on the command line
    const char* title; // the name in the table
    bool admin;        // shown to the admin account, not the owner
    QStringList gets;  // the screen's GET requests, in the order it makes them
};

inline const QList<ListSpec>& lists()
{
    static const QList<ListSpec> all = {
        {ListKind::devices, "devices", "devices tab", false, {"/api/devices", "/api/rooms", "/api/units"}},
        {ListKind::rooms, "rooms", "dashboard rooms", false, {"/api/units", "/api/rooms", "/api/devices"}},
        // The dashboard with that many devices in its rooms: the rooms' cards sum them up. (A unit
        // shows only the devices in its rooms, so none is a row of its own.)
        {ListKind::roomDevices,
         "room-devices",
         "dashboard devices",
         false,
         {"/api/units", "/api/rooms", "/api/devices"}},
        {ListKind::reminders,
         "reminders",
         "reminders",
         false,
         {"/api/devices", "/api/rooms", "/api/reminders", "/api/automations"}},
        {ListKind::automations,
         "automations",
         "automations",
         false,
         {"/api/devices", "/api/rooms", "/api/reminders", "/api/automations"}},
        {ListKind::units, "units", "units list", false, {"/api/units"}},
        // The dashboard's unit sheet, opened from its unit chip: its floor is the list of units.
        {ListKind::unitSheet, "unit-sheet", "unit sheet", false, {"/api/units"}},
        {ListKind::adminDevices,
         "admin-devices",
         "admin devices",
         true,
         {"/api/admin/devices", "/api/admin/electricians", "/api/admin/users"}},
        {ListKind::users, "users", "admin users", true, {"/api/admin/users", "/api/admin/devices"}},
    };
    return all;
}

inline std::optional<ListSpec> listNamed(const QString& key)
{
    for (const ListSpec& spec : lists()) {
        if (key == QLatin1String(spec.key))
            return spec;
    }
    return std::nullopt;
}

// The rows a list of that many records shows: the dashboard's devices are in its rooms.
inline int rowsOf(ListKind kind, int records) { return kind == ListKind::roomDevices ? kRoomCount : records; }

} // namespace bench
