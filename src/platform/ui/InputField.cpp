/*
 * Holds the text of an input field as well-formed UTF-8 without control characters and within a
 * character limit. Text coming in passes through Limit, which cleans it first and then cuts it
 * between code points. Typing and deleting build the new text and hand it to SetText, the one path
 * that calls the change handlers. Because the stored text is well formed, deletion can find
 * character borders by looking for continuation bytes.
 */
#include "platform/ui/InputField.h"

#include <cstdint>

namespace mk {
namespace Utf8 {

namespace {
// Length of the well-formed sequence at s[i], or 0.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so they are refused here along with stray
    // continuation bytes.
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1Fu; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0Fu; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07u; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    // The same character must not have a longer spelling: E0 80 80 would decode to 0 in three
    // bytes.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return len;
}
} // namespace

// Needs i below the size. A bad byte gives U+FFFD and moves on by one, so a loop over the text
// still ends.
std::uint32_t Next(std::string_view s, std::size_t& i) {
    const std::size_t len = SequenceLength(s, i);
    if (len == 0) {
        ++i;
        return 0xFFFD;
    }
    std::uint32_t cp = static_cast<unsigned char>(s[i]);
    // Strips the length bits of the lead byte: the mask is 1F, 0F or 07 for 2, 3 or 4 bytes.
    if (len > 1) cp &= 0xFFu >> (len + 1);
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += len;
    return cp;
}

std::string Sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = SequenceLength(bytes, i);
        if (len == 0) {
            ++i;
            continue;
        }
        out.append(bytes.substr(i, len));
        i += len;
    }
    return out;
}

std::string WithoutControls(std::string_view bytes) {
    const std::string valid = Sanitize(bytes);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size();) {
        const std::size_t begin = i;
        const std::uint32_t cp = Next(valid, i);
        // Line breaks and tabs go too, which keeps the field to one line.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
        out.append(valid, begin, i - begin);
    }
    return out;
}

int CountCodePoints(std::string_view valid) {
    int n = 0;
    for (unsigned char c : valid)
        if ((c & 0xC0u) != 0x80u) ++n;
    return n;
}

std::string Prefix(std::string_view valid, int count) {
    std::size_t i = 0;
    int n = 0;
    while (i < valid.size()) {
        // Stops only at a lead byte, so the last character kept is whole.
        if ((static_cast<unsigned char>(valid[i]) & 0xC0u) != 0x80u) {
            if (n == count) break;
            ++n;
        }
        ++i;
    }
    return std::string(valid.substr(0, i));
}

} // namespace Utf8

std::string InputField::Limit(std::string_view value, bool* cut) const {
    std::string clean = Utf8::WithoutControls(value);
    const bool over = characterLimit > 0 && Utf8::CountCodePoints(clean) > characterLimit;
    if (over) clean = Utf8::Prefix(clean, characterLimit);
    if (cut) *cut = over;
    return clean;
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    text_ = Limit(value);
    allSelected_ = false;
}

void InputField::SetText(std::string_view value) {
    // limitReached_ is updated even when the text stays the same, as when typing into a full
    // field.
    std::string next = Limit(value, &limitReached_);
    allSelected_ = false;
    if (next == text_) return;
    text_ = std::move(next);
    // Iterate over a copy, since a handler may change the list.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h();
}

void InputField::Append(std::string_view typed) {
    if (allSelected_) SetText(typed);
    else SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    if (allSelected_) {
        SetText({});
        return;
    }
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0u) == 0x80u) --i;
    SetText(std::string_view(text_).substr(0, i));
}

// Trailing spaces go first, then the word: "red car  " becomes "red ".
void InputField::DeleteWord() {
    if (allSelected_) {
        SetText({});
        return;
    }
    std::size_t end = text_.size();
    while (end > 0 && text_[end - 1] == ' ') --end;
    while (end > 0 && text_[end - 1] != ' ') --end;
    SetText(std::string_view(text_).substr(0, end));
}

} // namespace mk
