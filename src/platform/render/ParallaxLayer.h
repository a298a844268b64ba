#pragma once
#include "platform/Component.h"

namespace mk {

// World renderers under this object move with the camera by (1 − factor): 1 is the ground
// plane, 0 stays fixed on screen (a sky), values between drift slower (far hills).
class ParallaxLayer : public Component {
public:
    float factor = 0.5f;
    bool IsBehaviour() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace mk
