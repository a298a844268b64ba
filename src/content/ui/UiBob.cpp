/*
 * Swings a widget on a sine around its captured position, in unscaled time.
 */
#include "content/ui/UiBob.h"

#include <cmath>
#include <numbers>

#include "platform/Time.h"

namespace mk {

void UiBob::OnEnable() {
    RectTransform* r = rect.get();
    if (!r) return;
    // Captured once: on a later enable the rect may still stand mid-swing, and home would drift.
    if (!hasHome_) {
        home_ = r->anchoredPosition;
        hasHome_ = true;
    }
    phase_ = 0;
}

void UiBob::Update() {
    RectTransform* r = rect.get();
    if (!r) return;
    phase_ += static_cast<double>(Time::Get().unscaledDeltaTime) * frequency;
    phase_ -= std::floor(phase_);
    const float s = static_cast<float>(std::sin(phase_ * 2 * std::numbers::pi));
    r->anchoredPosition = home_ + offset * s;
}

} // namespace mk
