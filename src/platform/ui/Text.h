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
    // A line wider than the rect (a long name, a long word) is drawn smaller until it fits,
    // down to half the size, instead of running out of its panel.
    bool shrinkToFit = false;
    // A rim round every glyph, so a label in a fixed colour (a runner's) reads on any backdrop.
    Color outline{0, 0, 0, 0};
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
