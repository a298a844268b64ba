#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace mk {

// One widget as the renderer drew it, in output pixels (y down), in drawing order.
struct DrawnWidget {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    std::string name;     // the object's path from its canvas, for the report
    const void* parent = nullptr;  // the object it hangs from: widgets with the same one are parts of one widget
    std::string text;     // Text only: its words
    float x = 0, y = 0, w = 0, h = 0;  // its rectangle
    Color color{1, 1, 1, 1};
    // Text only: the ink of its lines (placed in the rectangle as drawn) and its rim.
    float inkX = 0, inkY = 0, inkW = 0, inkH = 0;
    Color outline{0, 0, 0, 0};
    bool cut = false;     // shortened with an ellipsis to fit
    bool message = false; // the game's own words (not a name or other data)
};

// What a player would call unfinished on one drawn screen: a text partly covered by a widget
// drawn after it, a text running out of its rectangle, the game's own words cut short to fit (a
// long name may be), a text below 4.5:1 against what is right behind it, a text on or against an
// image of its own widget (a button's icon) that is not the plate it is written on. Whatever lies
// under a full-screen veil is the dimmed background of a dialog and
// is left out; so is a widget laid over the whole of a text's rectangle (a state drawn over
// another, as a tab's highlight).
std::vector<std::string> AuditDrawnUi(const std::vector<DrawnWidget>& drawn, float screenW, float screenH);

// WCAG contrast ratio of two opaque colours, 1 to 21.
float ContrastRatio(Color a, Color b);

inline constexpr float kMinTextContrast = 4.5f;

} // namespace mk
