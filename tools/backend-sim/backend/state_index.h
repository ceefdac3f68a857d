#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/records.h"

namespace backend {

// What the answers look up across records - a device's room, a room's devices, a unit's
// counts - gathered in one pass, so that a listing takes time linear in the state. It points
// into the state: build it after the request's last change and drop it with the request.
// Where ids repeat, the first record counts, as findById finds it.
class StateIndex {
public:
    explicit StateIndex(const State& state);

    const User* user(std::string_view id) const;
    const Room* room(std::string_view id) const;
    // In the state's order.
    const std::vector<const Device*>& devicesInRoom(std::string_view roomId) const;
    size_t roomsInUnit(std::string_view unitId) const;
    size_t devicesInUnit(std::string_view unitId) const;
    size_t devicesOfUser(std::string_view userId) const;
    size_t devicesOfElectrician(std::string_view electricianId) const;

private:
    struct UnitCounts {
        size_t rooms = 0;
        size_t devices = 0;
    };

    std::unordered_map<std::string_view, const User*> users_;
    std::unordered_map<std::string_view, const Room*> rooms_;
    std::unordered_map<std::string_view, std::vector<const Device*>> roomDevices_;
    std::unordered_map<std::string_view, UnitCounts> units_;
    std::unordered_map<std::string_view, size_t> userDevices_;
    std::unordered_map<std::string_view, size_t> electricianDevices_;
};

} // namespace backend
