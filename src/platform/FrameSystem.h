#pragma once

namespace mk {

class World;

// Where a system steps among the others within every phase of the frame: lower ranks first,
// systems of one rank in the order they were added. The order is the frame's, not that of
// whoever happened to create a system first.
enum class SystemRank {
    Ui = 100,             // the UI pointer drops presses and focus on widgets that went away
    Window = 200,         // then the window's events; it also presents the drawn frame
    Ads = 300,            // SDK notices
    BeforePhysics = 400,  // what looks at the bodies before a step (after every FixedUpdate)
    Physics = 500,        // the physics step
    AfterPhysics = 600,   // what reads where the step left the bodies (motion smoothing)
    Animation = 700,
    Default = 1000,
};

// An engine subsystem stepped by the frame (physics, animation, ads, window, renderer).
// Each phase calls every system by its rank.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual SystemRank Rank() const { return SystemRank::Default; }
    // Frame step 1: platform events (input, UI pointer and text, window).
    virtual void PlatformEvents(double /*realDeltaSeconds*/) {}
    // Frame step 2: notices queued by SDKs are delivered here, on the main thread.
    virtual void DeliverNotices(double /*realDeltaSeconds*/) {}
    // Before each logical frame's game steps (3 to 10): what acts between frames, as the
    // player's input does, at a given logical frame.
    virtual void BeforeGameStep() {}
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
