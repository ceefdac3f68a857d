/*
 * Converts a remembered Wi-Fi network to and from camel-case JSON. ssid, password and savedAt are
 * required, nickname is optional, and the 2.4 GHz flag is false when missing.
 */
#include "core/models/wifi_credentials.h"

#include "core/utils/iso8601.h"
#include "core/utils/json_dates.h"
#include "core/utils/json_reader.h"

namespace core {

WiFiCredentials WiFiCredentials::fromJson(const nlohmann::ordered_json& json)
{
    using namespace core::json;
    requireObject(json);
    WiFiCredentials credentials;
    credentials.ssid = requireText(json, "ssid");
    credentials.password = requireText(json, "password");
    credentials.nickname = optionalText(json, "nickname");
    credentials.savedAt = requireIsoDate(json, "savedAt");
    // A missing is24GHz reads as false, so records stored without it still load.
    credentials.is24GHz = boolOr(json, "is24GHz", false);
    return credentials;
}

nlohmann::ordered_json WiFiCredentials::toJson() const
{
    nlohmann::ordered_json json;
    json["ssid"] = json::toJson(ssid);
    json["password"] = json::toJson(password);
    json["nickname"] = json::toJson(nickname);
    // savedAt is written in ISO-8601, the form requireIsoDate reads back.
    json["savedAt"] = json::toJson(toIso8601(savedAt));
    json["is24GHz"] = is24GHz;
    return json;
}

} // namespace core
