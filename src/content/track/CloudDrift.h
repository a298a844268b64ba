#pragma once
#include <vector>

#include "platform/Component.h"

namespace mk {

// Lets the clouds below its object drift with the wind, each coming round again at the far
// end of the band they live in.
class CloudDrift : public Component {
public:
    float speed = 0.35f;  // units per second
    float minX = -20, maxX = 20;

    void Start() override;
    void Update() override;
    void OnWillDraw() override;

private:
    std::vector<float> startX_;
    double elapsed_ = 0;
};

} // namespace mk
