// Reminders, automations and the consumption of Orvane switches.
#include "core/services/api_service.h"
#include "core/services/path_segment.h"

namespace core {

namespace {

using Json = ApiService::Json;

const char* sensorType(const QString& triggerType)
{
    return triggerType == QLatin1String("temperature") ? "temperature" : "humidity";
}

const char* switchAction(const QString& actionType) { return actionType == QLatin1String("turn_on") ? "on" : "off"; }

Json thresholdOf(const Automation& automation)
{
    return automation.threshold ? Json(*automation.threshold) : Json(nullptr);
}

Json newAutomationBody(const Automation& automation)
{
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
    body["enabled"] = automation.status == QLatin1String("active");
    return body;
}

// Only what the automation has; "enabled" always.
Json changedAutomationBody(const Automation& automation)
{
    Json body = Json::object();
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
    const Json* created = answer.is_object() ? json::valueOf(answer, "reminder") : nullptr;
    return created ? Reminder::fromJson(json::requireObject(*created)) : given;
}

Automation createdAutomationOf(const Json& answer, const Automation& given)
{
    if (!answer.is_object())
        return given;
    if (const auto id = json::optionalText(answer, "automation_id"))
        return given.copyWith({.id = *id, .status = std::nullopt});
    if (const Json* created = json::valueOf(answer, "automation"))
        return Automation::fromJson(json::requireObject(*created));
    return given;
}

Automation updatedAutomationOf(const Json& answer)
{
    const Json* updated = json::valueOf(json::requireObject(answer), "automation");
    if (!updated)
        json::failType(Json(nullptr), "Map<String, dynamic>", "automation");
    return Automation::fromJson(json::requireObject(*updated));
}

QList<Json> liveSessionsOf(const Json& answer)
{
    const Json* sessions = answer.is_object() ? json::valueOf(answer, "active_sessions") : &answer;
    if (!sessions || !sessions->is_array())
        return {};
    return QList<Json>(sessions->begin(), sessions->end());
}

ApiService::QueryParams rangeQuery(const QString& range) { return {{QStringLiteral("range"), range}}; }

ApiService::QueryParams exportQuery(const std::optional<QString>& start, const std::optional<QString>& end)
{
    ApiService::QueryParams query;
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
    co_return _parseListResponse(_handleResponse(response, QStringLiteral("Failed to load reminders")), "reminders",
                                 &Reminder::fromJson);
}

QCoro::Task<Reminder> ApiService::createReminder(Reminder reminder)
{
    const HttpResponse response = co_await _post(QStringLiteral("/api/reminders"), reminder.toJson());
    co_return createdReminderOf(_handleResponse(response, QStringLiteral("Failed to create reminder")), reminder);
}

QCoro::Task<bool> ApiService::deleteReminder(QString reminderId)
{
    const HttpResponse response = co_await _delete(QStringLiteral("/api/reminders/") + pathSegment(reminderId));
    _checkStatus(response, QStringLiteral("Failed to delete reminder"));
    co_return true;
}

QCoro::Task<QList<Automation>> ApiService::getAutomations()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/automations"));
    co_return _parseListResponse(_handleResponse(response, QStringLiteral("Failed to load automations")), "automations",
                                 &Automation::fromJson);
}

QCoro::Task<Automation> ApiService::createAutomation(Automation automation)
{
    const HttpResponse response = co_await _post(QStringLiteral("/api/automation"), newAutomationBody(automation));
    co_return createdAutomationOf(_handleResponse(response, QStringLiteral("Failed to create automation")), automation);
}

QCoro::Task<Automation> ApiService::updateAutomation(Automation automation)
{
    const HttpResponse response =
        co_await _put(QStringLiteral("/api/automations/") + pathSegment(automation.id), changedAutomationBody(automation));
    co_return updatedAutomationOf(_handleResponse(response, QStringLiteral("Failed to update automation")));
}

QCoro::Task<bool> ApiService::deleteAutomation(QString automationId)
{
    const HttpResponse response = co_await _delete(QStringLiteral("/api/automations/") + pathSegment(automationId));
    _checkStatus(response, QStringLiteral("Failed to delete automation"));
    co_return true;
}

QCoro::Task<QList<ApiService::Json>> ApiService::getOrvaneConsumptionLive(QString deviceId)
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/devices/%1/consumption/live").arg(pathSegment(deviceId)));
    co_return liveSessionsOf(_handleResponse(response, QStringLiteral("Failed to load live consumption data")));
}

QCoro::Task<ApiService::Json> ApiService::getOrvaneConsumptionSummary(QString deviceId, QString range)
{
    const HttpResponse response =
        co_await _get(QStringLiteral("/api/devices/%1/consumption").arg(pathSegment(deviceId)), rangeQuery(range));
    const Json answer = _handleResponse(response, QStringLiteral("Failed to load consumption data"));
    co_return json::requireObject(answer);
}

QCoro::Task<QString> ApiService::exportOrvaneConsumptionCsv(QString deviceId, std::optional<QString> start,
                                                            std::optional<QString> end)
{
    QPointer<ApiService> self(this);
    HttpHeaders headers = co_await _buildAuthHeaders();
    _requireAlive(self);
    std::optional<QueryParams> query;
    if (start || end)
        query = exportQuery(start, end);
    const QUrl url = _buildUrl(QStringLiteral("/api/devices/%1/consumption/export").arg(pathSegment(deviceId)), query);
    const HttpResponse response = co_await _send("GET", url, std::move(headers), std::nullopt, "Future not completed");
    if (response.status != 200)
        throw MessageFailure("Failed to export consumption data");
    co_return response.bodyText();
}

} // namespace core
