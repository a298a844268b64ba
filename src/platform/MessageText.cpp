/*
 * Makes outside text fit for a message in one pass over its bytes, shared by both public
 * functions. The limit counts input characters, so escapes can make the result longer.
 */
#include "platform/MessageText.h"

namespace mk {
namespace {

std::string Escape(std::string_view text, std::size_t maxChars, bool quote) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = quote ? "\"" : "";
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a cut never splits a character.
        const bool continuation = (c & 0xC0) == 0x80;
        // Tested only when another character starts: with a limit of 3, "abc" stays whole and
        // "abcd" becomes "abc...".
        if (!continuation && chars == maxChars) {
            out += "...";
            break;
        }
        if (!continuation) ++chars;
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            // High then low half of the byte: a newline, 0x0A, becomes \x0a.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (quote && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (quote) out += '"';
    return out;
}

} // namespace

std::string Escaped(std::string_view text, std::size_t maxChars) { return Escape(text, maxChars, false); }

std::string Quoted(std::string_view text) { return Escape(text, 60, true); }

} // namespace mk
