#pragma once
#include "platform/Component.h"

namespace mk {

// A rope of the track; read by the controller when a runner's body first touches it.
class Rope : public Component {
public:
    // Set: a runner that grabs the rope climbs it. Clear: it hangs on and slides down.
    bool up = false;

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
