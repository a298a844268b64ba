#include "play/race/CameraFollow.h"

#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace mk {

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(CameraFollow& self) {
    return {
        {BusEvents::kWinLevel, Listener::Of(&self, &CameraFollow::WinLevel)},
        {BusEvents::kLooseLevel, Listener::Of(&self, &CameraFollow::WinLevel)},
    };
}

} // namespace

void CameraFollow::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void CameraFollow::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void CameraFollow::Start() {
    Log::Info("CameraFollowStart");
    StartCoroutine(StartSecLevel());
}

Coroutine CameraFollow::StartSecLevel() {
    co_await WaitForSeconds{1};
    isStartLevel = true;
}

void CameraFollow::LateUpdate() {
    Transform* followed = target.get();
    if (!followed) return;
    characterController2D = followed->gameObject().GetComponent<CharacterController2D>();
    if (!isStartLevel) return;
    // Its smoothing runs per frame, not per game second: a held race would drift on screen.
    if (World::Get().GameTimeHeld()) return;

    // A target without a controller has no run direction to look along.
    float lookAhead = 0;
    if (!endLevel && characterController2D) lookAhead = characterController2D->right ? kLookAhead : -kLookAhead;

    const Vector3 goal = followed->GetPosition() + offset + Vector3{lookAhead, 0, 0};
    const Vector3 position = transform().GetPosition();
    // Once per rendered frame, deliberately not scaled by the frame time.
    const float t = Mathf::Clamp01(smoothSpeed);
    transform().SetPosition(position + (goal - position) * t);
}

void CameraFollow::WinLevel() {
    smoothSpeed = kEndSmoothSpeed;
    offset = kEndOffset;
    endLevel = true;
}

} // namespace mk
