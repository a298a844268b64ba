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
    bool reducedMotion = false;  // clouds, confetti, bursts and pulsing buttons keep still
    bool forgivingInput = true;  // a jump pressed a moment early or late still jumps
    bool soundCaptions = false;  // the race's sound cues also show as words (always when muted)
    bool rumble = true;           // pads rumble, phones vibrate
    float rumbleStrength = 0.75f; // 0..1
    std::string jumpSwitch;       // a key or pad button that jumps too ("J", "pad x"); empty: none
    float scanSeconds = 0;        // one-switch scanning: the focus steps on this often; 0 is off
    // Until the player picks reduced motion, it follows the system's wish (a browser's
    // prefers-reduced-motion) and is not written down.
    bool reducedMotionChosen = false;
    bool ghostShown = true;      // the best earlier run races along, see-through
    float ghostOpacity = 0.5f;   // 0.1..1

    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

} // namespace mk
