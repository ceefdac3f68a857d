#include "backend/log_text.h"

namespace backend {

namespace {

// The length of the UTF-8 sequence at the start of `text` when it encodes a character that
// turns or breaks the text around it in a terminal or viewer: the C1 controls, the marks and
// overrides of the bidirectional algorithm (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069) and the line and paragraph separators (U+2028, U+2029). Zero for anything else.
size_t disruptiveLength(std::string_view text)
{
    const auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    if (at(0) == 0xc2 && at(1) >= 0x80 && at(1) <= 0x9f)
        return 2;
    if (at(0) == 0xd8 && at(1) == 0x9c)
        return 2;
    if (at(0) == 0xe2 && at(1) == 0x80 && (at(2) == 0x8e || at(2) == 0x8f || (at(2) >= 0xa8 && at(2) <= 0xae)))
        return 3;
    if (at(0) == 0xe2 && at(1) == 0x81 && at(2) >= 0xa6 && at(2) <= 0xa9)
        return 3;
    return 0;
}

} // namespace

std::string printable(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0x0f];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (const size_t length = disruptiveLength(text.substr(i))) {
            for (size_t k = 0; k < length; ++k)
                escape(static_cast<unsigned char>(text[i + k]));
            i += length - 1;
        } else if (byte < 0x20 || byte == 0x7f || byte == '\\') {
            escape(byte);
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace backend
