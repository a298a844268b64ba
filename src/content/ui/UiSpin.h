#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"

namespace mk {

// Turns a sunburst by stepping its image through the sprites `prefix`0 .. `prefix`(steps-1).
class UiSpin : public Component {
public:
    Ref<Image> image;
    std::string prefix = "rays";
    int steps = 16;
    float stepsPerSecond = 6;

    void Update() override;

private:
    double phase_ = 0;
};

} // namespace mk
