// The admin console's calls.
#include "core/services/api_service.h"
#include "core/services/path_segment.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_list_stream.h"

namespace core {

namespace {

using Json = ApiService::Json;

// The devices of the answer, read as it is parsed; a null "devices" is none.
QList<Device> adminDevicesOf(std::string_view text)
{
    // When no "devices" list is found, the answer is accepted only as an object whose "devices" is
    // present and null, which gives no devices. For example {} or {"devices": 3} throws the format
    // failure.
    static const json::ListShape shape{.key = "devices", .withoutList = [](const Json& answer, const Json* devices) {
                                           if (!answer.is_object() || !devices || !devices->is_null())
                                               throw MessageFailure("Invalid response format: expected devices list");
                                       }};
    QList<Device> devices;
    // Each element becomes a Device as the text is parsed; the first callback empties the devices
    // gathered so far.
    json::streamList(
        text, shape, [&devices] { devices.clear(); },
        [&devices](Json&& device) { devices.append(Device::fromJson(std::move(device))); });
    return devices;
}

// {"<key>": the answer's list or [], "total": the answer's integer or 0}
Json countedListOf(const Json& answer, const char* key)
{
    // The answer must be an object. {"electricians": [a], "total": 7} is kept as it is, and {}
    // gives {"electricians": [], "total": 0}. A value under the key is copied whatever its type.
    const Json& object = json::requireObject(answer);
    const Json* list = json::valueOf(object, key);
    Json result = Json::object();
    result[key] = list ? *list : Json::array();
    result["total"] = json::integerOr(object, "total", 0);
    return result;
}

Json softRegistrationBody(const QString& deviceId, const QString& deviceType, const QString& switchType)
{
    Json body = Json::object();
    body["device_id"] = deviceId.toStdString();
    body["device_type"] = deviceType.toStdString();
    body["switch_type"] = switchType.toStdString();
    return body;
}

// Ids keep the caller's order; duplicates are sent as given.
Json assignmentBody(const QStringList& deviceIds, const std::optional<QString>& notes,
                    const std::optional<QDateTime>& expectedInstallationDate)
{
    Json ids = Json::array();
    for (const QString& id : deviceIds)
        ids.push_back(id.toStdString());
    Json body = Json::object();
    body["device_ids"] = ids;
    // Missing or empty notes leave the key out of the body.
    if (notes && !notes->isEmpty())
        body["assignment_notes"] = notes->toStdString();
    if (expectedInstallationDate)
        body["expected_installation_date"] = toIso8601(expectedInstallationDate->toUTC()).toStdString();
    return body;
}

} // namespace

QCoro::Task<QList<Device>> ApiService::getAllDevicesAdmin()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/admin/devices"));
    // The body text goes to adminDevicesOf, so devices are built while it is parsed.
    QCoro::Task<QList<Device>> devicesReading = _handleResponseText<QList<Device>>(
        response, QStringLiteral("Failed to load all devices"), adminDevicesOf, PoolHeap::keep);
    QList<Device> devices = co_await std::move(devicesReading);
    co_return devices;
}

QCoro::Task<bool> ApiService::softRegisterDevice(QString deviceId, QString deviceType, QString switchType)
{
    const HttpResponse response = co_await _post(QStringLiteral("/api/admin/devices/soft-register"),
                                                 softRegistrationBody(deviceId, deviceType, switchType));
    // A success is taken whatever its body: the server has made the change, so an empty or
    // non-JSON answer must not be reported as a failure.
    _checkStatus(response, QStringLiteral("Failed to register device"));
    co_return true;
}

QCoro::Task<UserListing> ApiService::getAllUsers()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/admin/users"));
    QCoro::Task<UserListing> usersReading = _handleResponseText<UserListing>(
        response, QStringLiteral("Failed to load users"), UserListing::fromText, PoolHeap::keep);
    UserListing users = co_await std::move(usersReading);
    co_return users;
}

QCoro::Task<ApiService::Json> ApiService::getElectricians()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/admin/electricians"));
    QCoro::Task<Json> electriciansReading =
        _handleResponse<Json>(response, QStringLiteral("Failed to load electricians"),
                              [](const Json& answer) { return countedListOf(answer, "electricians"); });
    Json electricians = co_await std::move(electriciansReading);
    co_return electricians;
}

QCoro::Task<> ApiService::assignDevicesToElectrician(QString electricianId, QStringList deviceIds,
                                                     std::optional<QString> notes,
                                                     std::optional<QDateTime> expectedInstallationDate)
{
    // The electrician id goes through pathSegment before it is put into the path.
    const HttpResponse response =
        co_await _post(QStringLiteral("/api/admin/electricians/%1/devices").arg(pathSegment(electricianId)),
                       assignmentBody(deviceIds, notes, expectedInstallationDate));
    // Nothing is returned: the call completes on success and throws through _checkStatus
    // otherwise.
    _checkStatus(response, QStringLiteral("Failed to assign devices"));
}

} // namespace core
