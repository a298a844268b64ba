#pragma once
#include <vector>

#include "platform/FrameSystem.h"

namespace mk {

class Animator;
class World;

// Steps every enabled animator on an active object once per frame, in the animation phase,
// in the order the animators were created. Animators add themselves when first awake.
// Poses reach the joints at once only while the world is drawn every frame; otherwise they
// wait for the next draw, since nothing else looks at the joints.
class AnimationSystem : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::Animation; }
    explicit AnimationSystem(World& world);

    void Animate(float deltaTime) override;
    void PrepareDraw() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const;

private:
    // Every animator's pending pose, written now (also for those turned off since their step).
    void ApplyPendingPoses();
    void Insert(Animator& animator);
    // Joins the animators that arrived meanwhile and drops the ones that left.
    void EndStepping();

    std::vector<Animator*> animators_;  // creation order; null where one left mid-step
    std::vector<Animator*> arrived_;    // added mid-step, joining after it
    bool stepping_ = false;
    bool drawnSinceStep_ = false;
};

} // namespace mk
