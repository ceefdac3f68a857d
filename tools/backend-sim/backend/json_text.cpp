#include "backend/json_text.h"

#include <charconv>

namespace backend {

void JsonText::separate()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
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
    static constexpr char hex[] = "0123456789abcdef";
    text_ += '"';
    for (const char c : text) {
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
            if (static_cast<unsigned char>(c) < 0x20) {
                text_ += "\\u00";
                text_ += hex[(c >> 4) & 0xf];
                text_ += hex[c & 0xf];
            } else {
                text_ += c;
            }
        }
    }
    text_ += '"';
}

void JsonText::boolean(bool value)
{
    separate();
    text_ += value ? "true" : "false";
}

void JsonText::number(std::int64_t value)
{
    separate();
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

void JsonText::strings(const std::vector<std::string>& texts)
{
    beginArray();
    for (const auto& text : texts)
        string(text);
    endArray();
}

void JsonText::json(const nlohmann::json& value)
{
    separate();
    text_ += value.dump();
}

} // namespace backend
