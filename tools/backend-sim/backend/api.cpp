#include "backend/api.h"

#include "backend/crypto.h"

namespace backend {

Reply jsonReply(int status, const nlohmann::json& body)
{
    return Reply{status, body.dump(), "application/json"};
}

Reply messageReply(int status, const std::string& message)
{
    return jsonReply(status, {{"message", message}});
}

User& Call::signedIn() const
{
    if (!user)
        throw ApiError(401, "Authentication required");
    return *user;
}

std::string Call::pathPart(size_t index) const
{
    return request.matches[index].str();
}

RequestBody Call::body() const
{
    return RequestBody(request.body);
}

std::optional<std::string> Call::query(const std::string& key) const
{
    if (!request.has_param(key))
        return std::nullopt;
    return request.get_param_value(key);
}

std::string newId(const char* prefix)
{
    return std::string(prefix) + "-" + randomHex(8);
}

}  // namespace backend
