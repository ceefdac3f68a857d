#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// A JSON object sent by a client. Every reader refuses a wrong value with a 400 ApiError
// that names the key, so a handler never meets a value of the wrong type.
class RequestBody {
public:
    explicit RequestBody(const std::string& text);
    explicit RequestBody(nlohmann::json object);

    // Refuses keys outside the list.
    void allowOnly(std::initializer_list<std::string_view> keys) const;

    // Present, null included.
    bool has(std::string_view key) const;
    // Present and not null.
    bool given(std::string_view key) const;

    // Required text, trimmed, with 1 to maxLength characters (0 when emptyAllowed).
    std::string text(std::string_view key, size_t maxLength, bool emptyAllowed = false) const;
    // As text(), but absent or null gives nothing.
    std::optional<std::string> optionalText(std::string_view key, size_t maxLength, bool emptyAllowed = true) const;
    // As optionalText(), but an empty text gives nothing too.
    std::optional<std::string> nonEmptyText(std::string_view key, size_t maxLength) const;
    // Required text equal to one of the choices.
    std::string choice(std::string_view key, std::initializer_list<std::string_view> choices) const;
    // Required text, not trimmed (passwords).
    std::string rawText(std::string_view key, size_t maxLength) const;

    long long integer(std::string_view key, long long min, long long max) const;
    bool boolean(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    // Any JSON number, or null.
    std::optional<double> optionalNumber(std::string_view key) const;
    // Required array.
    const nlohmann::json& array(std::string_view key, size_t minSize, size_t maxSize) const;

    const nlohmann::json& json() const { return json_; }

private:
    const nlohmann::json& required(std::string_view key) const;

    nlohmann::json json_;
};

std::string trimmed(std::string_view text);
std::string lowerCased(std::string_view text);
// Characters of a UTF-8 text.
size_t characterCount(const std::string& text);

} // namespace backend
