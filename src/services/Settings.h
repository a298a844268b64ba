#pragma once
#include <string>

namespace mk {

// The player's own settings of the game, kept apart from the saved progress.
struct GameSettings {
    float musicVolume = 0.6f;    // 0..1
    float effectsVolume = 0.8f;  // 0..1
    bool mute = false;
    bool fullscreen = false;
    bool screenShake = true;
    std::string language;  // a catalog's code ("ru", "pt_BR"), "en"; empty follows the system
    bool ghostShown = true;      // the best earlier run races along, see-through
    float ghostOpacity = 0.5f;   // 0.1..1

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

} // namespace mk
