/*
 * Resolves a rectangle recursively: the parent's rectangle first, then the anchors as fractions of
 * it, then size, pivot and offset.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/World.h"

namespace mk {

Rect RectTransform::ScreenOf(const World& world) {
    return {world.screenLeft, 0, world.screenWidth, kReferenceHeight};
}

Rect RectTransform::WorldRect() const {
    Rect parent = ScreenOf(gameObject().world());
    if (Transform* p = transform().GetParent())
        if (auto* pr = p->gameObject().GetComponent<RectTransform>()) parent = pr->WorldRect();
    const float left = parent.x + parent.width * anchorMin.x;
    const float right = parent.x + parent.width * anchorMax.x;
    const float bottom = parent.y + parent.height * anchorMin.y;
    const float top = parent.y + parent.height * anchorMax.y;
    Rect r;
    // sizeDelta adds to the span between the anchors: with both at 0.5 the span is 0 and the width
    // is sizeDelta.x; stretched over 1920 with sizeDelta.x = -40 it is 1880.
    r.width = right - left + sizeDelta.x;
    r.height = top - bottom + sizeDelta.y;
    const float anchorX = left + (right - left) * pivot.x;
    const float anchorY = bottom + (top - bottom) * pivot.y;
    r.x = anchorX + anchoredPosition.x - r.width * pivot.x;
    r.y = anchorY + anchoredPosition.y - r.height * pivot.y;
    return r;
}

} // namespace mk
