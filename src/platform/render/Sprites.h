#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace mk {

class Painter;

// What an Image asks its sprite to draw: a box in output pixels (y down, top-left corner).
struct SpriteDraw {
    float x = 0, y = 0, width = 0, height = 0;
    Color color{1, 1, 1, 1};  // the Image's colour, with the button state applied
    float cornerRadius = 0;   // output pixels
    float pixelScale = 1;     // output pixels per reference pixel (shadow offsets, rims)
};

using SpriteFunction = std::function<void(Painter&, const SpriteDraw&)>;

// The procedural pictures that Image widgets name. Built in: "" and "rect" (a plain box),
// "panel" (rounded, with a soft drop shadow), "rounded", "button" (rounded with a darker lower
// lip), "bar" (a pill), "circle", "ring", "coin", "star", "arrow" (pointing down), "arrowUp",
// "arrowLeft", "arrowRight", "check", "cross", "play", "shadow". Content adds its own by name.
class Sprites {
public:
    // Replaces a sprite of the same name.
    static void Register(std::string name, SpriteFunction draw);
    static bool Has(std::string_view name);
    // False when no sprite has that name (nothing drawn).
    static bool Draw(std::string_view name, Painter& painter, const SpriteDraw& draw);
};

} // namespace mk
