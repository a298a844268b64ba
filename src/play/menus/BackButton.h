#pragma once
#include "platform/Component.h"

namespace mk {

// Marks the button that leaves its panel the way it came (a close cross, the pause dialog's
// RACE): the back key presses the topmost one that is shown.
class BackButton : public Component {
public:
    // Presses the shown back button of the panel opened last; false when none is shown.
    static bool PressTopmost();

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
