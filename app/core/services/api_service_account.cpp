// Sign-in, registration, sign-out, the profile and the legal texts.
#include "core/services/api_service.h"

#include "core/models/role.h"
#include "core/services/debug_log_service.h"
#include "core/utils/json_parse.h"

namespace core {

// The answer of a sign-in or registration: its "token" must be text. Not in the anonymous
// namespace: the frames of login and registerUser, which hold one, are not either.
struct SessionAnswer {
    // Must be present and be text, or sessionAnswerOf throws before any session is kept.
    QString token;
    // None when the answer has no "user" object or it is null; login then succeeds with the token
    // alone and saves no id or role.
    std::optional<ApiService::Json> user;
};

namespace {

using Json = ApiService::Json;

// The exception's what() text, read as UTF-8, for the debug log lines below.
QString textOf(const std::exception& error) { return QString::fromUtf8(error.what()); }

Json loginBody(const QString& email, const QString& password)
{
    Json body = Json::object();
    // toStdString gives UTF-8, so non-ASCII addresses and passwords keep their characters in the
    // JSON body.
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    return body;
}

Json registrationBody(const QString& name, const QString& email, const QString& password)
{
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    // The username is the name lower-cased with each space turned into an underscore: "Ada
    // Lovelace" gives "ada_lovelace". Other whitespace, such as tabs, is kept as it is.
    body["username"] = name.toLower().replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
    // The fields that registration does not ask for go out as empty texts and zeros, so the body
    // always has every key.
    body["mobile"] = "";
    body["role"] = 0;
    body["type"] = 0;
    body["admin_status"] = 0;
    body["gender"] = "";
    body["country_code"] = "";
    body["email_unsubscribe"] = 0;
    return body;
}

SessionAnswer sessionAnswerOf(const Json& answer)
{
    // Throws when the answer is not an object or its "token" is missing or not text; "user" is
    // optional.
    const Json& object = json::requireObject(answer);
    return {json::requireText(object, "token"), json::optionalObject(object, "user")};
}

// The "profile" object of a profile answer; none when absent or null.
std::optional<Json> profileOf(const Json& answer)
{
    return json::optionalObject(json::requireObject(answer), "profile");
}

std::optional<User> userOfProfileAnswer(const Json& answer)
{
    // A missing or null "profile" gives no user; an answer that is not an object throws through
    // requireObject.
    const std::optional<Json> profile = profileOf(answer);
    return profile ? std::optional<User>(User::fromJson(*profile)) : std::nullopt;
}

// The user id of a sign-in answer's user: "id", else "_id", in its text form.
std::optional<QString> userIdOf(const Json& user)
{
    // "id" wins when both keys are there; with neither, login saves no user id.
    const Json* id = json::firstValueOf(user, {"id", "_id"});
    return id ? std::optional<QString>(json::textForm(*id)) : std::nullopt;
}

// The longest message of the server's that a sign-in shows.
constexpr qsizetype kMostMessageCharacters = 200;

// A sign-in refused for too many tries: the server's own message, which says how long to
// wait, else the general refusal. Control characters are dropped and the text is bounded, as
// it comes from outside.
[[noreturn]] void failTooManyTries(const HttpResponse& response)
{
    // Stays empty when the body does not parse, is not an object, or has no text "message". A
    // parse Failure is swallowed so the general refusal is used; other exceptions still escape.
    QString message;
    try {
        const QByteArray text = response.bodyUtf8();
        const Json answer = parseJson(std::string_view(text.constData(), std::size_t(text.size())));
        const Json* given = answer.is_object() ? json::valueOf(answer, "message") : nullptr;
        if (given && given->is_string())
            message = QString::fromStdString(given->get<std::string>());
    } catch (const Failure&) {
    }
    // Control characters such as newlines and format characters such as zero-width marks are
    // removed first. simplified then collapses the remaining whitespace runs, and left keeps at
    // most 200 characters.
    message.removeIf(
        [](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    message = message.simplified().left(kMostMessageCharacters);
    // Nothing usable from the server: the refusal reads "Server error: 429".
    if (message.isEmpty())
        throw MessageFailure("Server error: " + std::to_string(response.status));
    // Kept as ServerMessageFailure, apart from MessageFailure, so the server's own wording travels
    // in its own failure type.
    throw ServerMessageFailure(message.toStdString());
}

} // namespace

QCoro::Task<bool> ApiService::login(QString email, QString password)
{
    // Each wait can outlive the service; _requireAlive after each co_await checks this pointer
    // before members are touched again.
    QPointer<ApiService> self(this);
    // Taken before the first wait so the session is kept for the server the request went to, even
    // if baseUrl_ changes while waiting.
    const QString base = baseUrl_;
    try {
        const HttpResponse response =
            co_await _send("POST", _buildUrl(base, QStringLiteral("/api/login")), _buildHeaders(),
                           QByteArray::fromStdString(loginBody(email, password).dump()),
                           "Request timed out. Please check your internet connection and try again.");
        _requireAlive(self);
        // 401 and 403 both give the same credentials message.
        if (response.status == 401 || response.status == 403)
            throw MessageFailure("Incorrect email or password");
        if (response.status == 429)
            failTooManyTries(response);
        // Any status other than 200, 401, 403 or 429 is reported with its number, e.g. "Server
        // error: 500".
        if (response.status != 200)
            throw MessageFailure("Server error: " + std::to_string(response.status));

        QCoro::Task<SessionAnswer> answerReading = _readJson<SessionAnswer>(response, sessionAnswerOf);
        const SessionAnswer answer = co_await std::move(answerReading);
        _requireAlive(self);
        // The session is stored before the id and role, so getCurrentUser below finds the token
        // through _getToken. A failure in the role steps leaves the sign-in in place.
        co_await _keepSession(answer.token, base);
        _requireAlive(self);
        // No user object: signed in with the token only.
        if (!answer.user)
            co_return true;
        if (const auto userId = userIdOf(*answer.user)) {
            co_await _saveUserId(*userId);
            _requireAlive(self);
        }
        // A failure to find or save the role is only logged; the sign-in still returns true.
        try {
            // The role in the sign-in answer is used when readSignInRole gives one; otherwise the
            // profile is fetched.
            std::optional<qint64> role = readSignInRole(json::valueOf(*answer.user, "role"));
            if (!role) {
                // getCurrentUser logs its own failures and answers none, so a missing profile just
                // leaves the role unsaved.
                const std::optional<User> user = co_await getCurrentUser();
                _requireAlive(self);
                if (user)
                    role = user->role;
            }
            if (role)
                co_await _saveUserRole(*role);
        } catch (const std::exception& error) {
            debugLog(QStringLiteral("Could not fetch role from profile: %1").arg(textOf(error)));
        }
        co_return true;
    } catch (const SocketFailure& error) {
        debugLog(QStringLiteral("SocketException during login: %1").arg(textOf(error)));
        throw;
    } catch (const TimeoutFailure& error) {
        debugLog(QStringLiteral("TimeoutException during login: %1").arg(textOf(error)));
        throw;
    } catch (const HttpClientFailure& error) {
        debugLog(QStringLiteral("ClientException during login: %1").arg(textOf(error)));
        throw;
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("Unexpected error during login: %1").arg(textOf(error)));
        throw;
    }
}

QCoro::Task<bool> ApiService::registerUser(QString name, QString email, QString password)
{
    QPointer<ApiService> self(this);
    // The base URL that _post sends to: it takes it before its first wait, as this does.
    const QString base = baseUrl_;
    // _post is called with false as its third argument here, unlike every other _post call shown.
    const HttpResponse response =
        co_await _post(QStringLiteral("/api/register"), registrationBody(name, email, password), false);
    _requireAlive(self);
    // Registration succeeds only on 201; 400 and 409 have their own messages, and every other
    // status gets the general one.
    if (response.status == 400)
        throw MessageFailure("Invalid registration data. Please check your information.");
    if (response.status == 409)
        throw MessageFailure("Email already exists. Please use a different email.");
    if (response.status != 201)
        throw MessageFailure("Registration failed. Please try again.");

    QCoro::Task<SessionAnswer> answerReading = _readJson<SessionAnswer>(response, sessionAnswerOf);
    const SessionAnswer answer = co_await std::move(answerReading);
    _requireAlive(self);
    // The session is kept for the base captured above, before the user id is saved.
    co_await _keepSession(answer.token, base);
    _requireAlive(self);
    if (answer.user) {
        // Only "id" is read here, not "_id" as in login, and no role is saved.
        if (const Json* id = json::valueOf(*answer.user, "id"))
            co_await _saveUserId(json::textForm(*id));
    }
    co_return true;
}

QCoro::Task<> ApiService::logout()
{
    QPointer<ApiService> self(this);
    try {
        // The server is told of the sign-out only when a token is stored; without one, no request
        // is made.
        const std::optional<QString> token = co_await _getToken();
        if (token) {
            _requireAlive(self);
            co_await _post(QStringLiteral("/auth/logout"));
        }
    } catch (const std::exception&) {
        // The server's answer to a sign-out does not matter; the local session goes regardless.
    }
    // Runs whatever happened above, so a failed or refused server call still clears the local
    // session. A failure here is only logged, so a std::exception from either step does not leave
    // logout.
    try {
        co_await _clearSession();
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("Failed to clear the stored session: %1").arg(textOf(error)));
    }
}

QCoro::Task<std::optional<User>> ApiService::getCurrentUser()
{
    QPointer<ApiService> self(this);
    try {
        // No stored token means no profile request and no user.
        const std::optional<QString> token = co_await _getToken();
        if (!token)
            co_return std::nullopt;
        _requireAlive(self);
        const HttpResponse response = co_await _get(QStringLiteral("/api/profile"));
        _requireAlive(self);
        // On 200 the "profile" object is read into a User; an answer without one gives none.
        if (response.status == 200) {
            QCoro::Task<std::optional<User>> userReading =
                _readJson<std::optional<User>>(response, userOfProfileAnswer);
            std::optional<User> user = co_await std::move(userReading);
            co_return user;
        }
        // The server no longer accepts the token, so the stored session is cleared and the caller
        // gets no user.
        if (response.status == 401) {
            co_await _clearSession();
            co_return std::nullopt;
        }
        // Other statuses are logged and give none; any std::exception thrown above is logged too,
        // so this method reports failure only as an empty result.
        debugLog(QStringLiteral("Failed to get user profile: %1").arg(response.status));
    } catch (const std::exception& error) {
        debugLog(QStringLiteral("Error getting user profile: %1").arg(textOf(error)));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<ApiService::Json>> ApiService::getUserProfile()
{
    // Unlike getCurrentUser, failures are not caught here: they reach the caller through
    // _handleResponse. A missing or null "profile" gives none.
    const HttpResponse response = co_await _get(QStringLiteral("/api/profile"));
    QCoro::Task<std::optional<Json>> profileReading =
        _handleResponse<std::optional<Json>>(response, QStringLiteral("Failed to load profile"), profileOf);
    std::optional<Json> profile = co_await std::move(profileReading);
    co_return profile;
}

QCoro::Task<bool> ApiService::updateUserProfile(Json fields)
{
    const HttpResponse response = co_await _put(QStringLiteral("/api/profile"), std::move(fields));
    // A success is taken whatever its body: the server has made the change, so an empty or
    // non-JSON answer must not be reported as a failure.
    _checkStatus(response, QStringLiteral("Failed to update profile"));
    co_return true;
}

namespace {

// A legal text: GET without the session, a JSON object on 200.
void checkLegalTextStatus(const HttpResponse& response, const char* failureText)
{
    // The status is added to the given prefix, e.g. "Failed to load privacy policy: 404".
    if (response.status != 200)
        throw MessageFailure(failureText + std::to_string(response.status));
}

} // namespace

QCoro::Task<ApiService::Json> ApiService::getPrivacyPolicy()
{
    // Only one wait happens before the URL is built, so baseUrl_ is used directly rather than
    // captured.
    const HttpResponse response = co_await _send("GET", _buildUrl(QStringLiteral("/api/legal/privacy")),
                                                 _buildHeaders(), std::nullopt, "Future not completed");
    checkLegalTextStatus(response, "Failed to load privacy policy: ");
    QCoro::Task<Json> textReading = _readJson<Json>(response, _objectAnswer);
    Json text = co_await std::move(textReading);
    co_return text;
}

QCoro::Task<ApiService::Json> ApiService::getTermsOfService()
{
    // Same steps as getPrivacyPolicy, with the terms path and message.
    const HttpResponse response = co_await _send("GET", _buildUrl(QStringLiteral("/api/legal/terms")), _buildHeaders(),
                                                 std::nullopt, "Future not completed");
    checkLegalTextStatus(response, "Failed to load terms of service: ");
    QCoro::Task<Json> textReading = _readJson<Json>(response, _objectAnswer);
    Json text = co_await std::move(textReading);
    co_return text;
}

} // namespace core
