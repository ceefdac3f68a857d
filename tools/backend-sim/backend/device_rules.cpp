/*
 * Decides what a gang drives and whether a device has a switch, using case-insensitive tests on a
 * gang's endpoints, connectedTo kind and name; the climate test builds on the fan test.
 */
#include "backend/device_rules.h"

#include <algorithm>

#include "backend/request_body.h"

namespace backend {

// Only `text` is lowered, so callers must pass `word` already in lower case.
bool containsNoCase(const std::string& text, const std::string& word)
{
    return lowerCased(text).find(word) != std::string::npos;
}

namespace {

bool connectedTo(const Gang& gang, std::initializer_list<const char*> kinds)
{
    if (!gang.connectedTo)
        return false;
    // Unlike the name tests, the whole kind must equal one listed word: "AC" matches, "AC unit"
    // does not.
    const auto kind = lowerCased(*gang.connectedTo);
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return kind == k; });
}

} // namespace

bool isFanEndpoint(const Gang& gang)
{
    return std::any_of(gang.endpoints.begin(), gang.endpoints.end(),
                       [](const std::string& e) { return lowerCased(e) == "fan"; });
}

bool isFanGang(const Gang& gang)
{
    return isFanEndpoint(gang) || connectedTo(gang, {"fan"}) || containsNoCase(gang.name, "fan");
}

bool isLightGang(const Gang& gang)
{
    return containsNoCase(gang.name, "light") || containsNoCase(gang.name, "lamp") ||
           connectedTo(gang, {"light", "lamp"});
}

bool isClimateGang(const Gang& gang) { return isFanGang(gang) || connectedTo(gang, {"aircon", "ac"}); }

bool hasSwitch(const Device& device) { return device.type != "nimbrel"; }

} // namespace backend
