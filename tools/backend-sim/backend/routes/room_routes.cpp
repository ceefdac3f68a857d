/*
 * Handles the signed-in user's rooms: listing them, optionally only those of one unit, creating a
 * room, moving it to another unit or out of any, and switching every light gang in it. A unit id
 * from the query or the body is checked with ownRecord against the user's units before it is used.
 * Rooms are rendered through a StateIndex built from the whole state. controlLights goes through
 * all devices and switches the light gangs of the connected "orvane" devices in the room, listing
 * offline ones instead of failing.
 */
#include "backend/device_control.h"
#include "backend/device_rules.h"
#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

Reply listRooms(Call& call)
{
    const User& user = call.signedIn();
    const auto unitId = call.query("unit_id").value_or("");
    // The lookup only serves to fail with "Unit not found", rather than to answer an empty list
    // for a unit that is not the user's.
    if (!unitId.empty())
        ownRecord(call.state.units, user, unitId, "Unit not found");
    const StateIndex index(call.state);
    return jsonReply(200,
                     listJson(
                         "rooms", call.state.rooms,
                         [&](const Room& r) { return r.userId == user.id && (unitId.empty() || r.unitId == unitId); },
                         [&](const Room& r) { return roomJson(index, r); }));
}

// A unit id of the body: one of the user's units, or nothing for an empty text or null.
std::optional<std::string> unitFrom(Call& call, const RequestBody& body)
{
    const auto unitId = body.nonEmptyText("unit_id", 100);
    if (!unitId)
        return std::nullopt;
    // The unit id comes from the body, so a unit that is not found answers 400.
    ownRecord(call.state.units, call.signedIn(), *unitId, "Unit not found", 400);
    return unitId;
}

Reply createRoom(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "type", "unit_id", "description"});
    Room room;
    room.name = body.text("name", 100);
    room.type = body.choice(
        "type", {"bedroom", "living_room", "kitchen", "bathroom", "office", "dining_room", "garage", "other"});
    room.unitId = unitFrom(call, body);
    room.description = body.nonEmptyText("description", 500);
    room.id = newId("room");
    room.userId = call.signedIn().id;
    // A new room's created and updated times are the same request time.
    room.createdAt = room.updatedAt = call.now;
    call.state.rooms.push_back(room);
    return jsonReply(201, {{"room", roomJson(StateIndex(call.state), room)}, {"message", "Room created"}});
}

Reply assignRoom(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"unit_id"});
    // The key must be sent; a null or empty value then takes the room out of its unit through
    // unitFrom.
    if (!body.has("unit_id"))
        throw ApiError(400, "\"unit_id\" is required");
    Room& room = ownRecord(call.state.rooms, call.signedIn(), call.pathPart(1), "Room not found");
    room.unitId = unitFrom(call, body);
    room.updatedAt = call.now;
    return jsonReply(200, {{"room", roomJson(StateIndex(call.state), room)}, {"message", "Room updated"}});
}

Reply controlLights(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"action"});
    const auto action = body.choice("action", {"on", "off"});
    const Room& room = ownRecord(call.state.rooms, call.signedIn(), call.pathPart(1), "Room not found");
    int controlled = 0;
    auto offline = nlohmann::json::array();
    for (auto& device : call.state.devices) {
        // A device without a room never matches here, because its empty roomId is unequal to any
        // id.
        if (device.roomId != room.id || device.type != "orvane")
            continue;
        std::vector<size_t> lights;
        for (size_t i = 0; i < device.gangs.size(); ++i) {
            if (isLightGang(device.gangs[i]))
                lights.push_back(i);
        }
        // A device with no light gang is left out, even from the offline list.
        if (lights.empty())
            continue;
        if (!device.isConnected) {
            offline.push_back({{"device_id", device.id}, {"name", device.name}});
            continue;
        }
        for (size_t gang : lights)
            switchGang(call.state, device, gang, action == "on", call.now);
        // Gangs are counted, not devices. Two connected devices with 2 and 1 light gangs give 3,
        // so the answer reads "Turned on 3 lights".
        controlled += int(lights.size());
    }
    const auto word = controlled == 1 ? " light" : " lights";
    return jsonReply(200, {
                              {"message", "Turned " + action + " " + std::to_string(controlled) + word},
                              {"room_id", room.id},
                              {"action", action},
                              {"lights_controlled", controlled},
                              {"errors", nlohmann::json::array()},
                              {"offline_devices", std::move(offline)},
                          });
}

} // namespace

void addRoomRoutes(Routes& routes)
{
    routes.add("GET", "/api/rooms", Access::SignedIn, Effect::Reads, listRooms);
    routes.add("POST", "/api/rooms", Access::SignedIn, Effect::Writes, createRoom);
    routes.add("PUT", "/api/rooms/([^/]+)", Access::SignedIn, Effect::Writes, assignRoom);
    routes.add("POST", "/api/rooms/([^/]+)/lights/control", Access::SignedIn, Effect::Writes, controlLights);
}

} // namespace backend
