/*
 * Times how long a panel has been enabled, on the unscaled clock, and refuses presses on widgets
 * under it until kSeconds have passed.
 */
#include "platform/ui/PressSettle.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace mk {

void PressSettle::OnEnable() { shownAt_ = Time::Get().unscaledTime; }

bool PressSettle::Settled(const GameObject& widget) {
    const double now = Time::Get().unscaledTime;
    for (const Transform* t = &widget.transform(); t; t = t->GetParent()) {
        const auto* settle = t->gameObject().GetComponent<PressSettle>();
        // One unsettled ancestor is enough to refuse; the 1e-9 slack absorbs rounding at exactly
        // kSeconds.
        if (settle && settle->IsEnabled() && now - settle->shownAt_ < kSeconds - 1e-9) return false;
    }
    return true;
}

} // namespace mk
