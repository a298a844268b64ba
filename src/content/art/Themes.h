#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace mk {

// The palette of a level: its sky and backdrop, the colours of its ground and walls, and the
// decoration drawn where the level names none.
struct Theme {
    std::string name;
    Color skyTop, skyBottom;
    Color sun;            // sun or moon
    bool night = false;   // a moon and stars instead of the sun
    Color farHills, midHills, nearHills;
    Color cloud;
    Color earthTop, earthBottom, earthLine, pebble;
    Color grassTop, grassBottom, grassLine;
    Color wallTop, wallBottom, wallLine;
    Color water;
    Color hill, hillStripe;  // the slides
    Color foliage;           // bushes and trees
    Color dust;
    std::string decoration;  // default decoration style
};

class Themes {
public:
    // "meadow" (the default, also for the empty name), "desert", "snow", "night", "candy",
    // "autumn", "beach".
    static const std::vector<Theme>& All();
    // Null for a name no theme has.
    static const Theme* Find(std::string_view name);
    static const Theme& Default();
};

} // namespace mk
