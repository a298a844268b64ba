#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// Whenever its own object is shown, shows (or, with `shown` false, hides) other objects: the
// coin balance comes up with the end-of-race panels, where the reward is paid, and the race
// readouts make way for them.
class UiShowAlong : public Component {
public:
    std::vector<Ref<GameObject>> targets;
    bool shown = true;

    void OnEnable() override;
};

} // namespace mk
