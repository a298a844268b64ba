/*
 * Restacks a column whenever its widgets are shown or hidden. The first Layout has Measure turn
 * the built positions into slots; later passes reuse those slots and read only which members are
 * active. Layout writes y alone, so each widget keeps its x.
 */
#include "content/ui/UiColumn.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace mk {

namespace {
RectTransform* RectOfObject(const Ref<GameObject>& ref) {
    GameObject* o = ref.get();
    return o ? o->GetComponent<RectTransform>() : nullptr;
}
} // namespace

// The built positions are the plan; read once, before anything moved.
void UiColumn::Measure() {
    float lastBottom = 0;
    for (const Ref<GameObject>& item : items) {
        const RectTransform* rt = RectOfObject(item);
        if (!rt) continue;
        const float height = rt->sizeDelta.y;
        const float top = rt->anchoredPosition.y + height * 0.5f;
        if (!slots_.empty() && slots_.back().top == top) {
            slots_.back().members.push_back(item);
            slots_.back().height = std::max(slots_.back().height, height);
            lastBottom = std::min(lastBottom, top - height);
            continue;
        }
        Slot slot;
        slot.members.push_back(item);
        slot.top = top;
        slot.height = height;
        slot.gapBefore = slots_.empty() ? 0 : lastBottom - top;
        if (slots_.empty()) spanTop_ = top;
        slots_.push_back(slot);
        lastBottom = top - height;
    }
    spanHeight_ = spanTop_ - lastBottom;
}

void UiColumn::Layout() {
    // Must come before the first move below, since measuring moved widgets would record the wrong
    // gaps.
    if (slots_.empty()) Measure();
    const auto shown = [](const Slot& s) {
        return std::any_of(s.members.begin(), s.members.end(), [](const Ref<GameObject>& m) {
            const GameObject* o = m.get();
            return o && o->activeSelf();
        });
    };
    float packed = 0;
    bool first = true;
    for (const Slot& s : slots_) {
        if (!shown(s)) continue;
        packed += s.height + (first ? 0 : s.gapBefore);
        first = false;
    }
    // Half the unused span goes above the stack. Three 100-high slots with gaps of 20 span 340;
    // with the middle one hidden, packed is 220 and the stack starts 60 lower.
    float cursor = spanTop_ - (spanHeight_ - packed) * 0.5f;
    first = true;
    for (const Slot& s : slots_) {
        if (!shown(s)) continue;
        if (!first) cursor -= s.gapBefore;
        first = false;
        for (const Ref<GameObject>& m : s.members)
            if (RectTransform* rt = RectOfObject(m)) rt->anchoredPosition.y = cursor - rt->sizeDelta.y * 0.5f;
        cursor -= s.height;
    }
}

} // namespace mk
