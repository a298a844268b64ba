#include "platform/render/MotionSmoothing.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

void MotionSmoothing::PhysicsStep(float) {
    ++steps_;
    ++stepsSinceDraw_;
    RenderRegistry* registry = RenderRegistry::Find(world_);
    if (!registry) return;
    std::erase_if(tracks_, [](const Track& t) { return !t.body; });
    for (ShapeRenderer* r : registry->renderers) {
        Rigidbody2D* body = r->FindAncestry(registry->structureEpoch).body.get();
        if (!body) continue;
        auto it = std::find_if(tracks_.begin(), tracks_.end(), [body](const Track& t) { return t.body.get() == body; });
        const Vector2 now = body->transform().GetPosition().xy();
        // Several renderers can share a body. The first one updates the track and stamps it with
        // this step, so the others leave it alone; a new track starts with both positions equal
        // and does not glide.
        if (it == tracks_.end()) {
            tracks_.push_back({body, now, now, {}, steps_});
        } else if (it->step != steps_) {
            // Missed steps (the body was hidden) start over rather than glide.
            it->previous = it->step + 1 == steps_ ? it->latest : now;
            it->latest = now;
            it->step = steps_;
        }
    }
}

void MotionSmoothing::BeginDraw() {
    const Time& clock = world_.Clock();
    const double fixed = clock.fixedDeltaTime;
    // The frame's own count of the time not yet stepped, as the frame keeps it.
    // Game time run since the last drawing: a window may have run several logical frames or none.
    const double ran = drawnAt_ ? clock.time - *drawnAt_ : clock.deltaTime;
    drawnAt_ = clock.time;
    accumulator_ = std::clamp(accumulator_ + ran - stepsSinceDraw_ * fixed, 0.0, fixed);
    stepsSinceDraw_ = 0;
    // A window drawing between logical frames shows the part of the next one already owed.
    alpha_ = fixed > 0 ? static_cast<float>(std::min((accumulator_ + clock.drawLead) / fixed, 1.0)) : 1.f;
    if (!std::isfinite(alpha_)) alpha_ = 1;
    for (Track& t : tracks_) {
        t.offset = {};
        Rigidbody2D* body = t.body.get();
        if (!body || t.step != steps_) continue;
        const Vector2 now = body->transform().GetPosition().xy();
        const Vector2 moved = t.latest - t.previous;
        if (moved.SqrMagnitude() > kSnapDistance * kSnapDistance ||
            (now - t.latest).SqrMagnitude() > kSnapDistance * kSnapDistance)
            continue;
        const Vector2 drawn = t.previous + moved * alpha_;
        t.offset = drawn - now;
        if (!std::isfinite(t.offset.x) || !std::isfinite(t.offset.y)) t.offset = {};
    }
}

Vector2 MotionSmoothing::OffsetFor(const Rigidbody2D* body) const {
    for (const Track& t : tracks_)
        if (t.body.get() == body) return t.offset;
    return {};
}

} // namespace mk
