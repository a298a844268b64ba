#pragma once
#include "platform/Component.h"

namespace mk {

// The panel shown when every level has been played.
class DevelopPanel : public Component {
public:
    void CloseDevelopPanel();
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
