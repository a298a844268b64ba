/*
 * Scales a rectangle by a sine wave in unscaled time, around the size it had when first enabled.
 */
#include "content/ui/UiPulse.h"

#include <cmath>
#include <numbers>

#include "platform/Time.h"

namespace mk {

void UiPulse::OnEnable() {
    RectTransform* r = rect.get();
    if (!r) return;
    if (!hasBase_) {
        base_ = r->sizeDelta;
        hasBase_ = true;
    }
    phase_ = 0;
    r->sizeDelta = base_;
}

void UiPulse::Update() {
    RectTransform* r = rect.get();
    if (!r) return;
    phase_ += static_cast<double>(Time::Get().unscaledDeltaTime) * frequency;
    // Keeping only the fraction of a cycle stops the phase from growing and losing precision.
    phase_ -= std::floor(phase_);
    const float k = 1 + amount * static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
    r->sizeDelta = base_ * k;
}

} // namespace mk
