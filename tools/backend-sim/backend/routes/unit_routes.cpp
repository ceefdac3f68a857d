/*
 * Lets a user with the owner role list, create, update and delete their own units. The owner
 * helper refuses any other role with 403 before a handler does anything else. The first unit an
 * owner creates becomes the default. Deleting the default hands the mark to the owner's first
 * remaining unit. Deleting a unit keeps its rooms and only clears their unit.
 */
#include <algorithm>

#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

User& owner(Call& call, const char* refusal)
{
    User& user = call.signedIn();
    // The role is the only test: a signed-in user with any other role gets 403 with the handler's
    // own refusal text.
    if (user.role != Role::owner)
        throw ApiError(403, refusal);
    return user;
}

Reply listUnits(Call& call)
{
    const User& user = owner(call, "Only owners can view units");
    const StateIndex index(call.state);
    return jsonReply(200, listJson(
                              "units", call.state.units, [&](const Unit& u) { return u.userId == user.id; },
                              [&](const Unit& u) { return unitJson(index, u); }));
}

Reply createUnit(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "type", "address", "description"});
    const User& user = owner(call, "Only owners can create units");
    Unit unit;
    unit.name = body.text("name", 100);
    unit.type = body.choice("type", {"home", "office", "airbnb", "garage", "other"});
    unit.address = body.nonEmptyText("address", 200);
    unit.description = body.nonEmptyText("description", 500);
    unit.id = newId("unit");
    unit.userId = user.id;
    // An owner's first unit is the default one.
    unit.isDefault = std::none_of(call.state.units.begin(), call.state.units.end(),
                                  [&](const Unit& u) { return u.userId == user.id; });
    unit.createdAt = unit.updatedAt = call.now;
    call.state.units.push_back(unit);
    return jsonReply(201, {{"unit", unitJson(StateIndex(call.state), unit)}, {"message", "Unit created"}});
}

// Changes the fields that are sent; an empty address or description clears it. Every field is
// checked before anything changes.
Reply updateUnit(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "type", "address", "description"});
    const User& user = owner(call, "Only owners can update units");
    Unit& unit = ownRecord(call.state.units, user, call.pathPart(1), "Unit not found");
    const auto name = body.has("name") ? std::optional(body.text("name", 100)) : std::nullopt;
    const auto type = body.has("type")
                          ? std::optional(body.choice("type", {"home", "office", "airbnb", "garage", "other"}))
                          : std::nullopt;
    // Absent and empty both leave nonEmptyText without a value, so these flags tell them apart. An
    // absent address is kept, while "address": "" clears it.
    const bool addressSent = body.has("address");
    const bool descriptionSent = body.has("description");
    const auto address = body.nonEmptyText("address", 200);
    const auto description = body.nonEmptyText("description", 500);
    if (name)
        unit.name = *name;
    if (type)
        unit.type = *type;
    if (addressSent)
        unit.address = address;
    if (descriptionSent)
        unit.description = description;
    unit.updatedAt = call.now;
    return jsonReply(200, {{"unit", unitJson(StateIndex(call.state), unit)}, {"message", "Unit updated"}});
}

Reply deleteUnit(Call& call)
{
    const User& user = owner(call, "Only owners can delete units");
    const Unit& unit = ownRecord(call.state.units, user, call.pathPart(1), "Unit not found");
    // The id and the default flag are copied first, because eraseById removes the unit that the
    // reference points to.
    const std::string id = unit.id;
    const bool wasDefault = unit.isDefault;
    eraseById(call.state.units, id);
    // Its rooms stay, without a unit, so that they can be given to another one.
    for (auto& room : call.state.rooms) {
        if (room.unitId == id) {
            // The room's update time moves too, as its unit changed.
            room.unitId.reset();
            room.updatedAt = call.now;
        }
    }
    if (wasDefault) {
        // The owner's first unit in list order becomes the default; an owner with no units left
        // has none.
        auto next = std::find_if(call.state.units.begin(), call.state.units.end(),
                                 [&](const Unit& u) { return u.userId == user.id; });
        if (next != call.state.units.end())
            next->isDefault = true;
    }
    return messageReply(200, "Unit deleted");
}

} // namespace

void addUnitRoutes(Routes& routes)
{
    routes.add("GET", "/api/units", Access::SignedIn, Effect::Reads, listUnits);
    routes.add("POST", "/api/units", Access::SignedIn, Effect::Writes, createUnit);
    routes.add("PUT", "/api/units/([^/]+)", Access::SignedIn, Effect::Writes, updateUnit);
    routes.add("DELETE", "/api/units/([^/]+)", Access::SignedIn, Effect::Writes, deleteUnit);
}

} // namespace backend
