/*
 * Watches the slot's child count: a change in Update switches the placeholder and starts or
 * cancels a timer, which then drives the card's size.
 */
#include "content/panels/PanelsLoadingSlot.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace mk {

void SlotReveal::OnEnable() {
    // The resting size is taken only once, so enabling again in mid-swell can't make a swollen
    // size the base.
    if (RectTransform* r = card.get(); r && !hasBase_) {
        base_ = r->sizeDelta;
        hasBase_ = true;
    }
    filled_ = false;
    // A negative time means no swell is running.
    since_ = -1;
    Update();
}

void SlotReveal::Update() {
    const Transform* s = slot.get();
    const bool filled = s && s->ChildCount() > 0;
    if (filled != filled_) {
        filled_ = filled;
        if (GameObject* p = placeholder.get()) p->SetActive(!filled);
        since_ = filled ? 0 : -1;
    }
    RectTransform* r = card.get();
    if (!r || since_ < 0) return;
    since_ += Time::Get().unscaledDeltaTime;
    const float t = std::clamp(since_ / std::max(0.01f, duration), 0.f, 1.f);
    // A quick swell that settles back: sin over half a period, fading.
    const float k = 1 + bounce * std::sin(t * 3.14159265f) * (1 - t * 0.5f);
    // Halfway, the default bounce gives 1 + 0.12 * 1 * 0.75 = 1.09.
    r->sizeDelta = base_ * k;
    if (t >= 1) {
        r->sizeDelta = base_;
        since_ = -1;
    }
}

} // namespace mk
