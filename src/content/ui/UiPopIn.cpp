/*
 * Slides a rectangle from an offset to its home position in unscaled time, starting over on each
 * enable.
 */
#include "content/ui/UiPopIn.h"

#include <algorithm>

#include "platform/Time.h"

namespace mk {
namespace {

// Overshoots by about a tenth before it settles.
float EaseOutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

} // namespace

void UiPopIn::OnEnable() {
    RectTransform* r = rect.get();
    if (!r) return;
    // Home is read only once, since a later enable may find the rectangle still displaced in
    // mid-slide.
    if (!hasHome_) {
        home_ = r->anchoredPosition;
        hasHome_ = true;
    }
    elapsed_ = 0;
    done_ = false;
    r->anchoredPosition = home_ + from;
}

void UiPopIn::Update() {
    RectTransform* r = rect.get();
    if (done_ || !r) return;
    elapsed_ += Time::Get().unscaledDeltaTime;
    const float t = std::clamp((elapsed_ - delay) / std::max(0.01f, duration), 0.f, 1.f);
    // Runs from 1 at the start to 0 at home, dipping below 0 during the overshoot.
    const float k = 1 - EaseOutBack(t);
    r->anchoredPosition = home_ + from * k;
    if (t >= 1) {
        r->anchoredPosition = home_;
        done_ = true;
    }
}

} // namespace mk
