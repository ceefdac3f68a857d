#include "core/utils/json_parse.h"

#include "failure/failure.h"

#include <string>

namespace core {
namespace {

// Values are copied and compared recursively, so an absurdly nested answer would exhaust the
// stack later on; refuse it here, where it is still a format problem.
constexpr int kMaxNesting = 512;

std::string describeAt(std::string_view what, std::size_t character)
{
    return "FormatException: " + std::string(what) + " (at character " + std::to_string(character) + ")";
}

void checkNesting(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                throw FormatFailure(describeAt("Nesting too deep", i + 1));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

} // namespace

nlohmann::ordered_json parseJson(std::string_view text)
{
    nlohmann::ordered_json value;
    parseChecked(text, [&] { value = nlohmann::ordered_json::parse(text.begin(), text.end()); });
    return value;
}

void parseChecked(std::string_view text, const std::function<void()>& parse)
{
    checkNesting(text);
    try {
        parse();
    } catch (const nlohmann::ordered_json::parse_error& error) {
        // error.byte is 1-based; past the end means the text stopped too early.
        if (error.byte > text.size())
            throw FormatFailure(describeAt("Unexpected end of input", text.size() + 1));
        throw FormatFailure(describeAt("Unexpected character", error.byte));
    } catch (const nlohmann::ordered_json::out_of_range&) {
        // A number such as 1e400 that no double holds.
        throw FormatFailure("FormatException: Number out of range");
    }
}

} // namespace core
