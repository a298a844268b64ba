#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Words.h"

namespace mk {

enum class TextAlign { Left, Center, Right };

// A UTF-8 label; "\r\n" or "\n" breaks a line, and lines wider than the rect wrap at spaces
// unless `wrap` is off. Lines are centred vertically in the rect.
class Text : public Component {
public:
    Words text;
    Color color{1, 1, 1, 1};
    float fontSize = 48;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool shadow = true;
    bool wrap = true;
    // A text too big for its rect (a long name, a long translation) is drawn smaller until it
    // fits, down to half the size: a line wider than the rect, or wrapped lines taller than it.
    // What still does not fit is cut short with an ellipsis.
    bool shrinkToFit = true;
    // A rim round every glyph, so a label in a fixed colour (a runner's) reads on any backdrop.
    Color outline{0, 0, 0, 0};
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
