#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// A runner's card on the loading panel: a question mark until the loader puts the runner's
// model into the slot, then a little bounce as it arrives.
class SlotReveal : public Component {
public:
    Ref<Transform> slot;
    Ref<GameObject> placeholder;
    Ref<RectTransform> card;
    float bounce = 0.12f;
    float duration = 0.32f;

    void OnEnable() override;
    void Update() override;

private:
    Vector2 base_{};
    bool hasBase_ = false;
    bool filled_ = false;
    float since_ = -1;
};

} // namespace mk
