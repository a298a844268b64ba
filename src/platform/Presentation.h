#pragma once
#include <string>
#include <string_view>

#include "platform/FrameSystem.h"

namespace mk {

class World;

// How the player asked the game to present itself, for whatever draws or feels: the settings
// hand it over, the looks and the input read it. One per world.
class Presentation : public FrameSystem {
public:
    explicit Presentation(World& world) : world_(world) {}
    static Presentation& Of(World& world);
    // The system asks for less motion (a browser's prefers-reduced-motion; elsewhere no).
    static bool SystemPrefersReducedMotion();

    // Drifting clouds, confetti, win bursts and pulsing buttons keep still or calm down.
    bool reducedMotion = false;
    // A jump pressed a moment before landing, or a moment after running off an edge, still
    // jumps (the player's runner only).
    bool forgivingInput = true;
    // The race's sound cues (a knock-out, a lap, the start) also show as words.
    bool soundCaptions = false;
    // Pads rumble (a phone vibrates) on a landing, a knock-out and the finish; 0 is off.
    float rumbleStrength = 0.75f;

    // A rumble of `intensity` (0..1 before the player's strength) for `seconds`: handed to the
    // pads and, in a browser, the phone's vibration. The last one is kept for whoever checks.
    struct Rumble {
        float strength = 0;  // as the pads get it, after the player's strength
        double seconds = 0;
        int serial = 0;
    };
    void RequestRumble(float intensity, double seconds);

    // One switch: any key or pad button ("J", "Left Shift", "pad x") may stand for the jump
    // keys (a jump in a race, a press on the focused widget elsewhere); with scanning on, the
    // focus ring steps on by itself every `scanSeconds` outside a race, so that one switch
    // drives the whole game.
    std::string jumpSwitch;
    double scanSeconds = 0;  // 0: no scanning
    // While the settings wait for the switch to bind, the next key or button is heard here.
    bool listeningForSwitch = false;
    std::string heardSwitch;
    enum class SwitchUse { None, Heard, Jump };
    // What a key or pad button named `name` is to the game now.
    SwitchUse TakeSwitch(std::string_view name);
    const Rumble& LastRumble() const { return rumble_; }

private:
    World& world_;
    Rumble rumble_;
};

} // namespace mk
