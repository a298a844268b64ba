#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// Floats back and forth along `offset` (reference pixels), `frequency` times a second: the
// hint hand, the tutorial's tap marker.
class UiBob : public Component {
public:
    Ref<RectTransform> rect;
    Vector2 offset{0, 18};
    float frequency = 1.4f;

    void OnEnable() override;
    void Update() override;

private:
    Vector2 home_{};
    bool hasHome_ = false;
    double phase_ = 0;
};

} // namespace mk
