#pragma once
#include "platform/Component.h"

namespace mk {

// The answers of the pause dialog in a level.
class PauseLevel : public Component {
public:
    // Abandons the race for the menu scene; nothing of it is saved.
    void OtvetYes();
    // Closes the dialog.
    void OtvetNo();

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
