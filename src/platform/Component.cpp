/*
 * Ties a component to its object and world: enabling, routines and the default per-frame hooks.
 * Those defaults act as probes: running one shows that it is not overridden, and it records this
 * in emptyHooks_ or hearsTransform_. Most of the rest goes through gameObject_, which
 * GameObject::Attach sets after construction, so a component's constructor must not call it.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace mk {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::FixedUpdate() { emptyHooks_ |= kNoFixedUpdate; }
void Component::Update() { emptyHooks_ |= kNoUpdate; }
void Component::LateUpdate() { emptyHooks_ |= kNoLateUpdate; }
void Component::OnWillDraw() { emptyHooks_ |= kNoWillDraw; }

void Component::OnTransformChanged() {
    if (!hearsTransform_) return;
    hearsTransform_ = false;
    // Takes back the one listener Attach counted for this component; the flag above keeps it from
    // being subtracted twice.
    gameObject_->transform_.AddListeners(-1);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_->live_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    // On a destroyed object only the flag changes; no hook runs.
    if (gameObject_->destroyed_) {
        enabled_ = enabled;
        return;
    }
    const bool active = gameObject_->live_ && gameObject_->activeInHierarchy();
    if (!enabled) {
        // Cleared before the hook, so OnDisable already sees IsEnabled() as false.
        enabled_ = false;
        if (active) OnDisable();
    } else {
        enabled_ = true;
        if (active) gameObject_->world_->EnableComponent(*this);
    }
}

std::uint64_t Component::StartCoroutine(Coroutine routine) {
    return gameObject_->world_->StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(std::uint64_t id) { gameObject_->world_->StopRoutine(*this, id); }
void Component::StopAllCoroutines() { gameObject_->world_->StopRoutinesOf(*this); }

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    const Time& clock = Time::Get();
    const double wait = seconds > 0 ? static_cast<double>(seconds) : 0.0;  // NaN is not > 0
    h.promise().resumeAt = clock.time + wait;
    h.promise().suspendFrame = clock.frameCount;
}

} // namespace mk
