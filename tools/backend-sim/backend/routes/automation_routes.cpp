/*
 * Lets a signed-in user list, create, change and delete automation rules, which switch target
 * devices on or off by a sensor reading of a source device. Records are looked up through
 * ownRecord with the signed-in user, so a rule can name only that user's devices and only that
 * user's rules can be changed or deleted. conditionMet is reset whenever the rule's trigger
 * changes.
 */
#include <tuple>

#include "backend/device_rules.h"
#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

// At most 10 targets per rule, enforced by the array bounds.
constexpr size_t mostTargets = 10;

std::string sensorTypeFrom(const RequestBody& body) { return body.choice("sensor_type", {"temperature", "humidity"}); }

std::string conditionFrom(const RequestBody& body) { return body.choice("condition", {"above", "below", "equals"}); }

std::string actionFrom(const RequestBody& body) { return body.choice("action", {"on", "off"}); }

Reply listAutomations(Call& call)
{
    const User& user = call.signedIn();
    return Reply{200, listText(
                          "automations", call.state.automations,
                          [&](const Automation& a) { return a.userId == user.id; }, writeAutomation)};
}

std::vector<std::string> targetsFrom(Call& call, const RequestBody& body)
{
    std::vector<std::string> targets;
    // Each target is an object read through its own RequestBody. Only target_device_id is read,
    // and other keys inside an entry are not refused.
    for (const auto& entry : body.array("targets", 1, mostTargets)) {
        if (!entry.is_object())
            throw ApiError(400, "Every entry of \"targets\" must be an object");
        const auto id = RequestBody(entry).text("target_device_id", 100);
        // Passes 400 as the status, because the identifier comes from the body and not from the
        // path.
        const Device& device = ownRecord(call.state.devices, call.signedIn(), id, "Device not found", 400);
        if (!hasSwitch(device))
            throw ApiError(400, "A target device must have a switch");
        // A repeated target is kept each time it is listed.
        targets.push_back(id);
    }
    return targets;
}

Reply createAutomation(Call& call)
{
    const auto body = call.body();
    body.allowOnly(
        {"source_device_id", "targets", "sensor_type", "condition", "threshold", "action", "name", "enabled"});
    const User& user = call.signedIn();
    Automation automation;
    automation.sourceDeviceId = body.text("source_device_id", 100);
    // Unlike a target, the source is not required to have a switch. Its room is copied into the
    // rule below.
    const Device& source = ownRecord(call.state.devices, user, automation.sourceDeviceId, "Device not found", 400);
    automation.targetDeviceIds = targetsFrom(call, body);
    automation.sensorType = sensorTypeFrom(body);
    automation.condition = conditionFrom(body);
    // threshold may be absent or null, which gives a rule without a threshold.
    automation.threshold = body.optionalNumber("threshold");
    automation.action = actionFrom(body);
    automation.name = body.text("name", 100);
    automation.enabled = body.optionalBoolean("enabled").value_or(true);
    // The rule reads the sensor of the room its device is in.
    automation.roomId = source.roomId;
    automation.id = newId("automation");
    automation.userId = user.id;
    automation.createdAt = automation.updatedAt = call.now;
    call.state.automations.push_back(automation);
    return jsonReply(201, {{"automation_id", automation.id},
                           {"automation", automationJson(automation)},
                           {"message", "Automation created"}});
}

Reply updateAutomation(Call& call)
{
    const auto body = call.body();
    // Source and targets are fixed once created; only these fields may change.
    body.allowOnly({"sensor_type", "condition", "threshold", "action", "name", "enabled"});
    Automation& automation =
        ownRecord(call.state.automations, call.signedIn(), call.pathPart(1), "Automation not found");
    // Action and name are not in the tuple, so renaming a rule or changing its action keeps
    // conditionMet. Changing the sensor, condition, threshold or enabled resets it.
    const auto rule = [](const Automation& a) { return std::tuple(a.sensorType, a.condition, a.threshold, a.enabled); };
    const auto ruleBefore = rule(automation);
    if (body.has("sensor_type"))
        automation.sensorType = sensorTypeFrom(body);
    if (body.has("condition"))
        automation.condition = conditionFrom(body);
    // Tested with has() rather than given(), so "threshold": null clears the threshold.
    if (body.has("threshold"))
        automation.threshold = body.optionalNumber("threshold");
    if (body.has("action"))
        automation.action = actionFrom(body);
    if (body.has("name"))
        automation.name = body.text("name", 100);
    // Unlike threshold, "enabled": null is refused, because boolean() goes through required().
    if (body.has("enabled"))
        automation.enabled = body.boolean("enabled");
    // A changed or resumed rule is judged afresh: it fires when its condition holds.
    if (rule(automation) != ruleBefore)
        automation.conditionMet = false;
    automation.updatedAt = call.now;
    return jsonReply(200, {{"automation", automationJson(automation)}, {"message", "Automation updated"}});
}

Reply deleteAutomation(Call& call)
{
    deleteOwnRecord(call, call.state.automations, "Automation not found");
    return messageReply(200, "Automation deleted");
}

} // namespace

void addAutomationRoutes(Routes& routes)
{
    routes.add("GET", "/api/automations", Access::SignedIn, Effect::Reads, listAutomations);
    routes.add("POST", "/api/automation", Access::SignedIn, Effect::Writes, createAutomation);
    routes.add("PUT", "/api/automations/([^/]+)", Access::SignedIn, Effect::Writes, updateAutomation);
    routes.add("DELETE", "/api/automations/([^/]+)", Access::SignedIn, Effect::Writes, deleteAutomation);
}

} // namespace backend
