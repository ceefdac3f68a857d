#include "core/services/api_service.h"

#include "core/services/answer_coding.h"
#include "core/services/debug_log_service.h"
#include "core/services/default_server_url.h"
#include "core/services/network_error_handler.h"
#include "core/services/reply_body.h"
#include "core/services/reply_size_limit.h"
#include "core/services/settings_service.h"
#include "core/services/single_send_body.h"
#include "core/services/tls_refusal.h"
#include "core/utils/json_parse.h"
#include "engine/channel_names.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace core {

namespace {

const QString kTokenKey = QStringLiteral("auth_token");
// The server that issued the stored token (ApiService::serverOf): the token goes nowhere else.
const QString kTokenServerKey = QStringLiteral("auth_token_server");
const QString kUserIdKey = QStringLiteral("user_id");
const QString kUserRoleKey = QStringLiteral("user_role");

// A URL as the debug log may show it: without a user name or password written into it.
QString loggedUrl(const QString& url) { return QUrl(url).toDisplayString(QUrl::RemoveUserInfo); }

QString limitText(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1s").arg(limit.count() / 1000);
    return QStringLiteral("%1ms").arg(limit.count());
}

// The query text with every key and value percent-encoded ("+" and "&" included).
QString encodedQuery(const ApiService::QueryParams& params)
{
    QStringList items;
    for (const auto& [key, value] : params)
        items.append(QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value)));
    return items.join(QLatin1Char('&'));
}

// An error of the connection rather than an HTTP status that Qt also reports as an error: a
// reply can carry a status and still have broken off (closed before the whole body came).
bool isTransportError(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// A transport error as the failure kind that the error sentences are chosen by.
[[noreturn]] void throwTransportFailure(QNetworkReply::NetworkError error, const QString& description, const QUrl& url,
                                        const QList<QSslError>& sslErrors)
{
    const std::string where = url.toDisplayString(QUrl::RemoveUserInfo).toStdString();
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        if (const std::optional<TlsFailure::Cause> cause = tlsRefusalCause(sslErrors, description)) {
            QStringList found;
            for (const QSslError& sslError : sslErrors)
                found.append(sslError.errorString());
            const QString details = found.isEmpty()
                                        ? description
                                        : description + QStringLiteral(" (") + found.join(QStringLiteral("; ")) + u')';
            throw TlsFailure("HandshakeException: " + details.toStdString() + ", uri=" + where, *cause);
        }
        throw HttpClientFailure("ClientException: " + description.toStdString() + ", uri=" + where);
    case QNetworkReply::ConnectionRefusedError:
        throw SocketFailure("SocketException: " + description.toStdString() +
                                " (OS Error: Connection refused, errno = 111), uri=" + where,
                            111);
    case QNetworkReply::HostNotFoundError:
        throw SocketFailure("SocketException: Failed host lookup: '" + url.host().toStdString() +
                                "' (OS Error: No address associated with hostname, errno = 7)",
                            7);
    // A connection that broke: reset or closed in the middle of the answer, a network that went
    // away for a moment or cannot be reached. Qt does not tell the OS error behind these.
    case QNetworkReply::RemoteHostClosedError:
    // A change whose connection broke after it was sent, which Qt would have sent again.
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        throw SocketFailure("SocketException: " + description.toStdString() + ", uri=" + where, std::nullopt);
    default:
        throw HttpClientFailure("ClientException: " + description.toStdString() + ", uri=" + where);
    }
}

} // namespace

ApiService& ApiService::instance()
{
    // Lives for the whole process; never destroyed, like the application's other singletons.
    static ApiService* service = new ApiService();
    return *service;
}

ApiService::ApiService(std::chrono::milliseconds requestLimit, QObject* parent)
    : QObject(parent), baseUrl_(defaultServerUrl()), requestLimit_(requestLimit),
      _client(new QNetworkAccessManager(this)), connectivity_(new platform::Connectivity(this))
{
    _client->setAutoDeleteReplies(false);
    connect(connectivity_, &platform::Connectivity::changed, this, &ApiService::_onConnectivityChanged);
    refreshBaseUrl();
}

ApiService::~ApiService() = default;

void ApiService::_onConnectivityChanged(const QList<platform::ConnectivityResult>& kinds)
{
    if (lastConnectivity_ == kinds)
        return;
    lastConnectivity_ = kinds;
    refreshBaseUrl(kinds);
}

void ApiService::setBaseUrl(const QString& url)
{
    QString next = url;
    if (next.isEmpty())
        next = defaultServerUrl();
    else if (!next.startsWith(QLatin1String("http://")) && !next.startsWith(QLatin1String("https://")))
        next = QStringLiteral("https://") + next;
    if (next == baseUrl_)
        return;
    baseUrl_ = next;
    debugLog(QStringLiteral("Base URL set to %1").arg(loggedUrl(baseUrl_)));
}

QString ApiService::serverOf(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return QStringLiteral("%1://%2:%3").arg(scheme, parsed.host(), QString::number(parsed.port(defaultPort)));
}

QCoro::Task<> ApiService::refreshBaseUrl(std::optional<QList<platform::ConnectivityResult>> connectivityResults)
{
    QPointer<ApiService> self(this);
    try {
        const QString url = co_await SettingsService::getServerUrl(std::move(connectivityResults));
        if (!self)
            co_return;
        setBaseUrl(url);
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("Failed to refresh base URL: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Headers and the stored session.

HttpHeaders ApiService::_buildHeaders()
{
    return {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"Access-Control-Allow-Origin", "*"}};
}

namespace {
// Built outside the coroutine: g++ 12 mishandles braced lists with literals inside one.
HttpHeaders withBearer(HttpHeaders headers, const QString& token)
{
    headers.append({"Authorization", "Bearer " + token.toUtf8()});
    return headers;
}
} // namespace

QCoro::Task<HttpHeaders> ApiService::_buildAuthHeaders(QString baseUrl)
{
    const QString token = co_await _requireToken(baseUrl);
    co_return withBearer(_buildHeaders(), token);
}

QCoro::Task<QString> ApiService::_requireToken(QString baseUrl)
{
    const std::optional<QString> token = co_await _getToken(baseUrl);
    if (token)
        co_return *token;
    const bool waitsForItsServer = co_await _sessionWaitsForLocalServer();
    if (waitsForItsServer)
        throw MessageFailure("No network link to the local server that this session belongs to");
    throw MessageFailure("No authentication token found");
}

QCoro::Task<bool> ApiService::_sessionWaitsForLocalServer()
{
    const platform::SecureStore store;
    const std::optional<QString> issuer = co_await store.read(kTokenServerKey);
    if (!issuer || issuer->isEmpty())
        co_return false;
    const QString stored = co_await SettingsService::getStoredServerUrl();
    if (!SettingsService::_isLocalUrl(stored) || serverOf(stored) != *issuer)
        co_return false;
    const QString effective = co_await SettingsService::getServerUrl();
    co_return serverOf(effective) != *issuer;
}

namespace {
// Each await is a statement of its own on a named store: g++ 12 miscompiles awaits inside
// larger expressions (conditionals, temporaries whose results are used further). Free
// coroutines: they outlive nothing of the service.
QCoro::Task<> writeSecret(QString key, QString value)
{
    const platform::SecureStore store;
    co_await store.write(key, value);
}

QCoro::Task<> removeSecret(QString key)
{
    const platform::SecureStore store;
    co_await store.remove(key);
}

QCoro::Task<> removePreference(QString key)
{
    const platform::Preferences preferences;
    co_await preferences.remove(key);
}
} // namespace

QCoro::Task<std::optional<QString>> ApiService::_getToken() { return _getToken(baseUrl_); }

QCoro::Task<std::optional<QString>> ApiService::_getToken(QString baseUrl)
{
    const QString server = serverOf(baseUrl);
    const platform::SecureStore store;
    // Both in one call: each call waits its turn on the UI thread and at the secret store.
    const QStringList keys{kTokenKey, kTokenServerKey};
    QCoro::Task<QList<std::optional<QString>>> reading = store.readEach(keys);
    const QList<std::optional<QString>> stored = co_await std::move(reading);
    std::optional<QString> token = stored.value(0);
    const std::optional<QString> issuer = stored.value(1);
    if (token && (server.isEmpty() || issuer != server)) {
        debugLog(QStringLiteral("The stored session belongs to another server; it is not used here"));
        co_return std::nullopt;
    }
    co_return token;
}

QCoro::Task<> ApiService::_saveToken(QString token, QString server)
{
    // The old pairing goes first: a write that fails half-way leaves a token without a server,
    // which is sent nowhere, never a token labelled with a server that did not issue it.
    co_await removeSecret(kTokenServerKey);
    co_await writeSecret(kTokenKey, token);
    co_await writeSecret(kTokenServerKey, server);
}

namespace {
bool isSecureStoreUnavailable(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PlatformFailure& platformFailure) {
        return platformFailure.code() == engine::channels::errors::kSecureStoreUnavailable;
    } catch (...) {
        return false;
    }
}
} // namespace

QCoro::Task<> ApiService::_keepSession(QString token, QString baseUrl)
{
    QPointer<ApiService> self(this);
    std::exception_ptr failure;
    try {
        co_await _saveToken(token, serverOf(baseUrl));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // A session that cannot be kept is not left open on the server.
    _requireAlive(self);
    try {
        co_await _send("POST", _buildUrl(baseUrl, QStringLiteral("/auth/logout")), withBearer(_buildHeaders(), token),
                       std::nullopt, "Future not completed");
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("The session that could not be kept was not signed out: %1")
                     .arg(QString::fromUtf8(error.what())));
    }
    if (isSecureStoreUnavailable(failure))
        throw SecureStorageUnavailable();
    std::rethrow_exception(failure);
}

QCoro::Task<> ApiService::_clearToken()
{
    co_await removeSecret(kTokenKey);
    co_await removeSecret(kTokenServerKey);
}
QCoro::Task<> ApiService::_clearUserId() { return removePreference(kUserIdKey); }
QCoro::Task<> ApiService::_clearUserRole() { return removePreference(kUserRoleKey); }

QCoro::Task<> ApiService::_saveUserId(QString userId)
{
    const platform::Preferences preferences;
    co_await preferences.setString(kUserIdKey, userId);
}

QCoro::Task<> ApiService::_saveUserRole(qint64 role)
{
    const platform::Preferences preferences;
    co_await preferences.setInt(kUserRoleKey, role);
}

QCoro::Task<> ApiService::_clearSession()
{
    // These touch only the stores, never a member, so no guard is needed between them.
    co_await _clearToken();
    co_await _clearUserId();
    co_await _clearUserRole();
}

QCoro::Task<bool> ApiService::isAuthenticated()
{
    const std::optional<QString> token = co_await _getToken();
    const bool found = token.has_value();
    debugLog(found ? QStringLiteral("Authentication check: Token found")
                   : QStringLiteral("Authentication check: No token"));
    co_return found;
}

QCoro::Task<std::optional<qint64>> ApiService::getUserRole()
{
    const platform::Preferences preferences;
    std::optional<qint64> role = co_await preferences.getInt(kUserRoleKey);
    co_return role;
}

QCoro::Task<std::optional<QString>> ApiService::getUserId()
{
    const platform::Preferences preferences;
    std::optional<QString> userId = co_await preferences.getString(kUserIdKey);
    co_return userId;
}

// Requests.

QUrl ApiService::_buildUrl(const QString& path, const std::optional<QueryParams>& queryParams) const
{
    return _buildUrl(baseUrl_, path, queryParams);
}

QUrl ApiService::_buildUrl(const QString& baseUrl, const QString& path, const std::optional<QueryParams>& queryParams)
{
    QUrl url(baseUrl + path);
    if (!url.isValid())
        throw FormatFailure("FormatException: Invalid URL " + loggedUrl(baseUrl + path).toStdString() + ": " +
                            url.errorString().toStdString());
    if (queryParams)
        url.setQuery(encodedQuery(*queryParams), QUrl::StrictMode);
    return url;
}

void ApiService::_requireAlive(const QPointer<ApiService>& self)
{
    if (!self)
        throw HttpClientFailure("ClientException: the HTTP client was closed");
}

QCoro::Task<HttpResponse> ApiService::_send(QByteArray verb, QUrl url, HttpHeaders headers,
                                            std::optional<QByteArray> body, std::optional<std::string> timeoutMessage)
{
    QPointer<ApiService> self(this);
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, int(kIdleTimeout.count()));
    // A redirect is an answer like any other; following it could carry the token elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const bool sendsChange = verb != "GET";
    // A change goes out once: a connection that breaks after it was sent fails the call rather
    // than carrying the change out twice. Its length is always given (Qt buffers a body of
    // unknown length, which it can send again); a POST without a body thus still says so, where
    // servers otherwise wait for one that never comes.
    const QByteArray bytes = body.value_or(QByteArray());
    if (sendsChange) {
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    }
    // In Qt's own words and place, with the Connection header it puts before them: the request
    // stays byte for byte what Qt sends by itself, but with the codings asked for, the answer
    // comes as it was sent and is decoded off the UI thread.
    request.setRawHeader("Connection", "Keep-Alive");
    request.setRawHeader("Accept-Encoding", kAcceptedCodings);

    const std::chrono::milliseconds limit = requestLimit_;
    QPointer<QNetworkReply> reply;
    if (sendsChange) {
        auto* upload = new SingleSendBody(bytes);
        reply = _client->sendCustomRequest(request, verb, upload);
        upload->setParent(reply);
    } else {
        reply = _client->sendCustomRequest(request, verb);
    }
    const ReplySizeLimit* sizeLimit = new ReplySizeLimit(reply);
    ReplyBody* incoming = new ReplyBody(reply);
    // What the certificate check found, to tell the user why a secure connection was refused.
    auto sslErrors = std::make_shared<QList<QSslError>>();
    connect(reply, &QNetworkReply::sslErrors, reply,
            [sslErrors](const QList<QSslError>& errors) { *sslErrors = errors; });
    bool timedOut = false;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    limitTimer.setTimerType(Qt::PreciseTimer);
    connect(&limitTimer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    limitTimer.start(limit);

    co_await reply.get();
    _requireAlive(self);
    if (!reply)
        throw HttpClientFailure("ClientException: the request was dropped, uri=" +
                                url.toDisplayString(QUrl::RemoveUserInfo).toStdString());
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply.get(),
                                                                         [](QNetworkReply* r) { r->deleteLater(); });
    limitTimer.stop();
    if (timedOut)
        throw TimeoutFailure(limit, timeoutMessage);
    if (sizeLimit->exceeded())
        throw ReplySizeLimit::failure();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(reply->error()))
        throwTransportFailure(reply->error(), reply->errorString(), url, *sslErrors);
    QCoro::Task<HttpResponse> decoding =
        decodedAnswer(HttpResponse{status.toInt(), reply->rawHeaderPairs(), incoming->take()});
    HttpResponse answer = co_await std::move(decoding);
    co_return answer;
}

QCoro::Task<HttpResponse> ApiService::_sendLogged(QByteArray verb, QUrl url, HttpHeaders headers,
                                                  std::optional<QByteArray> body, QString authNote)
{
    const QString method = QString::fromLatin1(verb);
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo);
    const QString limit = limitText(requestLimit_);
    debugLog(QStringLiteral("%1 %2 (%3timeout: %4)").arg(method, where, authNote, limit));
    try {
        HttpResponse response = co_await _send(verb, url, std::move(headers), std::move(body), "Future not completed");
        debugLog(QStringLiteral("%1 %2 completed with status %3").arg(method, where).arg(response.status));
        co_return response;
    } catch (const TimeoutFailure& failure) {
        debugLog(QStringLiteral("%1 %2 timed out after %3: %4")
                     .arg(method, where, limit, QString::fromUtf8(failure.what())));
        throw;
    } catch (const SocketFailure& failure) {
        debugLog(QStringLiteral("%1 %2 socket error: %3").arg(method, where, QString::fromUtf8(failure.what())));
        throw;
    }
}

QCoro::Task<HttpResponse> ApiService::_get(QString path, std::optional<QueryParams> queryParams)
{
    QPointer<ApiService> self(this);
    // The token is checked against the server the request goes to, whatever happens meanwhile.
    const QString base = baseUrl_;
    HttpHeaders headers = co_await _buildAuthHeaders(base);
    _requireAlive(self);
    co_return co_await _sendLogged("GET", _buildUrl(base, path, queryParams), std::move(headers), std::nullopt,
                                   QString());
}

QCoro::Task<HttpResponse> ApiService::_post(QString path, std::optional<Json> body, bool requireAuth)
{
    QPointer<ApiService> self(this);
    const QString base = baseUrl_;
    HttpHeaders headers = _buildHeaders();
    if (requireAuth) {
        headers = co_await _buildAuthHeaders(base);
        _requireAlive(self);
    }
    std::optional<QByteArray> payload;
    if (body)
        payload = QByteArray::fromStdString(body->dump());
    co_return co_await _sendLogged("POST", _buildUrl(base, path), std::move(headers), std::move(payload),
                                   requireAuth ? QStringLiteral("auth=required, ") : QStringLiteral("auth=none, "));
}

QCoro::Task<HttpResponse> ApiService::_put(QString path, Json body)
{
    QPointer<ApiService> self(this);
    const QString base = baseUrl_;
    HttpHeaders headers = co_await _buildAuthHeaders(base);
    _requireAlive(self);
    co_return co_await _send("PUT", _buildUrl(base, path), std::move(headers), QByteArray::fromStdString(body.dump()),
                             "Future not completed");
}

QCoro::Task<HttpResponse> ApiService::_delete(QString path)
{
    QPointer<ApiService> self(this);
    const QString base = baseUrl_;
    HttpHeaders headers = co_await _buildAuthHeaders(base);
    _requireAlive(self);
    co_return co_await _send("DELETE", _buildUrl(base, path), std::move(headers), std::nullopt, "Future not completed");
}

// Answers.

void ApiService::_handleAuthFailure()
{
    debugLog(QStringLiteral("Authentication failed (401); the stored session is kept"));
}

void ApiService::_failAuthentication()
{
    _handleAuthFailure();
    throw MessageFailure(NetworkErrorHandler::authenticationRequired().toStdString());
}

void ApiService::_checkStatus(const HttpResponse& response, const QString& errorText,
                              const CustomErrorHandlers& customErrorHandlers)
{
    if (response.status == 200 || response.status == 201)
        return;
    if (response.status == 401)
        _failAuthentication();
    const auto custom = customErrorHandlers.find(response.status);
    if (custom != customErrorHandlers.end()) {
        const Json answer = _bodyJson(response);
        const std::string requestFailed = "Request failed: " + std::to_string(response.status);
        if (!answer.is_object())
            throw MessageFailure(requestFailed);
        QString message;
        try {
            message = custom->second(answer);
        } catch (const TypeFailure&) {
            throw MessageFailure(requestFailed);
        }
        throw MessageFailure(message.toStdString());
    }
    throw MessageFailure(errorText.toStdString());
}

QCoro::Task<> ApiService::_checkResponse(HttpResponse response, QString errorText,
                                         CustomErrorHandlers customErrorHandlers)
{
    if (response.status == 401)
        _failAuthentication();
    QCoro::Task<bool> checking =
        readAnswer<bool>(std::move(response), [errorText, customErrorHandlers](const HttpResponse& answer) {
            _checkStatus(answer, errorText, customErrorHandlers);
            return true;
        });
    co_await std::move(checking);
}

ApiService::Json ApiService::_bodyJson(const HttpResponse& response)
{
    const QByteArray text = response.bodyUtf8();
    return parseJson(std::string_view(text.constData(), std::size_t(text.size())));
}

ApiService::Json ApiService::_objectAnswer(const Json& answer) { return json::requireObject(answer); }

} // namespace core

#include "moc_api_service.cpp"
