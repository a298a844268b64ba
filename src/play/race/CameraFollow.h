#pragma once
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "play/runner/CharacterController2D.h"

namespace mk {

// The race camera: holds still for the level's first second, then glides after the player
// runner looking ahead in its run direction; frames it from a fixed distance once the race ends.
class CameraFollow : public Component {
public:
    Ref<Transform> target;
    // Fraction of the remaining distance covered per rendered frame (used clamped to 0..1).
    float smoothSpeed = 0.125f;
    Vector3 offset{};
    Ref<CharacterController2D> characterController2D;
    bool endLevel = false;

    static constexpr float kLookAhead = 2;
    static constexpr float kEndSmoothSpeed = 0.03f;
    static constexpr Vector3 kEndOffset{0, 0, -15};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    // End-of-race framing, for a win and a loss alike.
    void WinLevel();

private:
    Coroutine StartSecLevel();

    bool isStartLevel = false;
};

} // namespace mk
