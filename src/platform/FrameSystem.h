#pragma once

namespace mk {

class World;

// An engine subsystem stepped by the frame (physics, animation, ads, window, renderer).
// Each phase calls every system in the order they were added to the World.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Frame step 1: platform events (input, UI pointer and text, window).
    virtual void PlatformEvents(double /*realDeltaSeconds*/) {}
    // Frame step 2: notices queued by SDKs are delivered here, on the main thread.
    virtual void DeliverNotices(double /*realDeltaSeconds*/) {}
    // Frame step 5, once per fixed step, after every FixedUpdate.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    // Frame step 8.
    virtual void Animate(float /*deltaTime*/) {}
    // Frame step 12.
    virtual void Render() {}
    // Right before the World is drawn (by a window, a screenshot, any drawing path): bring what
    // only drawing looks at up to date. Not part of the frame: a windowless run never calls it.
    virtual void PrepareDraw() {}
    // While true the game's time stands still and steps 3 to 10 are skipped (a showing video,
    // a minimised window).
    virtual bool HoldsGame() const { return false; }
};

} // namespace mk
