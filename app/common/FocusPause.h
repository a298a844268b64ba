#pragma once
#include <functional>

#include "platform/FrameSystem.h"

namespace mk {

class Window;

// A race never runs on unseen: while the window is minimised or unfocused the window holds
// game time, and when the player comes back this opens the pause dialog, so the race resumes
// only when the player says so.
class FocusPause : public FrameSystem {
public:
    FocusPause(const Window& window, std::function<void()> openPause)
        : window_(window), openPause_(std::move(openPause)) {}
    void PlatformEvents(double realDeltaSeconds) override;

private:
    const Window& window_;
    std::function<void()> openPause_;
    bool wasHeld_ = false;
};

} // namespace mk
