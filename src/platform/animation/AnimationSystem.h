#pragma once
#include <vector>

#include "platform/FrameSystem.h"

namespace mk {

class Animator;
class World;

// Steps every enabled animator on an active object once per frame, in the animation phase,
// in the order the animators were created. Animators add themselves when first awake.
class AnimationSystem : public FrameSystem {
public:
    explicit AnimationSystem(World& world);

    void Animate(float deltaTime) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    int Count() const;

private:
    void Insert(Animator& animator);

    std::vector<Animator*> animators_;  // creation order; null where one left mid-step
    std::vector<Animator*> arrived_;    // added mid-step, joining after it
    bool stepping_ = false;
};

} // namespace mk
