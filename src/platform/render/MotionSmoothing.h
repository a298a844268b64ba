#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class Rigidbody2D;
class World;

// Smooth motion at the display's rate while physics keeps its fixed step: physics bodies are
// drawn between their last two stepped positions, by how far game time has run into the next
// step. Drawing only; the simulation and headless screenshots see the real positions. A body
// that jumps (a teleport, a scene set-up) is drawn where it is.
class MotionSmoothing : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::AfterPhysics; }
    explicit MotionSmoothing(World& world) : world_(world) {}

    void PhysicsStep(float fixedDeltaTime) override;
    // Once per drawn frame, before OffsetFor.
    void BeginDraw();
    // Where things under `body` are drawn, relative to where they are.
    Vector2 OffsetFor(const Rigidbody2D* body) const;
    float Alpha() const { return alpha_; }

    static constexpr float kSnapDistance = 1.5f;  // units in one step: faster than anything runs

private:
    struct Track {
        Ref<Rigidbody2D> body;
        Vector2 previous, latest;
        Vector2 offset;
        std::uint64_t step = 0;
    };
    World& world_;
    std::vector<Track> tracks_;
    std::uint64_t steps_ = 0;
    int stepsSinceDraw_ = 0;
    double accumulator_ = 0;
    std::optional<double> drawnAt_;  // game time of the last drawing
    float alpha_ = 1;
};

} // namespace mk
