#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace mk {

// A sling line between two scene points; a runner's ceiling probe rides along it.
// The level data must give both points, at different x.
class Sling : public Component {
public:
    Ref<Transform> slingPont;
    Ref<Transform> slingPont2;
    // Run direction of a runner that gets on the sling (true: right).
    bool right = false;

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
