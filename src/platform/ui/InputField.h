#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/Text.h"

namespace mk {

// An editable UTF-8 text on one line. characterLimit counts code points (0: no limit); invalid
// byte sequences and control characters in what is typed, pasted or set are dropped. The whole
// text is selected when the field takes the focus (and by Ctrl+A): what is typed then replaces it.
class InputField : public Component {
public:
    int characterLimit = 0;
    std::vector<std::function<void()>> onValueChanged;
    bool focused = false;
    bool interactable = true;

    // How the text shows inside the field's rect (its background is an Image on the object).
    Color textColor{0.15f, 0.15f, 0.2f, 1};
    float fontSize = 44;  // reference pixels
    TextAlign alignment = TextAlign::Left;
    Words placeholder;  // shown while empty and not focused
    Color placeholderColor{0.45f, 0.45f, 0.5f, 1};
    Color selectionColor{0.62f, 0.8f, 1, 1};  // behind the text while all of it is selected

    const std::string& GetText() const { return text_; }
    // Shows `value` (cut to the limit) without telling the handlers, as scene set-up does.
    void SetTextWithoutNotify(std::string_view value);
    // Replaces the text as the user would; handlers run when it changed.
    void SetText(std::string_view value);
    // Typed text: replaces the text while all of it is selected.
    void Append(std::string_view typed);
    void Backspace();   // removes one code point, or the whole selected text
    void DeleteWord();  // Ctrl+Backspace: the last word and the spaces after it
    void SelectAll() { allSelected_ = !text_.empty(); }
    bool AllSelected() const { return allSelected_; }
    // The last edit was cut at characterLimit (a paste too long for it); the next edit that
    // fits clears it.
    bool LimitReached() const { return limitReached_; }

    bool IsBehaviour() const override { return false; }

private:
    std::string Limit(std::string_view value, bool* cut = nullptr) const;
    std::string text_;
    bool allSelected_ = false;
    bool limitReached_ = false;
};

namespace Utf8 {
// Only well-formed code points survive.
std::string Sanitize(std::string_view bytes);
// Well-formed text without control characters (C0, DEL, C1): one line, nothing invisible.
std::string WithoutControls(std::string_view bytes);
int CountCodePoints(std::string_view valid);
// The first `count` code points of well-formed text.
std::string Prefix(std::string_view valid, int count);
// The code point at s[i], moving i past it; a malformed byte reads as U+FFFD.
std::uint32_t Next(std::string_view s, std::size_t& i);
} // namespace Utf8

} // namespace mk
