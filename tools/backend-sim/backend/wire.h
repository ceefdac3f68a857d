#pragma once

#include <nlohmann/json.hpp>

#include "backend/json_text.h"
#include "backend/records.h"
#include "backend/state_index.h"

namespace backend {

// The JSON shapes of the answers. Keys are snake case, except in the profile, whose record
// the app reads with camel-case keys.
nlohmann::json deviceJson(const State& state, const Device& device);
// The same device written into text, with its room (none when it is in none).
void writeDevice(JsonText& out, const Device& device, const Room* room);
nlohmann::json roomJson(const StateIndex& index, const Room& room);
nlohmann::json unitJson(const StateIndex& index, const Unit& unit);
nlohmann::json profileJson(const User& user);
nlohmann::json accountJson(const User& user);
void writeReminder(JsonText& out, const Reminder& reminder);
nlohmann::json reminderJson(const Reminder& reminder);
void writeAutomation(JsonText& out, const Automation& automation);
nlohmann::json automationJson(const Automation& automation);
nlohmann::json electricianJson(const StateIndex& index, const Electrician& electrician);

// {"<key>": [...], "total": n} over the records that `keep` lets through.
template <typename Items, typename Keep, typename Write>
nlohmann::json listJson(const char* key, const Items& items, Keep keep, Write write)
{
    auto list = nlohmann::json::array();
    for (const auto& item : items) {
        if (keep(item))
            list.push_back(write(item));
    }
    const auto total = list.size();
    return {{key, std::move(list)}, {"total", total}};
}

// {"<key>": [...], "total": n} over the records that `keep` lets through, written straight
// into the answer's text by write(out, record): for the answers that grow with the user's data.
template <typename Items, typename Keep, typename Write>
std::string listText(const char* key, const Items& items, Keep keep, Write write)
{
    JsonText out;
    out.beginObject();
    out.key(key).beginArray();
    std::int64_t total = 0;
    for (const auto& item : items) {
        if (keep(item)) {
            write(out, item);
            ++total;
        }
    }
    out.endArray();
    out.key("total").number(total);
    out.endObject();
    return out.take();
}

// {"devices": [...], "total": n} over the devices that `keep` lets through.
template <typename Keep>
std::string deviceListText(const State& state, Keep keep)
{
    const StateIndex index(state);
    return listText("devices", state.devices, keep, [&index](JsonText& out, const Device& device) {
        writeDevice(out, device, device.roomId ? index.room(*device.roomId) : nullptr);
    });
}

} // namespace backend
