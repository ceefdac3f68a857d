#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// Writes JSON text straight into one string, for the answers too large to build as a tree
// and then dump. The text is what nlohmann::json's dump() gives for the same values, so the
// caller writes an object's keys in sorted order, as that tree keeps them.
class JsonText {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // The key of the next value in the object being written.
    JsonText& key(std::string_view name);

    void string(std::string_view text);
    void boolean(bool value);
    void number(std::int64_t value);
    void null();
    void optionalString(const std::optional<std::string>& text);
    void optionalNumber(const std::optional<std::int64_t>& value);
    void strings(const std::vector<std::string>& texts);
    void json(const nlohmann::json& value);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

private:
    void open(char bracket);
    void close(char bracket);
    // The comma before any value but the first of its object or array.
    void separate();
    // One character that JSON text may not hold as it is.
    void escape(char c);

    std::string text_;
    std::vector<bool> empty_; // per open object or array: nothing written in it yet
    bool afterKey_ = false;
};

} // namespace backend
