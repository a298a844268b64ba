/*
 * Start records where each child cloud stands, Update advances a clock, and OnWillDraw derives the
 * positions afresh from the two, so rounding errors don't pile up from frame to frame.
 */
#include "content/track/CloudDrift.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Time.h"

namespace mk {

void CloudDrift::Start() {
    startX_.clear();
    for (const Transform* child : transform().Children()) startX_.push_back(child->GetLocalPosition().x);
}

void CloudDrift::Update() {
    if (!Presentation::Of(gameObject().world()).reducedMotion) elapsed_ += Time::Get().deltaTime;
}

// Clouds are only looks: they are placed for a draw, from the time that has passed.
void CloudDrift::OnWillDraw() {
    const float span = maxX - minX;
    if (!(span > 0)) return;
    const auto& children = transform().Children();
    for (std::size_t i = 0; i < children.size() && i < startX_.size(); ++i) {
        Vector3 p = children[i]->GetLocalPosition();
        const double along = static_cast<double>(startX_[i] - minX) + speed * elapsed_;
        // Wraps into the band: with -20 to 20, an `along` of 50 leaves 10, so x is -10.
        p.x = minX + static_cast<float>(along - std::floor(along / span) * span);
        children[i]->SetLocalPosition(p);
    }
}

} // namespace mk
