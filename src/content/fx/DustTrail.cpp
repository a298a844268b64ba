/*
 * Keeps a short list of dust puffs in world space and turns them into circles in the object's own
 * space. Update fires a requested burst, emits the regular puffs, then moves, ages and removes
 * them; Draw rebuilds the shapes from that list. Burst only notes the time, so a landing can be
 * reported while the dust is hidden.
 */
#include "content/fx/DustTrail.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace mk {
namespace {

constexpr double kBurstKeep = 0.25;  // a landing seen later than this kicks up nothing
constexpr int kBurstPuffs = 6;
constexpr std::size_t kMaxPuffs = 32;

// +1 when the runner (our parents) faces right.
float Facing(const Transform& t) {
    // Each mirrored ancestor flips the sign, so two of them cancel out. The walk starts at the
    // parent, leaving out our own scale.
    float sign = 1;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent())
        if (p->GetLocalScale().x < 0) sign = -sign;
    return sign;
}

} // namespace

void DustTrail::Burst() { burstAsked_ = Time::Get().time; }

void DustTrail::OnEnable() {
    // Puffs of an earlier run along the ground belong to a place long left behind.
    puffs_.clear();
    // Zero makes the first Update with time passing emit a puff at once.
    untilNext_ = 0;
    // Replaces shapes left in the renderer from before the object was hidden.
    Draw();
}

float DustTrail::Next() {
    // Unsigned overflow wraps by design. The top 24 bits fit a float exactly, so the result stays
    // below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void DustTrail::Emit(Vector2 at, Vector2 velocity, float size) {
    // At the cap the oldest puff, at the front, makes room.
    if (puffs_.size() >= kMaxPuffs) puffs_.erase(puffs_.begin());
    puffs_.push_back({at, velocity, 0, lifetime * (0.75f + 0.5f * Next()), size});
}

void DustTrail::Update() {
    const float dt = Time::Get().deltaTime;
    const Vector2 feet = transform().GetPosition().xy();
    const float back = -Facing(transform());

    if (burstAsked_ >= 0) {
        if (Time::Get().time - burstAsked_ <= kBurstKeep)
            for (int i = 0; i < kBurstPuffs; ++i) {
                const float side = i % 2 ? 1.f : -1.f;
                Emit(feet, {side * (0.8f + 1.2f * Next()), 0.3f + 0.5f * Next()}, 0.07f + 0.05f * Next());
            }
        // Cleared even when the request was too old, so it is handled once.
        burstAsked_ = -1;
    }
    untilNext_ -= dt;
    // A long frame may owe several puffs. A paused game has dt 0 and emits none; interval must be
    // above zero or the loop wouldn't end.
    while (untilNext_ <= 0 && dt > 0) {
        untilNext_ += interval * (0.7f + 0.6f * Next());
        Emit(feet + Vector2{back * 0.1f, 0}, {back * (0.6f + 0.8f * Next()), 0.35f + 0.5f * Next()},
             0.06f + 0.04f * Next());
    }
    for (Puff& p : puffs_) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
        // The clamp stops a frame longer than 0.4 s from reversing the drift.
        p.velocity = p.velocity * std::max(0.f, 1 - 2.5f * dt);
    }
    std::erase_if(puffs_, [](const Puff& p) { return p.age >= p.life; });
}

void DustTrail::OnWillDraw() { Draw(); }

void DustTrail::Draw() {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    drawn->shapes.resize(puffs_.size());
    for (std::size_t i = 0; i < puffs_.size(); ++i) {
        const Puff& p = puffs_[i];
        const float t = std::clamp(p.age / p.life, 0.f, 1.f);
        // Converted anew at each draw, because the object moves on while the puffs stay put.
        const Vector3 local = transform().InverseTransformPoint(Vector3{p.position.x, p.position.y, 0});
        const float radius = p.size * (1 + 1.8f * t);
        Color c = color;
        // Squared for a quick fade: halfway through its life a puff has a quarter of its opacity.
        c.a *= (1 - t) * (1 - t);
        drawn->shapes[i] = Shape::Circle(local.xy(), radius, c);
    }
}

} // namespace mk
