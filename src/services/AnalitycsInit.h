#pragma once
#include "platform/Component.h"

namespace mk {

// Logs the login event on its first frame, each time a scene that holds it is loaded.
class AnalitycsInit : public Component {
public:
    void Start() override;
};

} // namespace mk
