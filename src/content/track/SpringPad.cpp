/*
 * Runs a damped spring and draws it. Each fixed step counts the cooldown down, looks for a runner,
 * presses the pad if one is there, and then moves `squash_` and `speed_` on. OnWillDraw only reads
 * the squash to rebuild the shapes.
 */
#include "content/track/SpringPad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Palette.h"
#include "play/track/PhysicsLayers.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"

namespace mk {
namespace {
constexpr float kPressed = 0.45f;
constexpr float kStiffness = 420;  // of the wobble, per second squared
constexpr float kDamping = 9;
constexpr float kCooldown = 0.4f;
} // namespace

void SpringPad::Press() {
    // A runner is found on each step it stays, so without the cooldown the pad would be held down
    // and not bounce.
    if (cooldown_ > 0) return;
    squash_ = kPressed;
    speed_ = 0;
    cooldown_ = kCooldown;
}

void SpringPad::Start() { Draw(); }

void SpringPad::FixedUpdate() {
    const float dt = Time::Get().fixedDeltaTime;
    cooldown_ = std::max(0.f, cooldown_ - dt);
    // Runners do not collide with springs (their feet probe finds them), so look for them.
    const Vector3 at = transform().TransformPoint(Vector3{0, std::fabs(size.y) * 0.5f, 0});
    // By default the probe is a circle of radius 0.45 round the middle of the box's top edge.
    if (Physics2D::OverlapCircle(at.xy(), std::max(0.2f, std::fabs(size.x) * 0.45f), LayerMask::Of({layers::kRunner})))
        Press();
    // The speed is updated before the position uses it, which keeps a stiff spring stable at a
    // fixed step.
    speed_ += (-kStiffness * squash_ - kDamping * speed_) * dt;
    squash_ += speed_ * dt;
    // Both must be small, or the pad would stop while swinging through zero.
    if (std::fabs(squash_) < 1e-4f && std::fabs(speed_) < 1e-3f) squash_ = speed_ = 0;
}

void SpringPad::OnWillDraw() { Draw(); }

void SpringPad::Draw() {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    const float w = std::max(0.3f, std::fabs(size.x)), h = std::max(0.3f, std::fabs(size.y));
    const float bottom = -h * 0.5f;
    const float plate = std::min(0.16f, h * 0.2f);
    const float padHeight = std::min(0.22f, h * 0.3f);
    // At the default height the free coil is 0.42 long, and a squash of 0.45 leaves 0.231.
    const float coil = (h - plate - padHeight) * (1 - std::clamp(squash_, -0.3f, 0.8f));
    const float padY = bottom + plate + coil + padHeight * 0.5f;
    const Color ink = palette::Shade(metal, 0.45f);
    drawn->shapes.clear();
    drawn->Add(Shape::RoundedRect({0, bottom + plate * 0.5f}, {w * 0.9f, plate}, plate * 0.4f, palette::Shade(metal, 0.6f))
                   .WithOutline(ink, 0.03f));
    std::vector<Vector2> zigzag;
    constexpr int kTurns = 5;
    const float half = w * 0.32f;
    for (int i = 0; i <= kTurns * 2; ++i) {
        const float y = bottom + plate + coil * static_cast<float>(i) / (kTurns * 2);
        zigzag.push_back({i == 0 || i == kTurns * 2 ? 0 : (i % 2 ? half : -half), y});
    }
    drawn->Add(Shape::Polyline(zigzag, 0.075f, metal).WithOutline(ink, 0.02f));
    drawn->Add(Shape::RoundedRect({0, padY}, {w, padHeight}, padHeight * 0.45f, pad).WithOutline(palette::Shade(pad, 0.5f), 0.035f));
    drawn->Add(Shape::RoundedRect({0, padY + padHeight * 0.18f}, {w * 0.8f, padHeight * 0.22f}, padHeight * 0.1f,
                                  palette::Alpha(palette::kWhite, 0.45f)));
}

} // namespace mk
