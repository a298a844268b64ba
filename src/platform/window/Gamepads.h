#pragma once
#include <memory>
#include <string>

#include "platform/FrameSystem.h"

union SDL_Event;

namespace mk {

class World;

// Game controllers through SDL's game-controller API and the mapping database Debian's SDL
// ships: pads plugged in before or while the game runs are opened, pads pulled out are closed
// (one log line each), and their buttons and left stick go to PadInput. Events reach it from the
// window's event loop; without a window it takes them from SDL's queue itself.
class Gamepads : public FrameSystem {
public:
    // Starts SDL's controller support and adds the system to `world`; null with a logged line
    // when SDL cannot.
    static Gamepads* Open(World& world);
    ~Gamepads() override;

    // True when the event was a controller's (and is used up).
    bool Handle(const SDL_Event& event);
    int Count() const;
    // Every open pad rumbles at `strength` (0..1) for `seconds`; pads that cannot, do nothing.
    void Rumble(float strength, double seconds);

    void PlatformEvents(double realDeltaSeconds) override;

private:
    struct Impl;
    explicit Gamepads(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
