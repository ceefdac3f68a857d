// Reminders, automations and the consumption of Orvane switches.
#include "core/services/api_service.h"
#include "core/services/path_segment.h"

namespace core {

namespace {

using Json = ApiService::Json;

const char* sensorType(const QString& triggerType)
{
    // Any trigger other than "temperature", including an empty one, is sent as "humidity".
    return triggerType == QLatin1String("temperature") ? "temperature" : "humidity";
}

// Only "turn_on" maps to "on"; every other action type, empty included, maps to "off".
const char* switchAction(const QString& actionType) { return actionType == QLatin1String("turn_on") ? "on" : "off"; }

Json thresholdOf(const Automation& automation)
{
    // A missing threshold becomes JSON null, so a new automation's body always carries the key.
    return automation.threshold ? Json(*automation.threshold) : Json(nullptr);
}

Json newAutomationBody(const Automation& automation)
{
    // The automation's one device is both the source and the only target.
    Json target = Json::object();
    target["target_device_id"] = automation.deviceId.toStdString();
    Json body = Json::object();
    body["source_device_id"] = automation.deviceId.toStdString();
    body["targets"] = Json::array({target});
    body["sensor_type"] = sensorType(automation.triggerType);
    body["condition"] = automation.condition.toStdString();
    body["threshold"] = thresholdOf(automation);
    body["action"] = switchAction(automation.actionType);
    body["name"] = automation.name.toStdString();
    // True only when the status is exactly "active"; any other status creates it disabled.
    body["enabled"] = automation.status == QLatin1String("active");
    return body;
}

// Only what the automation has; "enabled" always.
Json changedAutomationBody(const Automation& automation)
{
    Json body = Json::object();
    // Empty fields are left out of the body, so the server receives only what the automation has.
    // "enabled" is always sent, so a status other than "active" disables the automation.
    if (!automation.triggerType.isEmpty())
        body["sensor_type"] = sensorType(automation.triggerType);
    if (!automation.condition.isEmpty())
        body["condition"] = automation.condition.toStdString();
    if (automation.threshold)
        body["threshold"] = *automation.threshold;
    if (!automation.actionType.isEmpty())
        body["action"] = switchAction(automation.actionType);
    if (!automation.name.isEmpty())
        body["name"] = automation.name.toStdString();
    body["enabled"] = automation.status == QLatin1String("active");
    return body;
}

Reminder createdReminderOf(const Json& answer, const Reminder& given)
{
    // A "reminder" value is parsed and must be an object. A non-object answer, or one without the
    // key, returns the reminder as it was sent.
    const Json* created = answer.is_object() ? json::valueOf(answer, "reminder") : nullptr;
    return created ? Reminder::fromJson(json::requireObject(*created)) : given;
}

Automation createdAutomationOf(const Json& answer, const Automation& given)
{
    // A non-object answer returns the automation as sent.
    if (!answer.is_object())
        return given;
    // "automation_id" is checked before "automation": the sent automation gets that id, with
    // status passed to copyWith as nullopt, and any "automation" object is ignored.
    if (const auto id = json::optionalText(answer, "automation_id"))
        return given.copyWith({.id = *id, .status = std::nullopt});
    if (const Json* created = json::valueOf(answer, "automation"))
        return Automation::fromJson(json::requireObject(*created));
    return given;
}

Automation updatedAutomationOf(const Json& answer)
{
    // The answer must be an object with an "automation" object; a missing key is reported as a
    // null where an object was wanted.
    const Json* updated = json::valueOf(json::requireObject(answer), "automation");
    if (!updated)
        json::failType(Json(nullptr), "Map<String, dynamic>", "automation");
    return Automation::fromJson(json::requireObject(*updated));
}

QList<Json> liveSessionsOf(const Json& answer)
{
    // An object answer gives its "active_sessions"; any other answer is taken as the list itself.
    // A missing or non-array value gives an empty list, e.g. {"active_sessions": 5} gives [].
    const Json* sessions = answer.is_object() ? json::valueOf(answer, "active_sessions") : &answer;
    if (!sessions || !sessions->is_array())
        return {};
    return QList<Json>(sessions->begin(), sessions->end());
}

ApiService::QueryParams rangeQuery(const QString& range) { return {{QStringLiteral("range"), range}}; }

ApiService::QueryParams exportQuery(const std::optional<QString>& start, const std::optional<QString>& end)
{
    ApiService::QueryParams query;
    // Only the bounds given are added, start before end.
    if (start)
        query.append({QStringLiteral("start"), *start});
    if (end)
        query.append({QStringLiteral("end"), *end});
    return query;
}

} // namespace

QCoro::Task<QList<Reminder>> ApiService::getReminders()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/reminders"));
    // The list is read from the raw body text under "reminders", and the pool heap keeps its
    // pages.
    QCoro::Task<QList<Reminder>> remindersReading = _handleResponseText<QList<Reminder>>(
        response, QStringLiteral("Failed to load reminders"),
        [](std::string_view answer) { return _parseListResponse<Reminder>(answer, "reminders", &Reminder::fromJson); },
        PoolHeap::keep);
    QList<Reminder> reminders = co_await std::move(remindersReading);
    co_return reminders;
}

QCoro::Task<Reminder> ApiService::createReminder(Reminder reminder)
{
    // The copy captured below is what createdReminderOf falls back on when the answer does not
    // hold the created reminder.
    const HttpResponse response = co_await _post(QStringLiteral("/api/reminders"), reminder.toJson());
    QCoro::Task<Reminder> createdReading =
        _handleResponse<Reminder>(response, QStringLiteral("Failed to create reminder"),
                                  [reminder](const Json& answer) { return createdReminderOf(answer, reminder); });
    Reminder created = co_await std::move(createdReading);
    co_return created;
}

QCoro::Task<bool> ApiService::deleteReminder(QString reminderId)
{
    // The id goes through pathSegment before it is joined to the path.
    const HttpResponse response = co_await _delete(QStringLiteral("/api/reminders/") + pathSegment(reminderId));
    // A success is taken whatever its body: the server has made the change, so an empty or
    // non-JSON answer must not be reported as a failure.
    _checkStatus(response, QStringLiteral("Failed to delete reminder"));
    co_return true;
}

QCoro::Task<QList<Automation>> ApiService::getAutomations()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/automations"));
    QCoro::Task<QList<Automation>> automationsReading = _handleResponseText<QList<Automation>>(
        response, QStringLiteral("Failed to load automations"),
        [](std::string_view answer) {
            return _parseListResponse<Automation>(answer, "automations", &Automation::fromJson);
        },
        PoolHeap::keep);
    QList<Automation> automations = co_await std::move(automationsReading);
    co_return automations;
}

QCoro::Task<Automation> ApiService::createAutomation(Automation automation)
{
    // Creation posts to "/api/automation"; the other automation calls use "/api/automations".
    const HttpResponse response = co_await _post(QStringLiteral("/api/automation"), newAutomationBody(automation));
    QCoro::Task<Automation> createdReading = _handleResponse<Automation>(
        response, QStringLiteral("Failed to create automation"),
        [automation](const Json& answer) { return createdAutomationOf(answer, automation); });
    Automation created = co_await std::move(createdReading);
    co_return created;
}

QCoro::Task<Automation> ApiService::updateAutomation(Automation automation)
{
    // The body holds only the fields that the automation has, and the answer must contain the
    // updated "automation" object.
    const HttpResponse response = co_await _put(QStringLiteral("/api/automations/") + pathSegment(automation.id),
                                                changedAutomationBody(automation));
    QCoro::Task<Automation> updatedReading =
        _handleResponse<Automation>(response, QStringLiteral("Failed to update automation"), updatedAutomationOf);
    Automation updated = co_await std::move(updatedReading);
    co_return updated;
}

QCoro::Task<bool> ApiService::deleteAutomation(QString automationId)
{
    const HttpResponse response = co_await _delete(QStringLiteral("/api/automations/") + pathSegment(automationId));
    // A success is taken whatever its body: the server has made the change, so an empty or
    // non-JSON answer must not be reported as a failure.
    _checkStatus(response, QStringLiteral("Failed to delete automation"));
    co_return true;
}

QCoro::Task<QList<ApiService::Json>> ApiService::getOrvaneConsumptionLive(QString deviceId)
{
    const HttpResponse response =
        co_await _get(QStringLiteral("/api/devices/%1/consumption/live").arg(pathSegment(deviceId)));
    QCoro::Task<QList<Json>> sessionsReading =
        _handleResponse<QList<Json>>(response, QStringLiteral("Failed to load live consumption data"), liveSessionsOf);
    QList<Json> sessions = co_await std::move(sessionsReading);
    co_return sessions;
}

QCoro::Task<ApiService::Json> ApiService::getOrvaneConsumptionSummary(QString deviceId, QString range)
{
    const HttpResponse response =
        co_await _get(QStringLiteral("/api/devices/%1/consumption").arg(pathSegment(deviceId)), rangeQuery(range));
    QCoro::Task<Json> summaryReading =
        _handleResponse<Json>(response, QStringLiteral("Failed to load consumption data"), _objectAnswer);
    Json summary = co_await std::move(summaryReading);
    co_return summary;
}

QCoro::Task<QString> ApiService::exportOrvaneConsumptionCsv(QString deviceId, std::optional<QString> start,
                                                            std::optional<QString> end)
{
    QPointer<ApiService> self(this);
    const QString base = baseUrl_;
    // The request is built here rather than through _get: the auth headers are made for the base
    // captured above, and the body is read as plain CSV text instead of JSON.
    HttpHeaders headers = co_await _buildAuthHeaders(base);
    _requireAlive(self);
    std::optional<QueryParams> query;
    // With neither bound the URL carries no query at all.
    if (start || end)
        query = exportQuery(start, end);
    const QUrl url =
        _buildUrl(base, QStringLiteral("/api/devices/%1/consumption/export").arg(pathSegment(deviceId)), query);
    const HttpResponse response = co_await _send("GET", url, std::move(headers), std::nullopt, "Future not completed");
    // 401 goes to _failAuthentication; any other status except 200 gives one fixed message.
    if (response.status == 401)
        _failAuthentication();
    if (response.status != 200)
        throw MessageFailure("Failed to export consumption data");
    QCoro::Task<QString> csvReading =
        readAnswer<QString>(response, [](const HttpResponse& answer) { return answer.bodyText(); });
    QString csv = co_await std::move(csvReading);
    co_return csv;
}

} // namespace core
