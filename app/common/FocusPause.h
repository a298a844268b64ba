#pragma once
#include <functional>

#include "platform/FrameSystem.h"

namespace mk {

// A race never runs on unseen: while the window is minimised or unfocused the window holds
// game time, and when the player comes back this opens the pause dialog, so the race resumes
// only when the player says so. Sound is held with the game, so nothing plays unseen either.
class FocusPause : public FrameSystem {
public:
    // `windowHeld`: true while the window holds the game (the window's HoldsGame);
    // `heldChanged` hears each change of that (the audio system's SetHeld).
    FocusPause(std::function<bool()> windowHeld, std::function<void()> openPause,
               std::function<void(bool)> heldChanged = {})
        : windowHeld_(std::move(windowHeld)), openPause_(std::move(openPause)), heldChanged_(std::move(heldChanged)) {}
    void PlatformEvents(double realDeltaSeconds) override;

private:
    std::function<bool()> windowHeld_;
    std::function<void()> openPause_;
    std::function<void(bool)> heldChanged_;
    bool wasHeld_ = false;
};

} // namespace mk
