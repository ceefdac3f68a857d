/*
 * Serves the usage of an Orvane switch held by the signed-in user. It offers a summary over the
 * days picked by the "range" query, which defaults to "day", the gang sessions running now, and a
 * CSV export between the "start" and "end" queries.
 */
#include "backend/consumption.h"
#include "backend/routes/routes.h"

namespace backend {

namespace {

// Usage is kept per gang, so only switch devices have it.
const Device& switchDevice(Call& call)
{
    const Device& device = ownRecord(call.state.devices, call.signedIn(), call.pathPart(1), "Device not found");
    // An owned device of any other type is refused with 400, and only after the ownership check.
    if (device.type != "orvane")
        throw ApiError(400, "Usage is tracked for Orvane switches only");
    return device;
}

Reply summary(Call& call)
{
    const auto range = call.query("range").value_or("day");
    const DayRange days = summaryRange(range, call.now);
    return jsonReply(200, consumptionSummary(call.state, switchDevice(call), range, days, call.now));
}

Reply live(Call& call)
{
    const Device& device = switchDevice(call);
    return jsonReply(200, {{"device_id", device.id}, {"active_sessions", liveSessions(device, call.now)}});
}

Reply exportCsv(Call& call)
{
    const DayRange days = exportRange(call.query("start"), call.query("end"), call.now);
    // The export sets its own content type, so the CSV text is sent as text/csv in UTF-8.
    return Reply{200, consumptionCsv(call.state, switchDevice(call), days, call.now), "text/csv; charset=utf-8"};
}

} // namespace

void addConsumptionRoutes(Routes& routes)
{
    const std::string consumption = "/api/devices/([^/]+)/consumption";
    routes.add("GET", consumption, Access::SignedIn, Effect::Reads, summary);
    routes.add("GET", consumption + "/live", Access::SignedIn, Effect::Reads, live);
    routes.add("GET", consumption + "/export", Access::SignedIn, Effect::Reads, exportCsv);
}

} // namespace backend
