#pragma once

#include "core/models/automation.h"
#include "core/models/device.h"
#include "core/models/listed_user.h"
#include "core/models/reminder.h"
#include "core/models/room.h"
#include "core/models/unit.h"
#include "core/models/user.h"
#include "core/services/answer_reader.h"
#include "core/services/http_response.h"
#include "failure/failure.h"
#include "core/utils/json_list_stream.h"
#include "core/utils/json_parse.h"
#include "core/utils/json_reader.h"
#include "platform/connectivity.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

class QNetworkAccessManager;

namespace core {

// The one REST client. Every call raises a core::Failure on failure: a MessageFailure with the
// operation's text for a refused status, "Authentication required. Please log in again." for
// 401, "No authentication token found" before sending when no session is stored, a
// TimeoutFailure past the limit, SocketFailure (refused: OS code 111, unknown host: 7) or
// HttpClientFailure for transport errors (TlsFailure for a refused secure connection),
// FormatFailure and TypeFailure for bodies that do not read. A request other than a GET is
// sent at most once: a connection that breaks after it went out is a SocketFailure. The
// session (token, user id, role) lives only in the secure store and the preferences.
class ApiService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using QueryParams = QList<QPair<QString, QString>>;
    // Status code to a function that turns the error answer's object into the message.
    using CustomErrorHandlers = std::map<int, std::function<QString(const Json&)>>;

    static constexpr std::chrono::milliseconds kRequestLimit = std::chrono::seconds(60);
    static constexpr const char* kUserAgent = "QuilvoApp/1.0";
    // How long a pooled connection may stay idle before it is closed.
    static constexpr std::chrono::seconds kIdleTimeout{90};

    // The process-wide instance, made on first use.
    static ApiService& instance();

    // A separate client (tests); requestLimit bounds the wait for each complete answer. Needs
    // the platform messenger: it subscribes to connectivity changes and refreshes the base URL.
    explicit ApiService(std::chrono::milliseconds requestLimit = kRequestLimit, QObject* parent = nullptr);
    ~ApiService() override;

    // Base URL.
    const QString& baseUrl() const { return baseUrl_; }
    // The server a URL points at, as the session token is bound to it: scheme, host and port
    // ("https://api.example:443"); empty for a URL without a host.
    static QString serverOf(const QString& url);
    void setBaseUrl(const QString& url);
    QCoro::Task<> refreshBaseUrl(std::optional<QList<platform::ConnectivityResult>> connectivityResults = std::nullopt);

    // Session and account.
    QCoro::Task<bool> login(QString email, QString password);
    // "register" in the backend's words (a C++ keyword).
    QCoro::Task<bool> registerUser(QString name, QString email, QString password);
    QCoro::Task<> logout();
    QCoro::Task<std::optional<User>> getCurrentUser();
    QCoro::Task<std::optional<Json>> getUserProfile();
    QCoro::Task<bool> updateUserProfile(Json fields);
    QCoro::Task<Json> getPrivacyPolicy();
    QCoro::Task<Json> getTermsOfService();
    QCoro::Task<bool> isAuthenticated();
    QCoro::Task<std::optional<qint64>> getUserRole();
    QCoro::Task<std::optional<QString>> getUserId();

    // Devices, rooms and units.
    QCoro::Task<QList<Device>> getDevices(std::optional<QString> unitId = std::nullopt);
    QCoro::Task<bool> updateDevice(QString deviceId, Json fields);
    QCoro::Task<bool> assignDeviceToRoom(QString deviceId, QString roomId);
    QCoro::Task<bool> unassignDeviceFromRoom(QString deviceId);
    QCoro::Task<bool> deleteDevice(QString deviceId);
    // gangIndex is the text of an integer; one that is not raises FormatFailure unsent.
    QCoro::Task<bool> toggleDevice(QString deviceId, QString state, std::optional<QString> gangIndex = std::nullopt);
    QCoro::Task<bool> setFanSpeed(QString deviceId, int fanIndex, int level);
    QCoro::Task<bool> toggleFan(QString deviceId, int fanIndex, QString state);
    QCoro::Task<QList<Room>> getRooms(std::optional<QString> unitId = std::nullopt);
    QCoro::Task<Room> createRoom(QString name, QString roomType, QString unitId);
    QCoro::Task<Json> controlRoomLights(QString roomId, QString action);
    QCoro::Task<bool> assignRoomToUnit(QString roomId, QString unitId);
    QCoro::Task<QList<Unit>> getUnits();
    QCoro::Task<Unit> createUnit(QString name, QString type, std::optional<QString> address = std::nullopt,
                                 std::optional<QString> description = std::nullopt);
    // Stores an edited unit's name, type, address and description.
    QCoro::Task<bool> updateUnit(Unit unit);
    QCoro::Task<bool> deleteUnit(QString unitId);

    // Reminders, automations and consumption.
    QCoro::Task<QList<Reminder>> getReminders();
    QCoro::Task<Reminder> createReminder(Reminder reminder);
    QCoro::Task<bool> deleteReminder(QString reminderId);
    QCoro::Task<QList<Automation>> getAutomations();
    QCoro::Task<Automation> createAutomation(Automation automation);
    QCoro::Task<Automation> updateAutomation(Automation automation);
    QCoro::Task<bool> deleteAutomation(QString automationId);
    QCoro::Task<QList<Json>> getOrvaneConsumptionLive(QString deviceId);
    QCoro::Task<Json> getOrvaneConsumptionSummary(QString deviceId, QString range);
    QCoro::Task<QString> exportOrvaneConsumptionCsv(QString deviceId, std::optional<QString> start = std::nullopt,
                                                    std::optional<QString> end = std::nullopt);

    // Administration.
    QCoro::Task<QList<Device>> getAllDevicesAdmin();
    QCoro::Task<bool> softRegisterDevice(QString deviceId, QString deviceType, QString switchType);
    // {"users": [...], "total": n}, read as it comes in.
    QCoro::Task<UserListing> getAllUsers();
    // {"electricians": [...], "total": n}
    QCoro::Task<Json> getElectricians();
    QCoro::Task<> assignDevicesToElectrician(QString electricianId, QStringList deviceIds,
                                             std::optional<QString> notes = std::nullopt,
                                             std::optional<QDateTime> expectedInstallationDate = std::nullopt);

private:
    // The list under key of an object, or a bare list, read from the answer's text as it is
    // parsed; each element read as a record, handed to reader as an rvalue so that a reader may
    // take its parts over instead of copying them.
    template <typename Record, typename Reader>
    static QList<Record> _parseListResponse(std::string_view text, std::string_view key, Reader reader);
    // The same for a list of another shape.
    template <typename Record, typename Reader>
    static QList<Record> _parseList(std::string_view text, const json::ListShape& shape, Reader reader);

    static HttpHeaders _buildHeaders();
    // The bearer headers for a request to baseUrl.
    QCoro::Task<HttpHeaders> _buildAuthHeaders(QString baseUrl);
    QCoro::Task<QString> _requireToken(QString baseUrl);
    // Whether the stored session belongs to the stored local server, which is not used now for
    // lack of a Wi-Fi or Ethernet link: a network problem, not a missing session.
    static QCoro::Task<bool> _sessionWaitsForLocalServer();
    // The stored token when the server at baseUrl (the current base URL when none is given)
    // issued it; nothing otherwise, so a token never reaches another server.
    QCoro::Task<std::optional<QString>> _getToken();
    QCoro::Task<std::optional<QString>> _getToken(QString baseUrl);
    // Stores the token with the server that issued it (serverOf of the sign-in's base URL).
    QCoro::Task<> _saveToken(QString token, QString server);
    // _saveToken for a session that the server at baseUrl just opened. When it cannot be
    // stored, the session is signed out there again; a secure store that cannot be reached
    // raises SecureStorageUnavailable, any other failure is raised as it is.
    QCoro::Task<> _keepSession(QString token, QString baseUrl);
    QCoro::Task<> _clearToken();
    QCoro::Task<> _saveUserId(QString userId);
    QCoro::Task<> _clearUserId();
    QCoro::Task<> _saveUserRole(qint64 role);
    QCoro::Task<> _clearUserRole();
    QCoro::Task<> _clearSession();

    QCoro::Task<HttpResponse> _get(QString path, std::optional<QueryParams> queryParams = std::nullopt);
    QCoro::Task<HttpResponse> _post(QString path, std::optional<Json> body = std::nullopt, bool requireAuth = true);
    QCoro::Task<HttpResponse> _put(QString path, Json body);
    QCoro::Task<HttpResponse> _delete(QString path);

    // base URL + path as they are, parsed as a URL; queryParams replace the path's query.
    QUrl _buildUrl(const QString& path, const std::optional<QueryParams>& queryParams = std::nullopt) const;
    static QUrl _buildUrl(const QString& baseUrl, const QString& path,
                          const std::optional<QueryParams>& queryParams = std::nullopt);
    // Sends one request and waits for the complete answer, at most the request limit.
    QCoro::Task<HttpResponse> _send(QByteArray verb, QUrl url, HttpHeaders headers, std::optional<QByteArray> body,
                                    std::optional<std::string> timeoutMessage);
    // _send with the debug-log entries of _get and _post.
    QCoro::Task<HttpResponse> _sendLogged(QByteArray verb, QUrl url, HttpHeaders headers,
                                          std::optional<QByteArray> body, QString authNote);

    // Raises unless the status is 200 or 201 (401, custom handlers, the error text).
    static void _checkStatus(const HttpResponse& response, const QString& errorText,
                             const CustomErrorHandlers& customErrorHandlers = {});
    // _checkStatus for an answer whose error body the custom handlers read; a large body is
    // read off the UI thread.
    static QCoro::Task<> _checkResponse(HttpResponse response, QString errorText,
                                        CustomErrorHandlers customErrorHandlers);
    // _checkStatus, then parser on the body decoded as JSON. Decoding, parsing and the parser
    // run off the UI thread for a large body, so parser must touch nothing of the UI thread.
    template <typename Result>
    static QCoro::Task<Result> _handleResponse(HttpResponse response, QString errorText,
                                               std::function<Result(Json&&)> parser,
                                               CustomErrorHandlers customErrorHandlers = {});
    // _handleResponse for a reader of the body's text, decoded by its character set as UTF-8.
    template <typename Result>
    static QCoro::Task<Result> _handleResponseText(HttpResponse response, QString errorText,
                                                   std::function<Result(std::string_view)> reader, PoolHeap heap,
                                                   CustomErrorHandlers customErrorHandlers = {});
    // parser on the body decoded as JSON, whatever the status; off the UI thread when large.
    template <typename Result>
    static QCoro::Task<Result> _readJson(HttpResponse response, std::function<Result(Json&&)> parser);
    // The body decoded by its character set and parsed as JSON.
    static Json _bodyJson(const HttpResponse& response);
    // A copy of the answer, which must be a JSON object.
    static Json _objectAnswer(const Json& answer);
    static void _handleAuthFailure();
    [[noreturn]] static void _failAuthentication();

    // Raises when the service went away while one of its calls waited.
    static void _requireAlive(const QPointer<ApiService>& self);

    void _onConnectivityChanged(const QList<platform::ConnectivityResult>& kinds);

    QString baseUrl_;
    std::chrono::milliseconds requestLimit_;
    QNetworkAccessManager* _client;
    platform::Connectivity* connectivity_;
    std::optional<QList<platform::ConnectivityResult>> lastConnectivity_;
};

template <typename Result>
QCoro::Task<Result> ApiService::_handleResponse(HttpResponse response, QString errorText,
                                                std::function<Result(Json&&)> parser,
                                                CustomErrorHandlers customErrorHandlers)
{
    return _handleResponseText<Result>(
        std::move(response), std::move(errorText),
        [parser = std::move(parser)](std::string_view text) { return parser(parseJson(text)); }, PoolHeap::giveBack,
        std::move(customErrorHandlers));
}

template <typename Result>
QCoro::Task<Result> ApiService::_handleResponseText(HttpResponse response, QString errorText,
                                                    std::function<Result(std::string_view)> reader, PoolHeap heap,
                                                    CustomErrorHandlers customErrorHandlers)
{
    // Here, on the UI thread: the refusal is written to the debug log, which lives there.
    if (response.status == 401)
        _failAuthentication();
    return readAnswer<Result>(
        std::move(response),
        [errorText = std::move(errorText), reader = std::move(reader),
         handlers = std::move(customErrorHandlers)](const HttpResponse& answer) {
            _checkStatus(answer, errorText, handlers);
            const QByteArray text = answer.bodyUtf8();
            return reader(std::string_view(text.constData(), std::size_t(text.size())));
        },
        heap);
}

template <typename Result>
QCoro::Task<Result> ApiService::_readJson(HttpResponse response, std::function<Result(Json&&)> parser)
{
    return readAnswer<Result>(std::move(response), [parser = std::move(parser)](const HttpResponse& answer) {
        return parser(_bodyJson(answer));
    });
}

template <typename Record, typename Reader>
QList<Record> ApiService::_parseListResponse(std::string_view text, std::string_view key, Reader reader)
{
    return _parseList<Record>(text, json::listUnderKeyOrBare(key), std::move(reader));
}

template <typename Record, typename Reader>
QList<Record> ApiService::_parseList(std::string_view text, const json::ListShape& shape, Reader reader)
{
    QList<Record> records;
    json::streamList(
        text, shape, [&records] { records.clear(); },
        [&records, &reader](Json&& record) { records.append(reader(std::move(record))); });
    return records;
}

} // namespace core
