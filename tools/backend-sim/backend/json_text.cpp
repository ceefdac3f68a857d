/*
 * Writes JSON straight into one string. open and close push and pop a per-level "still empty"
 * flag, which separate() reads to place commas, and key() sets afterKey_ so its value gets no
 * comma. Calls must nest: each begin needs its end, and each value in an object follows a key.
 */
#include "backend/json_text.h"

#include <charconv>

namespace backend {

void JsonText::separate()
{
    // The key already placed any comma, and the value follows its colon directly.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // With nothing open, no comma goes between top-level values.
    if (!empty_.empty()) {
        if (!empty_.back())
            text_ += ',';
        empty_.back() = false;
    }
}

void JsonText::open(char bracket)
{
    separate();
    text_ += bracket;
    empty_.push_back(true);
}

void JsonText::close(char bracket)
{
    // No separate() here: the container got its comma when it was opened.
    text_ += bracket;
    empty_.pop_back();
}

JsonText& JsonText::key(std::string_view name)
{
    string(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

void JsonText::string(std::string_view text)
{
    separate();
    text_ += '"';
    // Runs of characters that need no escape are copied whole.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Example: for a"b, "a" is copied when at reaches 1, then \" is written, plain becomes 2,
        // and "b" is copied after the loop.
        text_.append(text.substr(plain, at - plain));
        plain = at + 1;
        escape(char(c));
    }
    text_.append(text.substr(plain));
    text_ += '"';
}

void JsonText::escape(char c)
{
    static constexpr char hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        text_ += "\\\"";
        break;
    case '\\':
        text_ += "\\\\";
        break;
    case '\b':
        text_ += "\\b";
        break;
    case '\f':
        text_ += "\\f";
        break;
    case '\n':
        text_ += "\\n";
        break;
    case '\r':
        text_ += "\\r";
        break;
    case '\t':
        text_ += "\\t";
        break;
    default:
        text_ += "\\u00";
        text_ += hex[(c >> 4) & 0xf];
        text_ += hex[c & 0xf];
    }
}

void JsonText::boolean(bool value)
{
    separate();
    text_ += value ? "true" : "false";
}

void JsonText::number(std::int64_t value)
{
    separate();
    // Twenty characters cover the longest int64, -9223372036854775808.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
}

void JsonText::null()
{
    separate();
    text_ += "null";
}

void JsonText::optionalString(const std::optional<std::string>& text)
{
    if (text)
        string(*text);
    else
        null();
}

void JsonText::optionalNumber(const std::optional<std::int64_t>& value)
{
    if (value)
        number(*value);
    else
        null();
}

void JsonText::strings(const std::vector<std::string>& texts)
{
    beginArray();
    for (const auto& text : texts)
        string(text);
    endArray();
}

void JsonText::json(const nlohmann::json& value)
{
    // The dumped tree counts as one value, so it follows the same comma rules.
    separate();
    text_ += value.dump();
}

} // namespace backend
