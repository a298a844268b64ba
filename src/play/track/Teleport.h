#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

// A teleport trigger (physics layer 14). A runner entering it comes out at `exit`.
class Teleport : public Component {
public:
    static constexpr int kLayer = 14;

    Ref<Teleport> exit;
    // Run direction of a runner that comes out here; only matters when this is someone's exit.
    bool right = false;

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
