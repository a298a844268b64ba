#pragma once
#include <string_view>

namespace mk {

// A component that answers clip events by name. The animator offers every event to each
// component of its object that implements this; components that don't can instead be bound
// on the controller (AnimatorController::BindEvent).
class AnimationEventTarget {
public:
    virtual ~AnimationEventTarget() = default;
    // True when the name was one of this component's operations; other names are ignored.
    virtual bool OnAnimationEvent(std::string_view functionName) = 0;
};

} // namespace mk
