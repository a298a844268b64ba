#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "play/runner/FollowsRunner.h"

namespace mk {

class Movement;

// A runner's name tag: a text and an arrow that trail the runner in its colour.
class CanvasName : public Component, public FollowsRunner {
public:
    Ref<Text> textName;
    Ref<GameObject> arrow;           // shown over the player runner only
    Vector3 offset{};                // from the runner
    float smoothSpeed = 0.02f;       // fraction of the distance per rendered frame, used clamped to 0..1
    Ref<Transform> target;

    // The write-only Mov: binds the tag to a runner.
    void SetMov(Movement* value) override;
    void SetValuesMov();
    // Handler of "ManekenDestroy": the text shows only while the runner's body is drawn.
    void ChekLooseManeken();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Ref<Movement> mov;
};

} // namespace mk
