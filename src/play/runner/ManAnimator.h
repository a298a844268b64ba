#pragma once
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/animation/AnimationEventTarget.h"

namespace mk {

class Movement;

// Sits on the model's object so that the model's animation events reach its runner.
class ManAnimator : public Component, public AnimationEventTarget {
public:
    Ref<Movement> movement;

    // Animation event: the jump animation is over.
    void JumpStopping();
    bool OnAnimationEvent(std::string_view functionName) override;

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
