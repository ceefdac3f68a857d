// Devices, rooms and units.
#include "core/services/api_service.h"
#include "core/services/path_segment.h"

#include "core/utils/integer_text.h"

#include <QSet>

#include <exception>

namespace core {

namespace {

using Json = ApiService::Json;

Json singleField(const char* key, Json value)
{
    Json body = Json::object();
    body[key] = std::move(value);
    return body;
}

Json stateBody(const QString& state, std::optional<qint64> gangIndex)
{
    Json body = Json::object();
    // "gang_index" is sent only when a gang is given.
    if (gangIndex)
        body["gang_index"] = *gangIndex;
    body["state"] = state.toStdString();
    return body;
}

Json roomBody(const QString& name, const QString& roomType, const QString& unitId)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["type"] = roomType.toStdString();
    // An empty unit id leaves the room without "unit_id".
    if (!unitId.isEmpty())
        body["unit_id"] = unitId.toStdString();
    return body;
}

Json unitBody(const QString& name, const QString& type, const std::optional<QString>& address,
              const std::optional<QString>& description)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["type"] = type.toStdString();
    // On creation a missing or empty address or description is left out, unlike changedUnitBody,
    // which sends it empty.
    if (address && !address->isEmpty())
        body["address"] = address->toStdString();
    if (description && !description->isEmpty())
        body["description"] = description->toStdString();
    return body;
}

// Every field of an edited unit: an empty address or description clears the stored one.
Json changedUnitBody(const Unit& unit)
{
    Json body = Json::object();
    body["name"] = unit.name.toStdString();
    body["type"] = unit.type.toStdString();
    body["address"] = unit.address.value_or(QString()).toStdString();
    body["description"] = unit.description.value_or(QString()).toStdString();
    return body;
}

// None and empty text are treated alike as no text.
bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// A custom handler that takes the answer's "message" text, or the fallback without one.
std::function<QString(const Json&)> messageOr(const char* fallback)
{
    // The server's "message" text when there is one, else the fallback; the fallback is a string
    // literal, so the captured pointer outlives the handler.
    return [fallback](const Json& answer) { return json::textOr(answer, "message", QString::fromUtf8(fallback)); };
}

ApiService::CustomErrorHandlers unitHandlers(const char* forbidden, const char* notFound)
{
    // Only 403 and 404 get these messages; other statuses take the default handling.
    return {{403, messageOr(forbidden)}, {404, messageOr(notFound)}};
}

// The object under key, which must be one.
const Json& requireObjectAt(const Json& object, std::string_view key)
{
    // A missing key is reported as a null where an object was wanted; a present value that is not
    // an object throws through requireObject.
    const Json* value = json::valueOf(object, key);
    if (!value)
        json::failType(Json(nullptr), "Map<String, dynamic>", key);
    return json::requireObject(*value);
}

// Rooms come only inside an object, under "rooms", absent or null for none; every element must
// be an object before any room is read.
const json::ListShape& roomsShape()
{
    static const json::ListShape shape{.key = "rooms",
                                       .bareList = false,
                                       .withoutList =
                                           [](const Json& answer, const Json* rooms) {
                                               // A non-object answer, even a bare list, throws; a
                                               // present "rooms" that is not a list and not null
                                               // throws as a wrong type.
                                               json::requireObject(answer);
                                               if (rooms && !rooms->is_null())
                                                   json::failType(*rooms, "List<dynamic>", "rooms");
                                           },
                                       .elementName = "rooms",
                                       .elementsFirst = true};
    return shape;
}

// A reader of a list's records that shares the texts each repeats from the one before it.
template <typename Record>
auto recordsSharingTexts()
{
    // The state lives in the returned reader, so one reader must serve a single list in order:
    // each record shares texts only with the record just before it.
    return [previous = std::optional<Record>()](Json&& json) mutable {
        Record record = Record::fromJson(json);
        if (previous)
            record.shareTextsWith(*previous);
        // A copy is kept as the one to compare with the next record.
        previous = record;
        return record;
    };
}

// Units come bare or under "units"; any other answer is none, but a "units" that is there must
// be a list.
const json::ListShape& unitsShape()
{
    static const json::ListShape shape{.key = "units", .withoutList = [](const Json&, const Json* units) {
                                           // A missing or null "units" gives no units; any other
                                           // value there that is not a list throws.
                                           if (units && !units->is_null())
                                               json::failType(*units, "List<dynamic>", "units");
                                       }};
    return shape;
}

Unit createdUnitOf(const Json& answer)
{
    // A {"unit": {...}} answer gives the inner object; otherwise the whole answer must be the unit
    // object.
    const Json* wrapped = answer.is_object() ? json::valueOf(answer, "unit") : nullptr;
    return Unit::fromJson(json::requireObject(wrapped ? *wrapped : answer));
}

ApiService::QueryParams unitQuery(const QString& unitId) { return {{QStringLiteral("unit_id"), unitId}}; }

} // namespace

QCoro::Task<QList<Device>> ApiService::getDevices(std::optional<QString> unitId)
{
    QPointer<ApiService> self(this);
    const HttpResponse response = co_await _get(QStringLiteral("/api/devices"));
    // Taken before reading starts; on other statuses the devices reading is awaited alone, so its
    // failure reaches the caller without a rooms request.
    const bool answered = response.status == 200 || response.status == 201;
    QCoro::Task<QList<Device>> devicesReading = _handleResponseText<QList<Device>>(
        response, QStringLiteral("Failed to load devices"),
        [](std::string_view answer) {
            return _parseListResponse<Device>(answer, "devices",
                                              [](Json&& device) { return Device::fromJson(std::move(device)); });
        },
        PoolHeap::keep);
    // Without a unit id, or on a failed status, the devices come back unfiltered.
    if (!hasText(unitId) || !answered) {
        QList<Device> devices = co_await std::move(devicesReading);
        co_return devices;
    }
    // The unit's rooms are asked for while a large answer's devices are read on a pool thread:
    // the requests go out in the same order, and devices that do not read fail the call before
    // the rooms can.
    QList<Room> rooms;
    std::exception_ptr roomsFailure;
    try {
        _requireAlive(self);
        QCoro::Task<QList<Room>> roomsRequest = getRooms(unitId);
        rooms = co_await std::move(roomsRequest);
    } catch (...) {
        // A rooms failure is held until the devices have been read, so a devices failure is the
        // one thrown.
        roomsFailure = std::current_exception();
    }
    QList<Device> devices = co_await std::move(devicesReading);
    if (roomsFailure)
        std::rethrow_exception(roomsFailure);
    QSet<QString> roomIds;
    for (const Room& room : rooms)
        roomIds.insert(room.id);
    // In place: the devices are not copied on the UI thread.
    devices.removeIf([&](const Device& device) { return !device.roomId || !roomIds.contains(*device.roomId); });
    co_return devices;
}

QCoro::Task<bool> ApiService::updateDevice(QString deviceId, Json fields)
{
    const HttpResponse response =
        co_await _put(QStringLiteral("/api/devices/") + pathSegment(deviceId), std::move(fields));
    // Success is judged by status only, as with the other device changes below.
    _checkStatus(response, QStringLiteral("Failed to update device"));
    co_return true;
}

QCoro::Task<bool> ApiService::assignDeviceToRoom(QString deviceId, QString roomId)
{
    const HttpResponse response = co_await _put(QStringLiteral("/api/devices/") + pathSegment(deviceId),
                                                singleField("room_id", roomId.toStdString()));
    _checkStatus(response, QStringLiteral("Failed to assign device to room"));
    co_return true;
}

QCoro::Task<bool> ApiService::unassignDeviceFromRoom(QString deviceId)
{
    const HttpResponse response =
        co_await _put(QStringLiteral("/api/devices/") + pathSegment(deviceId), singleField("room_id", nullptr));
    _checkStatus(response, QStringLiteral("Failed to unassign device from room"));
    co_return true;
}

QCoro::Task<bool> ApiService::deleteDevice(QString deviceId)
{
    const HttpResponse response = co_await _delete(QStringLiteral("/api/devices/") + pathSegment(deviceId));
    _checkStatus(response, QStringLiteral("Failed to delete device"));
    co_return true;
}

QCoro::Task<bool> ApiService::toggleDevice(QString deviceId, QString state, std::optional<QString> gangIndex)
{
    std::optional<qint64> gang;
    if (gangIndex) {
        // The gang text must be a decimal integer: "2" gives 2, while "two" throws FormatFailure
        // before any request goes out.
        gang = parseDecimalInteger(*gangIndex);
        if (!gang)
            throw FormatFailure("FormatException: Invalid radix-10 number: " + gangIndex->toStdString());
    }
    // The path carries the gang text as given, while the body carries the parsed number.
    const QString path =
        gangIndex ? QStringLiteral("/api/devices/%1/gang/%2/toggle").arg(pathSegment(deviceId), pathSegment(*gangIndex))
                  : QStringLiteral("/api/devices/%1/toggle").arg(pathSegment(deviceId));
    const HttpResponse response = co_await _post(path, stateBody(state, gang));
    _checkStatus(response, QStringLiteral("Failed to toggle device"));
    co_return true;
}

QCoro::Task<bool> ApiService::setFanSpeed(QString deviceId, int fanIndex, int level)
{
    // The fan index is put into the path as a number, and the level goes in the body.
    const HttpResponse response = co_await _post(
        QStringLiteral("/api/devices/%1/fan/%2/speed").arg(pathSegment(deviceId), QString::number(fanIndex)),
        singleField("level", level));
    _checkStatus(response, QStringLiteral("Failed to set fan speed"));
    co_return true;
}

QCoro::Task<bool> ApiService::toggleFan(QString deviceId, int fanIndex, QString state)
{
    const HttpResponse response = co_await _post(
        QStringLiteral("/api/devices/%1/fan/%2/toggle").arg(pathSegment(deviceId), QString::number(fanIndex)),
        singleField("state", state.toStdString()));
    _checkStatus(response, QStringLiteral("Failed to toggle fan"));
    co_return true;
}

QCoro::Task<QList<Room>> ApiService::getRooms(std::optional<QString> unitId)
{
    QPointer<ApiService> self(this);
    // Only a unit id with text is checked against the units list.
    if (hasText(unitId)) {
        // An id that the backend does not list as a unit would give no rooms at all; ask for
        // every room instead. When the units cannot be read, trust the id.
        try {
            // When getUnits fails, the id is kept as given.
            const QList<Unit> units = co_await getUnits();
            if (std::none_of(units.cbegin(), units.cend(), [&](const Unit& unit) { return unit.id == *unitId; }))
                unitId.reset();
        } catch (const std::exception&) {
        }
        _requireAlive(self);
    }
    std::optional<QueryParams> query;
    if (hasText(unitId))
        query = unitQuery(*unitId);
    // No query without a unit id, so every room is asked for.
    const HttpResponse response = co_await _get(QStringLiteral("/api/rooms"), query);
    // The pool thread keeps its free pages: the dashboard reads the rooms twice in one load,
    // and ten thousand of them read on pages given back took three times as long. It gives
    // the pages back once its load is sorted.
    QCoro::Task<QList<Room>> roomsReading = _handleResponseText<QList<Room>>(
        response, QStringLiteral("Failed to fetch rooms"),
        [](std::string_view answer) { return _parseList<Room>(answer, roomsShape(), recordsSharingTexts<Room>()); },
        PoolHeap::keep);
    QList<Room> rooms = co_await std::move(roomsReading);
    co_return rooms;
}

QCoro::Task<Room> ApiService::createRoom(QString name, QString roomType, QString unitId)
{
    const HttpResponse response = co_await _post(QStringLiteral("/api/rooms"), roomBody(name, roomType, unitId));
    QCoro::Task<Room> roomReading =
        _handleResponse<Room>(response, QStringLiteral("Failed to create room"), [](const Json& answer) {
            // The answer must be an object holding a "room" object.
            return Room::fromJson(requireObjectAt(json::requireObject(answer), "room"));
        });
    Room room = co_await std::move(roomReading);
    co_return room;
}

QCoro::Task<ApiService::Json> ApiService::controlRoomLights(QString roomId, QString action)
{
    // Checked before any request, so only "on" and "off" reach the server.
    if (action != QLatin1String("on") && action != QLatin1String("off"))
        throw MessageFailure("Action must be \"on\" or \"off\"");
    const HttpResponse response =
        co_await _post(QStringLiteral("/api/rooms/%1/lights/control").arg(pathSegment(roomId)),
                       singleField("action", action.toStdString()));
    QCoro::Task<Json> replyReading =
        _handleResponse<Json>(response, QStringLiteral("Failed to control room lights"), _objectAnswer);
    Json reply = co_await std::move(replyReading);
    co_return reply;
}

QCoro::Task<bool> ApiService::assignRoomToUnit(QString roomId, QString unitId)
{
    const HttpResponse response = co_await _put(QStringLiteral("/api/rooms/") + pathSegment(roomId),
                                                singleField("unit_id", unitId.toStdString()));
    _checkStatus(response, QStringLiteral("Failed to assign room to unit"));
    co_return true;
}

QCoro::Task<QList<Unit>> ApiService::getUnits()
{
    const HttpResponse response = co_await _get(QStringLiteral("/api/units"));
    QCoro::Task<QList<Unit>> unitsReading = _handleResponseText<QList<Unit>>(
        response, QStringLiteral("Failed to get units"),
        [](std::string_view answer) { return _parseList<Unit>(answer, unitsShape(), recordsSharingTexts<Unit>()); },
        // One read per showing: the pages go back once it is done.
        PoolHeap::giveBack, unitHandlers("Only owners can view units", "User not found"));
    QList<Unit> units = co_await std::move(unitsReading);
    co_return units;
}

QCoro::Task<Unit> ApiService::createUnit(QString name, QString type, std::optional<QString> address,
                                         std::optional<QString> description)
{
    QPointer<ApiService> self(this);
    const QString base = baseUrl_;
    // The headers are built for the captured base, and the request is sent to the same base.
    HttpHeaders headers = co_await _buildAuthHeaders(base);
    _requireAlive(self);
    const HttpResponse response = co_await _send(
        "POST", _buildUrl(base, QStringLiteral("/api/units")), std::move(headers),
        QByteArray::fromStdString(unitBody(name, type, address, description).dump()), "Future not completed");
    // 401 goes to _failAuthentication before the answer is read.
    if (response.status == 401)
        _failAuthentication();
    QCoro::Task<Unit> createdReading = readAnswer<Unit>(response, [](const HttpResponse& answer) {
        // Only 201 counts as created; any other status fails with its number and the raw body,
        // e.g. "Failed to create unit: 500 - ...".
        if (answer.status != 201)
            throw MessageFailure("Failed to create unit: " + std::to_string(answer.status) + " - " +
                                 answer.bodyText().toStdString());
        return createdUnitOf(_bodyJson(answer));
    });
    Unit created = co_await std::move(createdReading);
    co_return created;
}

QCoro::Task<bool> ApiService::updateUnit(Unit unit)
{
    const HttpResponse response =
        co_await _put(QStringLiteral("/api/units/") + pathSegment(unit.id), changedUnitBody(unit));
    // 403 and 404 take the unit handlers' messages; other failures use the given text.
    QCoro::Task<> checking = _checkResponse(response, QStringLiteral("Failed to update unit"),
                                            unitHandlers("Only owners can update units", "Unit not found"));
    co_await std::move(checking);
    co_return true;
}

QCoro::Task<bool> ApiService::deleteUnit(QString unitId)
{
    // The unit id goes through pathSegment; failures are judged by _checkResponse with the owner
    // and not-found messages.
    const HttpResponse response = co_await _delete(QStringLiteral("/api/units/") + pathSegment(unitId));
    QCoro::Task<> checking = _checkResponse(response, QStringLiteral("Failed to delete unit"),
                                            unitHandlers("Only owners can delete units", "Unit not found"));
    co_await std::move(checking);
    co_return true;
}

} // namespace core
