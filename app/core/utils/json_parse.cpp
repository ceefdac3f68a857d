#include "core/utils/json_parse.h"

#include "failure/failure.h"

#include <string>
#include <vector>

namespace core {
namespace {

// Values are copied and compared recursively, so an absurdly nested answer would exhaust the
// stack later on; refuse it here, where it is still a format problem.
constexpr int kMaxNesting = 512;

std::string describeAt(std::string_view what, std::size_t character)
{
    return "FormatException: " + std::string(what) + " (at character " + std::to_string(character) + ")";
}

// The value of the four hex digits at text[at], or -1 when they are not four hex digits.
int hexQuad(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int value = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Refuses a text nested too deep, and gives where a \u escape stands for half of a UTF-16
// pair without its other half: valid JSON, and what a name cut in the middle of an emoji
// gives, but the JSON reader refuses it.
std::vector<std::size_t> scanText(std::string_view text)
{
    std::vector<std::size_t> loneSurrogates;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                if (i + 1 < text.size() && text[i + 1] == 'u') {
                    const int unit = hexQuad(text, i + 2);
                    if (isHighSurrogate(unit) && text.substr(i + 6, 2) == "\\u" && isLowSurrogate(hexQuad(text, i + 8)))
                        i += 10; // a whole pair: with the escaped "u" below, to its last digit
                    else if (isHighSurrogate(unit) || isLowSurrogate(unit))
                        loneSurrogates.push_back(i);
                }
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                throw FormatFailure(describeAt("Nesting too deep", i + 1));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return loneSurrogates;
}

// The text with each of those escapes replaced by that of U+FFFD, as ill-formed UTF-8 reads;
// of the same length, so that the reader's positions stay those of the answer.
std::string withReplacementCharacters(std::string_view text, const std::vector<std::size_t>& escapes)
{
    std::string mended(text);
    for (const std::size_t at : escapes)
        mended.replace(at, 6, "\\uFFFD");
    return mended;
}

} // namespace

nlohmann::ordered_json parseJson(std::string_view text)
{
    nlohmann::ordered_json value;
    parseChecked(
        text, [&](std::string_view checked) { value = nlohmann::ordered_json::parse(checked.begin(), checked.end()); });
    return value;
}

void parseChecked(std::string_view text, const std::function<void(std::string_view)>& parse)
{
    const std::vector<std::size_t> loneSurrogates = scanText(text);
    std::string mended;
    if (!loneSurrogates.empty()) {
        mended = withReplacementCharacters(text, loneSurrogates);
        text = mended;
    }
    try {
        parse(text);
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
