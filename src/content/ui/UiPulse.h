#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// Breathes: the rectangle grows and shrinks by `amount` of its size, `frequency` times a
// second, to draw the eye to the button that moves the game on.
class UiPulse : public Component {
public:
    Ref<RectTransform> rect;
    float amount = 0.045f;
    float frequency = 1.1f;

    void OnEnable() override;
    void Update() override;

private:
    Vector2 base_{};
    bool hasBase_ = false;
    double phase_ = 0;
};

} // namespace mk
