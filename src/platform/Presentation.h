#pragma once
#include "platform/FrameSystem.h"

namespace mk {

class World;

// How the player asked the game to present itself, for whatever draws or feels: the settings
// hand it over, the looks and the input read it. One per world.
class Presentation : public FrameSystem {
public:
    explicit Presentation(World&) {}
    static Presentation& Of(World& world);

    // Drifting clouds, confetti, win bursts and pulsing buttons keep still or calm down.
    bool reducedMotion = false;
    // A jump pressed a moment before landing, or a moment after running off an edge, still
    // jumps (the player's runner only).
    bool forgivingInput = true;
    // The race's sound cues (a knock-out, a lap, the start) also show as words.
    bool soundCaptions = false;
};

} // namespace mk
