#pragma once
#include "platform/Component.h"

namespace mk {

// The pause dialog of a level: while it is open the race stands still, and its answers either
// resume the race where it stopped or abandon it.
class PauseLevel : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Abandons the race for the menu scene; nothing of it is saved.
    void OtvetYes();
    // Closes the dialog: the race goes on.
    void OtvetNo();

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
