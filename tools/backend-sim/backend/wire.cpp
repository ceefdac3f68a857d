/*
 * Turns the server's records into the JSON answers the app reads. Devices, reminders and
 * automations are written key by key into a JsonText stream. When a json tree is needed instead,
 * treeOf parses that text back, so both forms carry the same keys and values. Rooms, units,
 * accounts, profiles and electricians are built directly as nlohmann::json objects. Counts, device
 * ids and room lookups come from the State or StateIndex the caller passes in. Times go through
 * isoUtc, except reminder times, which go through isoUtcWithoutZone.
 */
#include "backend/wire.h"

#include "backend/api.h"
#include "backend/device_rules.h"

namespace backend {

using nlohmann::json;

namespace {

// An absent text still yields its key, with a null value, rather than dropping the key.
json optionalText(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// Same rule for times: a present time becomes zoned ISO text such as "2024-05-01T08:00:00.000Z",
// and an absent one becomes null.
json optionalTime(const std::optional<TimePoint>& time) { return time ? json(isoUtc(*time)) : json(nullptr); }

// A time in the given form, null when there is none.
void writeOptionalTime(JsonText& out, const std::optional<TimePoint>& time, std::string (*form)(TimePoint))
{
    // The form pointer lets reminders pass isoUtcWithoutZone while devices and automations pass
    // isoUtc.
    if (time)
        out.string(form(*time));
    else
        out.null();
}

// The tree of a record written into text, for the answers that carry one.
template <typename Record, typename Write>
json treeOf(const Record& record, Write write)
{
    // Writing first and then parsing keeps the tree identical to the streamed answer. json::parse
    // throws if the written text is not well-formed JSON.
    JsonText out;
    write(out, record);
    return json::parse(out.text());
}

// Keys in sorted order, as a json object keeps them.
void writeGang(JsonText& out, const Gang& gang)
{
    out.beginObject();
    // connected_to is left out entirely when absent, while the other keys are always written.
    if (gang.connectedTo)
        out.key("connected_to").string(*gang.connectedTo);
    out.key("datapoint_id").optionalNumber(gang.datapointId);
    out.key("endpoints").strings(gang.endpoints);
    // Only gangs that isFanGang accepts carry a level key.
    if (isFanGang(gang))
        out.key("level").number(gang.level);
    out.key("name").string(gang.name);
    out.key("state").string(gang.on ? "on" : "off");
    out.key("supported_types").strings(gang.supportedTypes);
    out.endObject();
}

// The status shape depends on the device type. "orvane" devices carry gangs, "nimbrel" devices
// carry sensor_data, and any other type carries battery_level and power. is_connected is written
// for every type. Keys are still emitted in sorted order.
void writeDeviceStatus(JsonText& out, const Device& device)
{
    out.beginObject();
    // For example, type "orvane" gives {gangs, is_connected}, and type "plug" gives
    // {battery_level, is_connected, power}.
    const bool withGangs = device.type == "orvane";
    const bool withSensors = device.type == "nimbrel";
    if (!withGangs && !withSensors)
        out.key("battery_level").number(device.batteryLevel);
    if (withGangs) {
        out.key("gangs").beginArray();
        for (const auto& gang : device.gangs)
            writeGang(out, gang);
        out.endArray();
    }
    out.key("is_connected").boolean(device.isConnected);
    if (!withGangs && !withSensors)
        out.key("power").string(device.powerOn ? "on" : "off");
    if (withSensors)
        out.key("sensor_data").json(device.sensorData);
    out.endObject();
}

} // namespace

// Keys are written in sorted order. The three assignment fields and expected_installation_date
// appear only when the device has an assignment. The room comes from the caller, so this writer
// does no lookup: deviceJson resolves it through state.rooms, and deviceListText through
// StateIndex.
void writeDevice(JsonText& out, const Device& device, const Room* room)
{
    // A plain pointer to the optional's contents lets both assignment blocks test and read the
    // same thing.
    const auto* assignment = device.assignment ? &*device.assignment : nullptr;
    out.beginObject();
    if (assignment) {
        out.key("assigned_at").string(isoUtc(assignment->assignedAt));
        out.key("assigned_electrician_id").string(assignment->electricianId);
        out.key("assignment_notes").optionalString(assignment->notes);
    }
    // battery_level is written at the top level for every type, besides any copy inside status.
    out.key("battery_level").number(device.batteryLevel);
    out.key("created_at").string(isoUtc(device.createdAt));
    if (assignment) {
        out.key("expected_installation_date");
        writeOptionalTime(out, assignment->expectedInstallationDate, isoUtc);
    }
    out.key("id").string(device.id);
    out.key("is_connected").boolean(device.isConnected);
    out.key("last_updated").string(isoUtc(device.lastUpdated));
    out.key("model").string(device.model);
    out.key("name").string(device.name);
    out.key("registration_status").string(device.registrationStatus);
    out.key("room_id").optionalString(device.roomId);
    // room_name follows the room argument, not roomId. A device whose roomId is set but whose room
    // was not found gets a room_id and a null room_name.
    out.key("room_name");
    if (room)
        out.string(room->name);
    else
        out.null();
    // sensor_data is also written at the top level for every type, not only for "nimbrel".
    out.key("sensor_data").json(device.sensorData);
    out.key("serial_number").string(device.serialNumber);
    out.key("status");
    writeDeviceStatus(out, device);
    out.key("switch_type").string(device.switchType);
    out.key("type").string(device.type);
    out.key("user_id").string(device.userId);
    // work repeats powerOn, the same flag that status.power reports for plain devices.
    out.key("work").boolean(device.powerOn);
    out.endObject();
}

// The lambda captures state to resolve the room. A device without a roomId gets nullptr without
// any search.
json deviceJson(const State& state, const Device& device)
{
    return treeOf(device, [&state](JsonText& out, const Device& written) {
        writeDevice(out, written, written.roomId ? findById<const Room>(state.rooms, *written.roomId) : nullptr);
    });
}

// device_ids follows the order in which index.devicesInRoom returns them. The object's keys end up
// sorted by nlohmann::json, whatever order they are listed in here.
json roomJson(const StateIndex& index, const Room& room)
{
    auto deviceIds = json::array();
    for (const Device* device : index.devicesInRoom(room.id))
        deviceIds.push_back(device->id);
    return {
        {"id", room.id},
        {"name", room.name},
        {"type", room.type},
        {"user_id", room.userId},
        {"unit_id", optionalText(room.unitId)},
        {"description", optionalText(room.description)},
        {"created_at", isoUtc(room.createdAt)},
        {"updated_at", isoUtc(room.updatedAt)},
        {"device_ids", std::move(deviceIds)},
    };
}

// room_count and device_count are taken from the index at call time, so they reflect the current
// state.
json unitJson(const StateIndex& index, const Unit& unit)
{
    return {
        {"id", unit.id},
        {"user_id", unit.userId},
        {"name", unit.name},
        {"type", unit.type},
        {"address", optionalText(unit.address)},
        {"description", optionalText(unit.description)},
        {"is_default", unit.isDefault},
        {"created_at", isoUtc(unit.createdAt)},
        {"updated_at", isoUtc(unit.updatedAt)},
        {"room_count", index.roomsInUnit(unit.id)},
        {"device_count", index.devicesInUnit(unit.id)},
    };
}

// last_login_at stays null until a login time has been recorded on the user.
json accountJson(const User& user)
{
    return {
        {"id", user.id},
        {"name", user.name},
        {"username", user.username},
        {"email", user.email},
        {"mobile", user.mobile},
        {"role", user.role},
        {"created_at", isoUtc(user.createdAt)},
        {"last_login_at", optionalTime(user.lastLoginAt)},
    };
}

// The profile starts from the account answer, and update then adds the camel-case keys. Snake-case
// and camel-case copies of the times therefore sit side by side.
json profileJson(const User& user)
{
    json profile = accountJson(user);
    // phoneNumber is null for an empty mobile, while mobile itself keeps the empty string.
    // isVerified is always true and preferences always null.
    profile.update({
        {"phoneNumber", user.mobile.empty() ? json(nullptr) : json(user.mobile)},
        {"gender", user.gender},
        {"country_code", user.countryCode},
        {"isAdmin", user.role == Role::admin},
        {"isVerified", true},
        {"createdAt", isoUtc(user.createdAt)},
        {"updatedAt", isoUtc(user.updatedAt)},
        {"lastLoginAt", optionalTime(user.lastLoginAt)},
        {"preferences", nullptr},
        {"smart_home_platforms", user.smartHomePlatforms},
    });
    return profile;
}

// Every reminder time is written without a zone, in sorted key order.
void writeReminder(JsonText& out, const Reminder& reminder)
{
    out.beginObject();
    out.key("action").string(reminder.action);
    out.key("created_at").string(isoUtcWithoutZone(reminder.createdAt));
    out.key("delay_duration_minutes").optionalNumber(reminder.delayMinutes);
    out.key("device_id").string(reminder.deviceId);
    out.key("executed_at");
    writeOptionalTime(out, reminder.executedAt, isoUtcWithoutZone);
    out.key("gang_index");
    // For example, gangIndex {0, 2} is written as [0,2], and an empty gangIndex as null rather
    // than [].
    if (reminder.gangIndex.empty()) {
        out.null();
    } else {
        out.beginArray();
        for (const int gang : reminder.gangIndex)
            out.number(gang);
        out.endArray();
    }
    out.key("id").string(reminder.id);
    out.key("is_multi_action").boolean(reminder.isMultiAction);
    out.key("message").optionalString(reminder.message);
    out.key("name").string(reminder.name);
    out.key("scheduled_time").string(isoUtcWithoutZone(reminder.scheduledTime));
    out.key("status").string(reminder.status);
    out.key("updated_at");
    writeOptionalTime(out, reminder.updatedAt, isoUtcWithoutZone);
    out.endObject();
}

json reminderJson(const Reminder& reminder) { return treeOf(reminder, writeReminder); }

void writeAutomation(JsonText& out, const Automation& automation)
{
    out.beginObject();
    out.key("action").string(automation.action);
    // action_params is always an empty object.
    out.key("action_params").beginObject();
    out.endObject();
    out.key("condition").string(automation.condition);
    out.key("created_at").string(isoUtc(automation.createdAt));
    out.key("enabled").boolean(automation.enabled);
    out.key("id").string(automation.id);
    out.key("last_triggered");
    writeOptionalTime(out, automation.lastTriggered, isoUtc);
    out.key("name").string(automation.name);
    // An absent room_id is written as "" rather than null, unlike the optional fields elsewhere.
    out.key("room_id").string(automation.roomId.value_or(""));
    out.key("sensor_type").string(automation.sensorType);
    out.key("source_device_id").string(automation.sourceDeviceId);
    out.key("targets").beginArray();
    // Each target id is wrapped in its own object. For example, ids {"a","b"} give
    // [{"target_device_id":"a"},{"target_device_id":"b"}].
    for (const auto& id : automation.targetDeviceIds) {
        out.beginObject();
        out.key("target_device_id").string(id);
        out.endObject();
    }
    out.endArray();
    out.key("threshold");
    // The threshold is copied as raw JSON when set.
    if (automation.threshold)
        out.json(*automation.threshold);
    else
        out.null();
    out.key("trigger_count").number(automation.triggerCount);
    out.key("updated_at").string(isoUtc(automation.updatedAt));
    out.endObject();
}

json automationJson(const Automation& automation) { return treeOf(automation, writeAutomation); }

// When the index has no user for electrician.userId, name, username, email and mobile all become
// null. The electrician is still listed.
json electricianJson(const StateIndex& index, const Electrician& electrician)
{
    const User* user = index.user(electrician.userId);
    return {
        {"id", electrician.id},
        {"user_id", electrician.userId},
        {"name", user ? json(user->name) : json(nullptr)},
        {"username", user ? json(user->username) : json(nullptr)},
        {"email", user ? json(user->email) : json(nullptr)},
        {"mobile", user ? json(user->mobile) : json(nullptr)},
        {"assigned_devices", index.devicesOfElectrician(electrician.id)},
        {"created_at", isoUtc(electrician.createdAt)},
    };
}

} // namespace backend
