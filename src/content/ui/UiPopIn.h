#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// Each time its object is shown, its rectangle drops in from `from` (an offset in reference
// pixels) and settles with a little overshoot, after `delay` seconds. Real time, so a slow or
// fast game clock does not change how the interface moves.
class UiPopIn : public Component {
public:
    Ref<RectTransform> rect;
    Vector2 from{0, 140};
    float duration = 0.42f;
    float delay = 0;

    void OnEnable() override;
    void Update() override;

private:
    Vector2 home_{};
    bool hasHome_ = false;
    float elapsed_ = 0;
    bool done_ = true;
};

} // namespace mk
