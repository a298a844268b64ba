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

// An editable UTF-8 text. characterLimit counts code points (0: no limit); invalid byte
// sequences in what is typed or pasted are dropped.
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

    const std::string& GetText() const { return text_; }
    // Shows `value` (cut to the limit) without telling the handlers, as scene set-up does.
    void SetTextWithoutNotify(std::string_view value);
    // Replaces the text as the user would; handlers run when it changed.
    void SetText(std::string_view value);
    void Append(std::string_view typed);
    void Backspace();  // removes one code point

    bool IsBehaviour() const override { return false; }

private:
    std::string Limit(std::string_view value) const;
    std::string text_;
};

namespace Utf8 {
// Only well-formed code points survive.
std::string Sanitize(std::string_view bytes);
int CountCodePoints(std::string_view valid);
// The first `count` code points of well-formed text.
std::string Prefix(std::string_view valid, int count);
// The code point at s[i], moving i past it; a malformed byte reads as U+FFFD.
std::uint32_t Next(std::string_view s, std::size_t& i);
} // namespace Utf8

} // namespace mk
