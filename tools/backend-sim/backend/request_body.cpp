/*
 * Checks a client's JSON object field by field. The constructors refuse anything but an object.
 * Each reader looks its key up through required() or given(), checks the type and bounds, and
 * throws a 400 ApiError that names the key in quotes. The text readers build on one another:
 * rawText checks the type and length, text trims and may refuse empty text, and optionalText and
 * nonEmptyText turn a missing or empty value into nullopt.
 */
#include "backend/request_body.h"

#include <algorithm>
#include <cctype>

#include "backend/api_error.h"

namespace backend {

namespace {

// Being noreturn lets a reader end a value-returning path with refuse, as choice does after its
// loop.
[[noreturn]] void refuse(const std::string& message) { throw ApiError(400, message); }

std::string named(std::string_view key) { return "\"" + std::string(key) + "\""; }

} // namespace

// Lengths are limited in characters rather than bytes, so "é", which is two bytes, counts as one.
// Bytes that are not valid UTF-8 are counted the same way and not refused.
size_t characterCount(const std::string& text)
{
    // UTF-8: count the bytes that start a character.
    return size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Empty or all-whitespace text trims to an empty string. Only space, tab, CR and LF are
    // stripped.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string lowerCased(std::string_view text)
{
    std::string result(text);
    // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values.
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return result;
}

RequestBody::RequestBody(const std::string& text)
{
    try {
        // Every parse failure, an empty body included, becomes the same 400 instead of leaving as
        // a library exception.
        json_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        refuse("The request body must be JSON");
    }
    if (!json_.is_object())
        refuse("The request body must be a JSON object");
}

// Used for nested objects such as the entries of an array, which then get the same readers and the
// same 400 errors.
RequestBody::RequestBody(nlohmann::json object) : json_(std::move(object))
{
    if (!json_.is_object())
        refuse("The request body must be a JSON object");
}

void RequestBody::allowOnly(std::initializer_list<std::string_view> keys) const
{
    // Every key must be in the list, so a misspelt field fails the request instead of being
    // ignored. The first unknown key found is the one named.
    for (const auto& [key, value] : json_.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            refuse("Unknown field " + named(key));
    }
}

bool RequestBody::has(std::string_view key) const { return json_.contains(key); }

// A JSON null counts as absent here, so the optional readers treat null like a missing key, while
// has() lets an update route see that a key was sent as null.
bool RequestBody::given(std::string_view key) const { return json_.contains(key) && !json_.at(key).is_null(); }

const nlohmann::json& RequestBody::required(std::string_view key) const
{
    if (!given(key))
        refuse(named(key) + " is required");
    return json_.at(key);
}

std::string RequestBody::rawText(std::string_view key, size_t maxLength) const
{
    const auto& value = required(key);
    if (!value.is_string())
        refuse(named(key) + " must be text");
    const auto text = value.get<std::string>();
    // The limit is checked before trimming, so surrounding spaces count toward maxLength in text()
    // too.
    if (characterCount(text) > maxLength)
        refuse(named(key) + " is longer than " + std::to_string(maxLength) + " characters");
    return text;
}

std::string RequestBody::text(std::string_view key, size_t maxLength, bool emptyAllowed) const
{
    const auto text = trimmed(rawText(key, maxLength));
    // Whitespace-only input such as "   " trims to empty and is refused unless emptyAllowed is
    // set.
    if (text.empty() && !emptyAllowed)
        refuse(named(key) + " must not be empty");
    return text;
}

std::optional<std::string> RequestBody::optionalText(std::string_view key, size_t maxLength, bool emptyAllowed) const
{
    if (!given(key))
        return std::nullopt;
    return text(key, maxLength, emptyAllowed);
}

std::optional<std::string> RequestBody::nonEmptyText(std::string_view key, size_t maxLength) const
{
    // optionalText allows empty text by default, so "" or "  " comes back as nullopt here rather
    // than as an error.
    auto value = optionalText(key, maxLength);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

std::string RequestBody::choice(std::string_view key, std::initializer_list<std::string_view> choices) const
{
    const auto& value = required(key);
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        // Matching is exact and case-sensitive. A value that is not a string falls through to the
        // same error that lists every choice, for example "device_type" must be one of "orvane",
        // "nimbrel", "quilvo".
        if (std::find(choices.begin(), choices.end(), text) != choices.end())
            return text;
    }
    std::string list;
    for (const auto& c : choices)
        list += (list.empty() ? "" : ", ") + named(c);
    refuse(named(key) + " must be one of " + list);
}

long long RequestBody::integer(std::string_view key, long long min, long long max) const
{
    const auto& value = required(key);
    if (!value.is_number_integer())
        refuse(named(key) + " must be an integer");
    // An unsigned JSON integer above the long long range would not survive get<long long>(), so it
    // is compared with max as unsigned first. For example, 18446744073709551615 is refused here.
    const bool isUnsigned = value.is_number_unsigned();
    if (isUnsigned && value.get<unsigned long long>() > static_cast<unsigned long long>(max))
        refuse(named(key) + " must be between " + std::to_string(min) + " and " + std::to_string(max));
    const long long number = value.get<long long>();
    if (number < min || number > max)
        refuse(named(key) + " must be between " + std::to_string(min) + " and " + std::to_string(max));
    return number;
}

bool RequestBody::boolean(std::string_view key) const
{
    const auto& value = required(key);
    if (!value.is_boolean())
        refuse(named(key) + " must be true or false");
    return value.get<bool>();
}

std::optional<bool> RequestBody::optionalBoolean(std::string_view key) const
{
    if (!given(key))
        return std::nullopt;
    return boolean(key);
}

std::optional<double> RequestBody::optionalNumber(std::string_view key) const
{
    if (!given(key))
        return std::nullopt;
    const auto& value = json_.at(key);
    if (!value.is_number())
        refuse(named(key) + " must be a number");
    // Integers are accepted and converted, so 5 gives 5.0.
    return value.get<double>();
}

const nlohmann::json& RequestBody::array(std::string_view key, size_t minSize, size_t maxSize) const
{
    const auto& value = required(key);
    if (!value.is_array())
        refuse(named(key) + " must be a list");
    // Both bounds are inclusive: with 1 and 10, an empty list and an 11-entry list are refused.
    if (value.size() < minSize || value.size() > maxSize)
        refuse(named(key) + " must hold " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " entries");
    return value;
}

} // namespace backend
