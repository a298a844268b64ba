#pragma once
#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

// A bar between minValue and maxValue; values outside (or not finite) show clamped.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    // Drawn as a rounded bar filled from the left.
    Color fillColor{0.35f, 0.82f, 0.30f, 1};
    Color backgroundColor{0, 0, 0, 0.35f};

    float NormalizedValue() const {
        if (!(maxValue > minValue) || !std::isfinite(value)) return 0;
        return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
    }
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
