/*
 * Indexes a State for the answers in one constructor pass, using hash maps whose string_view keys
 * and pointer values point into the state's own records. Lookups of unknown ids give null, an
 * empty list or zero. The state must therefore stay alive and unchanged while the index is used.
 */
#include "backend/state_index.h"

namespace backend {

namespace {

// Returns a copy of the mapped value, or otherwise when the key is absent.
template <typename Value>
Value valueOr(const std::unordered_map<std::string_view, Value>& map, std::string_view key, const Value& otherwise)
{
    const auto found = map.find(key);
    return found == map.end() ? otherwise : found->second;
}

} // namespace

StateIndex::StateIndex(const State& state)
{
    // emplace leaves an existing key alone, so on a repeated id the first user keeps the slot.
    for (const auto& user : state.users)
        users_.emplace(user.id, &user);
    for (const auto& room : state.rooms)
        rooms_.emplace(room.id, &room);
    for (const auto& device : state.devices) {
        // A device without a room still counts toward its user and electrician, but appears in no
        // room list.
        if (device.roomId)
            roomDevices_[*device.roomId].push_back(&device);
        ++userDevices_[device.userId];
        if (device.assignment)
            ++electricianDevices_[device.assignment->electricianId];
    }
    // A room counts once for each record of it, as its unit's listing always counted it.
    for (const auto& room : state.rooms) {
        if (!room.unitId)
            continue;
        UnitCounts& counts = units_[*room.unitId];
        ++counts.rooms;
        counts.devices += devicesInRoom(room.id).size();
    }
}

const User* StateIndex::user(std::string_view id) const { return valueOr<const User*>(users_, id, nullptr); }

const Room* StateIndex::room(std::string_view id) const { return valueOr<const Room*>(rooms_, id, nullptr); }

const std::vector<const Device*>& StateIndex::devicesInRoom(std::string_view roomId) const
{
    // A function-local static gives every miss a reference that stays valid after the call.
    static const std::vector<const Device*> none;
    const auto found = roomDevices_.find(roomId);
    return found == roomDevices_.end() ? none : found->second;
}

size_t StateIndex::roomsInUnit(std::string_view unitId) const { return valueOr(units_, unitId, UnitCounts{}).rooms; }

size_t StateIndex::devicesInUnit(std::string_view unitId) const
{
    return valueOr(units_, unitId, UnitCounts{}).devices;
}

size_t StateIndex::devicesOfUser(std::string_view userId) const { return valueOr(userDevices_, userId, size_t(0)); }

size_t StateIndex::devicesOfElectrician(std::string_view electricianId) const
{
    return valueOr(electricianDevices_, electricianId, size_t(0));
}

} // namespace backend
