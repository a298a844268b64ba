/*
 * Each LateUpdate bounces the arrow and copies the text's colour to its fill; once, it also puts
 * the tag over its target.
 */
#include "content/fx/NameTagArrow.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "play/race/CanvasName.h"

namespace mk {

void NameTagArrow::LateUpdate() {
    // The absolute sine gives frequency bounces a second: at 2, t = 0.25 s is a peak, at 34 + 9 =
    // 43.
    const float t = static_cast<float>(Time::Get().time);
    if (RectTransform* r = rect.get())
        r->anchoredPosition.y = restY + bounce * std::fabs(std::sin(std::numbers::pi_v<float> * frequency * t));
    CanvasName* owner = tag.get();
    if (!owner) return;
    if (Image* image = fill.get())
        if (const Text* label = owner->textName.get()) image->color = label->color;
    // Retried until a target exists, then left alone so that the tag's own following takes over.
    if (!placed_)
        if (const Transform* followed = owner->target.get()) {
            owner->transform().SetPosition(followed->GetPosition() + owner->offset);
            placed_ = true;
        }
}

} // namespace mk
