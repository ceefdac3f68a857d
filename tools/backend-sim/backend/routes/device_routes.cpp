/*
 * Serves the signed-in user's device endpoints: listing devices, renaming a device or moving it
 * between rooms, deleting it, and switching a whole device, one gang or a fan gang. Each handler
 * that names a device finds it from the first path part through ownRecord with the signed-in user.
 * The switching handlers also demand a switch and a live connection. Every change is answered by
 * deviceReply, which renders the device with deviceJson from the whole state. addDeviceRoutes
 * binds the handlers to patterns whose first capture is the device id and whose second, where
 * present, is the gang.
 */
#include "backend/device_control.h"
#include "backend/device_rules.h"
#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

constexpr const char* deviceNotFound = "Device not found";

Device& pathDevice(Call& call)
{
    // Part 1 is the id captured by "([^/]+)" in the device pattern; a failed lookup answers with
    // deviceNotFound.
    return ownRecord(call.state.devices, call.signedIn(), call.pathPart(1), deviceNotFound);
}

// A device that the request is about to switch: it must have a switch and be online.
Device& switchableDevice(Call& call)
{
    Device& device = pathDevice(call);
    // The switch test comes first, so an offline device without a switch answers 400, not 409.
    if (!hasSwitch(device))
        throw ApiError(400, "This device has no switch");
    if (!device.isConnected)
        throw ApiError(409, "The device is offline");
    return device;
}

size_t pathGang(Call& call, const Device& device, size_t part)
{
    const auto text = call.pathPart(part);
    // The route pattern "(\d+)" leaves only digits here, and the three-digit cap keeps stoul from
    // overflowing. The index is zero-based: on a three-gang device "2" gives 2, while "3" and
    // "0002" both answer 404.
    if (text.size() > 3 || std::stoul(text) >= device.gangs.size())
        throw ApiError(404, "Gang not found");
    return std::stoul(text);
}

Reply deviceReply(Call& call, const Device& device, const std::string& message)
{
    return jsonReply(200, {{"device", deviceJson(call.state, device)}, {"message", message}});
}

// Any value that choice accepts other than "on" counts as off.
bool stateFrom(const RequestBody& body) { return body.choice("state", {"on", "off"}) == "on"; }

Reply listDevices(Call& call)
{
    const User& user = call.signedIn();
    // Only devices whose userId is the signed-in user's are listed; the text is built directly
    // rather than as a JSON value.
    return Reply{200, deviceListText(call.state, [&](const Device& d) { return d.userId == user.id; })};
}

void updateGangs(const RequestBody& body, Device& device)
{
    // The minimum and maximum are both the device's gang count, so the array must list every gang,
    // in order.
    const auto& gangs = body.array("gangs", device.gangs.size(), device.gangs.size());
    // Edits go to a copy, so an entry that fails leaves every gang of the device as it was.
    std::vector<Gang> updated = device.gangs;
    for (size_t i = 0; i < gangs.size(); ++i) {
        const auto label = "Gang " + std::to_string(i + 1);
        if (!gangs[i].is_object())
            throw ApiError(400, label + " must be an object");
        const RequestBody gang(gangs[i]);
        // The other keys of a gang (state, level, endpoints...) belong to the device itself.
        if (gang.given("name"))
            updated[i].name = gang.text("name", 100, true);
        // Because this tests has rather than given, the key is handled whenever it is present, and
        // optionalText may leave connectedTo without a value.
        if (gang.has("connected_to")) {
            updated[i].connectedTo = gang.optionalText("connected_to", 40, false);
            // The test uses the gang as stored before this request. value_or("fan") lets an empty
            // value pass, so a fan endpoint can only be connected to "fan" or to nothing.
            if (isFanEndpoint(device.gangs[i]) && updated[i].connectedTo.value_or("fan") != "fan")
                throw ApiError(400, label + " is a fan endpoint");
        }
    }
    // Reached only when every entry passed, so the gangs change all at once or not at all.
    device.gangs = std::move(updated);
}

Reply updateDevice(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "room_id", "gangs"});
    Device& device = pathDevice(call);
    if (body.has("name"))
        device.name = body.text("name", 100);
    if (body.has("room_id")) {
        // When the key is sent but not given, the device leaves its room. Otherwise the room must
        // be found among the user's rooms, and a missing one answers 400, as its id comes from the
        // body.
        if (body.given("room_id")) {
            const auto roomId = body.text("room_id", 100);
            ownRecord(call.state.rooms, call.signedIn(), roomId, "Room not found", 400);
            device.roomId = roomId;
        } else {
            device.roomId.reset();
        }
    }
    if (body.has("gangs")) {
        // Only "orvane" devices take gang edits.
        if (device.type != "orvane")
            throw ApiError(400, "This device has no gangs");
        updateGangs(body, device);
    }
    device.lastUpdated = call.now;
    return deviceReply(call, device, "Device updated");
}

// A device that the admin has handed to an electrician belongs to the admin's registry:
// the electrician's delete hands it back, unassigned, instead of removing it.
Reply deleteDevice(Call& call)
{
    Device& device = pathDevice(call);
    // The id is copied first because eraseById removes the record that device refers to.
    const std::string id = device.id;
    forgetDevice(call.state, id);
    // An assigned device keeps its record: it loses its user, room and assignment and goes back to
    // "registered".
    if (device.registrationStatus == "assigned") {
        device.userId.clear();
        device.registrationStatus = "registered";
        device.roomId.reset();
        device.assignment.reset();
        device.lastUpdated = call.now;
        return messageReply(200, "Device removed from your list and returned to the registry");
    }
    eraseById(call.state.devices, id);
    return messageReply(200, "Device deleted");
}

Reply toggleDevice(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"state"});
    // The body is checked before the device is looked up, so a bad body answers 400 even for an
    // unknown device.
    const bool on = stateFrom(body);
    Device& device = switchableDevice(call);
    switchDevice(call.state, device, on, call.now);
    return deviceReply(call, device, on ? "Device turned on" : "Device turned off");
}

Reply toggleGang(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"gang_index", "state"});
    const bool on = stateFrom(body);
    Device& device = switchableDevice(call);
    const size_t gang = pathGang(call, device, 2);
    // The range 0 to 999 matches the three-digit limit of pathGang. The body's index must repeat
    // the zero-based gang in the path.
    if (body.integer("gang_index", 0, 999) != static_cast<long long>(gang))
        throw ApiError(400, "\"gang_index\" differs from the gang in the path");
    switchGang(call.state, device, gang, on, call.now);
    return deviceReply(call, device, on ? "Gang turned on" : "Gang turned off");
}

size_t fanGang(Call& call, const Device& device)
{
    const size_t gang = pathGang(call, device, 2);
    // The message numbers gangs from one, so path gang 0 is reported as "Gang 1".
    if (!isFanGang(device.gangs[gang]))
        throw ApiError(400, "Gang " + std::to_string(gang + 1) + " is not a fan");
    return gang;
}

Reply setFanSpeed(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"level"});
    // Fan levels run from 0 to 3; the fan gang is checked after the device is known to be
    // switchable.
    const int level = int(body.integer("level", 0, 3));
    Device& device = switchableDevice(call);
    setFanLevel(call.state, device, fanGang(call, device), level, call.now);
    return deviceReply(call, device, "Fan speed set to " + std::to_string(level));
}

Reply toggleFan(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"state"});
    const bool on = stateFrom(body);
    Device& device = switchableDevice(call);
    switchGang(call.state, device, fanGang(call, device), on, call.now);
    return deviceReply(call, device, on ? "Fan turned on" : "Fan turned off");
}

} // namespace

void addDeviceRoutes(Routes& routes)
{
    // The id captured here is path part 1; the "(\d+)" of the gang and fan routes is path part 2.
    const std::string device = "/api/devices/([^/]+)";
    routes.add("GET", "/api/devices", Access::SignedIn, Effect::Reads, listDevices);
    routes.add("PUT", device, Access::SignedIn, Effect::Writes, updateDevice);
    routes.add("DELETE", device, Access::SignedIn, Effect::Writes, deleteDevice);
    routes.add("POST", device + "/toggle", Access::SignedIn, Effect::Writes, toggleDevice);
    routes.add("POST", device + "/gang/(\\d+)/toggle", Access::SignedIn, Effect::Writes, toggleGang);
    routes.add("POST", device + "/fan/(\\d+)/speed", Access::SignedIn, Effect::Writes, setFanSpeed);
    routes.add("POST", device + "/fan/(\\d+)/toggle", Access::SignedIn, Effect::Writes, toggleFan);
}

} // namespace backend
