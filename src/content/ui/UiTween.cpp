/*
 * Drives four kinds of interface motion from one component. Add sets a kind's default numbers and
 * leaves the rect or image for the caller to assign. OnEnable records the rect's home position or
 * size and restarts the motion; Update then computes each frame from that home, not from the last
 * frame, so rounding does not build up. Spin needs no home and only swaps sprite names.
 */
#include "content/ui/UiTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Time.h"

namespace mk {
namespace {

// Overshoots by about a tenth before it settles.
float EaseOutBack(float t) {
    // With u = t - 1 the curve starts at 1 - 2.70158 + 1.70158 = 0 and ends at 1.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

double RealDelta() { return static_cast<double>(Time::Get().unscaledDeltaTime); }

} // namespace

UiTween* UiTween::Add(GameObject& object, Kind kind) {
    auto* tween = object.AddComponent<UiTween>();
    tween->kind = kind;
    switch (kind) {
        case Kind::Bob: break;
        case Kind::Pulse: tween->frequency = 1.1f; break;
        case Kind::PopIn: tween->offset = {0, 140}; break;
        case Kind::Spin: tween->frequency = 6; break;
    }
    return tween;
}

void UiTween::OnEnable() {
    if (kind == Kind::Spin) return;
    RectTransform* r = rect.get();
    if (!r) return;
    // Read only once: a later enable may find the rect halfway through a motion, and taking that
    // as home would shift it for good.
    if (!hasHome_) {
        home_ = kind == Kind::Pulse ? r->sizeDelta : r->anchoredPosition;
        hasHome_ = true;
    }
    phase_ = 0;
    if (kind == Kind::Pulse) r->sizeDelta = home_;
    if (kind == Kind::PopIn) {
        elapsed_ = 0;
        done_ = false;
        r->anchoredPosition = home_ + offset;
    }
}

float UiTween::Wave() {
    phase_ += RealDelta() * frequency;
    phase_ -= std::floor(phase_);
    return static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
}

void UiTween::Update() {
    if (kind == Kind::Spin) {
        Image* target = image.get();
        if (!target || steps <= 0) return;
        phase_ += RealDelta() * frequency;
        phase_ = std::fmod(phase_, static_cast<double>(steps));
        target->sprite = prefix + std::to_string(static_cast<int>(phase_) % steps);
        return;
    }
    RectTransform* r = rect.get();
    if (!r) return;
    // Calmed, a widget rests where it belongs: no bobbing, no pulsing, no sliding in.
    if (Presentation::Of(gameObject().world()).reducedMotion) {
        if (kind == Kind::Pulse) r->sizeDelta = home_;
        else r->anchoredPosition = home_;
        // Ends a drop already under way, so it does not resume if motion is allowed again before
        // the next enable.
        done_ = true;
        return;
    }
    switch (kind) {
        case Kind::Bob: r->anchoredPosition = home_ + offset * Wave(); break;
        case Kind::Pulse: r->sizeDelta = home_ * (1 + amount * Wave()); break;
        case Kind::PopIn: {
            if (done_) return;
            elapsed_ += Time::Get().unscaledDeltaTime;
            // During the delay t stays 0 and the rect waits at home plus offset. With delay 0.1
            // and duration 0.42, 0.31 seconds elapsed gives t = 0.5. The floor of 0.01 avoids
            // dividing by zero.
            const float t = std::clamp((elapsed_ - delay) / std::max(0.01f, duration), 0.f, 1.f);
            r->anchoredPosition = home_ + offset * (1 - EaseOutBack(t));
            if (t >= 1) {
                r->anchoredPosition = home_;
                done_ = true;
            }
            break;
        }
        case Kind::Spin: break;
    }
}

} // namespace mk
