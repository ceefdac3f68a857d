/*
 * Handles sign-in, registration, sign-out and reading or editing the profile, plus the two legal
 * texts. Every password check and new hash goes through call.passwords(), which throws on its
 * first ask so that the route leaves the lock and then runs again from the start on the state as
 * it is then. A route can therefore run more than once per request, and each run reads the state
 * afresh.
 */
#include <algorithm>

#include "backend/accounts.h"
#include "backend/legal_texts.h"
#include "backend/routes/routes.h"
#include "backend/wire.h"

namespace backend {

namespace {

Reply login(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"email", "password"});
    const auto email = lowerCased(body.text("email", 254));
    const auto password = body.rawText("password", 1024);
    call.checkSignIn(email);
    User* user = findUserByEmail(call.state, email);
    bool accepted = false;
    if (user) {
        // On the first run this throws to have the hash checked outside the lock. On the rerun it
        // returns the answer worked out for this password and stored hash.
        accepted = call.passwords().matches(password, user->password);
    } else {
        // The same work for an unknown address, so that timing does not tell which ones exist.
        call.passwords().newHash(password);
    }
    if (!accepted) {
        call.signInFailed(email);
        throw ApiError(401, "Incorrect email or password");
    }
    call.signInSucceeded(email);
    // accepted is true only when a user was found, so user is not null here.
    user->lastLoginAt = call.now;
    const auto token = openSession(call.state, *user, call.now, call.sessionLifetime);
    return jsonReply(200, {{"token", token}, {"user", accountJson(*user)}, {"message", "Login successful"}});
}

std::string usernameFor(const std::string& name)
{
    // Only spaces become underscores, so "Ana Maria" gives "ana_maria" and every other character
    // stays.
    auto username = lowerCased(name);
    std::replace(username.begin(), username.end(), ' ', '_');
    return username;
}

Reply registerAccount(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "email", "password", "username", "mobile", "role", "type", "admin_status", "gender",
                    "country_code", "email_unsubscribe"});
    User user;
    user.name = body.text("name", 100);
    user.email = emailFrom(body, "email");
    const auto password = newPasswordFrom(body, "password");
    // value_or works out usernameFor even when a username is given. A given username that is empty
    // text is kept as empty, because optionalText allows empty text.
    user.username = body.optionalText("username", 100).value_or(usernameFor(user.name));
    user.mobile = body.optionalText("mobile", 30).value_or("");
    user.gender = body.optionalText("gender", 30).value_or("");
    user.countryCode = body.optionalText("country_code", 10).value_or("");
    // Whatever "role" the body asks for, a new account is an owner: roles are given by admins.
    user.role = Role::owner;
    // The duplicate check comes after the password has been read but before it is hashed, so a
    // taken address costs no hashing.
    if (findUserByEmail(call.state, user.email))
        throw ApiError(409, "Email already exists");
    user.id = newId("user");
    // The first run throws here, and the rerun checks the address again, so an account registered
    // with the same address in the meantime gets the 409.
    user.password = call.passwords().newHash(password);
    user.createdAt = user.updatedAt = call.now;
    user.smartHomePlatforms = {{"google_home", {{"connected", false}}}, {"alexa", {{"connected", false}}}};
    call.state.users.push_back(user);
    const auto token = openSession(call.state, user, call.now, call.sessionLifetime);
    return jsonReply(201, {{"token", token}, {"user", accountJson(user)}, {"message", "Registration successful"}});
}

Reply logout(Call& call)
{
    // Only the session of the token used for this call is removed, and the user's other sessions
    // stay.
    std::erase_if(call.state.sessions, [&](const Session& s) { return s.tokenHash == call.tokenHash; });
    return messageReply(200, "Logged out");
}

Reply profile(Call& call) { return jsonReply(200, {{"profile", profileJson(call.signedIn())}}); }

void changePassword(Call& call, const RequestBody& body, User& user)
{
    const auto newPassword = newPasswordFrom(body, "password");
    // The new password is read first, so it is judged before the old one. A missing old_password
    // gets the same 400 as a wrong one.
    if (!body.given("old_password") || !call.passwords().matches(body.rawText("old_password", 1024), user.password))
        throw ApiError(400, "The current password is incorrect");
    user.password = call.passwords().newHash(newPassword);
    // Other sign-ins end with the old password; this one goes on.
    std::erase_if(call.state.sessions,
                  [&](const Session& s) { return s.userId == user.id && s.tokenHash != call.tokenHash; });
}

Reply updateProfile(Call& call)
{
    const auto body = call.body();
    body.allowOnly({"name", "email", "username", "mobile", "old_password", "password"});
    User& user = call.signedIn();
    if (body.given("name"))
        user.name = body.text("name", 100);
    if (body.given("email")) {
        const auto email = emailFrom(body, "email");
        // The user's own current address finds the user themselves and is allowed.
        const User* other = findUserByEmail(call.state, email);
        if (other && other->id != user.id)
            throw ApiError(409, "Email already exists");
        user.email = email;
    }
    // Unlike name, username and mobile may be set to empty text.
    if (body.given("username"))
        user.username = body.text("username", 100, true);
    if (body.given("mobile"))
        user.mobile = body.text("mobile", 30, true);
    if (body.given("password"))
        changePassword(call, body, user);
    // updatedAt moves even when the body changed nothing.
    user.updatedAt = call.now;
    return jsonReply(200, {{"profile", profileJson(user)}, {"message", "Profile updated"}});
}

} // namespace

void addAccountRoutes(Routes& routes)
{
    routes.add("POST", "/api/login", Access::Public, Effect::Writes, login);
    routes.add("POST", "/api/register", Access::Public, Effect::Writes, registerAccount);
    routes.add("POST", "/auth/logout", Access::SignedIn, Effect::Writes, logout);
    routes.add("GET", "/api/profile", Access::SignedIn, Effect::Reads, profile);
    routes.add("PUT", "/api/profile", Access::SignedIn, Effect::Writes, updateProfile);
    routes.add("GET", "/api/legal/privacy", Access::Public, Effect::Reads,
               [](Call&) { return jsonReply(200, privacyPolicy()); });
    routes.add("GET", "/api/legal/terms", Access::Public, Effect::Reads,
               [](Call&) { return jsonReply(200, termsOfService()); });
}

} // namespace backend
