/*
 * Admin-only routes that list every device, every user with a device count, and every electrician.
 * Two further routes soft-register a device by identifier and assign a batch of devices to an
 * electrician. Soft registration creates a device with no account in status "registered".
 * Assignment moves each listed device to the electrician's user account in status "assigned", all
 * with the same Assignment record.
 */
#include <algorithm>

#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

// Limits one assignment request to 100 devices, through the array bounds in devicesToAssign.
constexpr size_t mostDevicesPerAssignment = 100;

Reply allDevices(Call& call)
{
    // The predicate accepts every device, so admins also see devices that no account holds.
    return Reply{200, deviceListText(call.state, [](const Device&) { return true; })};
}

// Device identifiers end up in paths, so only plain characters are taken.
std::string deviceIdFrom(const RequestBody& body)
{
    const auto id = body.text("device_id", 64);
    // The identifier is trimmed first, so leading spaces are dropped rather than refused.
    // "AB-12:3" passes, while "a/b" and "a b" do not.
    const bool plain = std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == ':' || c == '.';
    });
    if (!plain)
        throw ApiError(400, "\"device_id\" may hold only letters, digits and - _ : .");
    return id;
}

std::string lineName(const std::string& type)
{
    if (type == "orvane")
        return "Orvane";
    if (type == "nimbrel")
        return "Nimbrel";
    // Every other type gives "Quilvo". Callers pass only values already checked by choice().
    return "Quilvo";
}

Reply softRegister(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"device_id", "device_type", "switch_type"});
    Device device;
    device.id = deviceIdFrom(body);
    device.type = body.choice("device_type", {"orvane", "nimbrel", "quilvo"});
    device.switchType = body.text("switch_type", 100);
    // The duplicate check runs after every field has been checked, so a malformed request gets a
    // 400 even when its identifier is taken.
    if (findById<Device>(call.state.devices, device.id))
        throw ApiError(409, "Device already registered");
    // A switch_type of "Unknown Device" gives a name built from the line and the identifier, such
    // as "Nimbrel dev-7". Any other switch type becomes the name itself.
    device.name = device.switchType == "Unknown Device" ? lineName(device.type) + " " + device.id : device.switchType;
    device.model = lineName(device.type);
    device.serialNumber = device.id;
    device.registrationStatus = "registered";
    device.createdAt = device.lastUpdated = call.now;
    call.state.devices.push_back(device);
    return jsonReply(201, {{"device", deviceJson(call.state, device)}, {"message", "Device registered"}});
}

Reply allUsers(Call& call)
{
    // One index serves every entry of the list for its device count.
    const StateIndex index(call.state);
    return jsonReply(200, listJson(
                              "users", call.state.users, [](const User&) { return true; },
                              [&](const User& user) {
                                  auto entry = accountJson(user);
                                  entry["device_count"] = index.devicesOfUser(user.id);
                                  return entry;
                              }));
}

Reply electricians(Call& call)
{
    const StateIndex index(call.state);
    return jsonReply(200, listJson(
                              "electricians", call.state.electricians, [](const Electrician&) { return true; },
                              [&](const Electrician& e) { return electricianJson(index, e); }));
}

std::vector<std::string> devicesToAssign(Call& call, const RequestBody& body)
{
    std::vector<std::string> ids;
    // Every identifier is checked before anything changes, so one missing or installed device
    // refuses the whole batch and no device is left half assigned.
    for (const auto& entry : body.array("device_ids", 1, mostDevicesPerAssignment)) {
        if (!entry.is_string())
            throw ApiError(400, "\"device_ids\" must list texts");
        const auto id = entry.get<std::string>();
        const Device* device = findById<Device>(call.state.devices, id);
        if (!device)
            throw ApiError(400, "Device not found: " + id);
        // Devices that are already assigned may be assigned again; only installed ones are
        // refused.
        if (device->registrationStatus == "installed")
            throw ApiError(409, "Device " + id + " is already installed");
        // A repeated identifier is kept each time, so it also counts more than once in "assigned".
        ids.push_back(id);
    }
    return ids;
}

Reply assignDevices(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"device_ids", "assignment_notes", "expected_installation_date"});
    const Electrician* electrician = findById<Electrician>(call.state.electricians, call.pathPart(1));
    if (!electrician)
        throw ApiError(404, "Electrician not found");
    const auto ids = devicesToAssign(call, body);
    Assignment assignment{electrician->id, body.nonEmptyText("assignment_notes", 500), {}, call.now};
    if (body.given("expected_installation_date")) {
        // A date that does not parse is refused after the devices were checked, but still before
        // the loop below writes anything.
        assignment.expectedInstallationDate = parseIso(body.text("expected_installation_date", 40));
        if (!assignment.expectedInstallationDate)
            throw ApiError(400, "\"expected_installation_date\" must be an ISO-8601 date and time");
    }
    for (const auto& id : ids) {
        // Dereferenced without a check because devicesToAssign found each identifier in the same
        // state just before.
        Device& device = *findById<Device>(call.state.devices, id);
        // The electrician holds the device until it is installed for its owner.
        device.userId = electrician->userId;
        device.registrationStatus = "assigned";
        // Clearing roomId detaches the device from any room of the account that held it before.
        device.roomId.reset();
        device.assignment = assignment;
        device.lastUpdated = call.now;
    }
    return jsonReply(200, {{"message", "Assigned " + std::to_string(ids.size()) + " device(s)"},
                           {"electrician_id", electrician->id},
                           {"assigned", ids.size()}});
}

} // namespace

void addAdminRoutes(Routes& routes)
{
    routes.add("GET", "/api/admin/devices", Access::Admin, Effect::Reads, allDevices);
    routes.add("POST", "/api/admin/devices/soft-register", Access::Admin, Effect::Writes, softRegister);
    routes.add("GET", "/api/admin/users", Access::Admin, Effect::Reads, allUsers);
    routes.add("GET", "/api/admin/electricians", Access::Admin, Effect::Reads, electricians);
    routes.add("POST", "/api/admin/electricians/([^/]+)/devices", Access::Admin, Effect::Writes, assignDevices);
}

} // namespace backend
