/*
 * Spreads a set of particles once at the start, moves them each frame and rebuilds the renderer's
 * shapes from them before each draw. Start fills the list, Update ages and moves it until the
 * lifetime is over and then destroys the object, and Draw only reads that state. One age times the
 * opening flash, the delayed shells and the fading. Random numbers come from the component's own
 * seed, so the same seed and style spread the same pieces.
 */
#include "content/fx/WinBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/Palette.h"
#include "platform/GameObject.h"
#include "platform/Presentation.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace mk {
namespace {

using palette::Hex;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kColors[] = {Hex(0xFF4D6D), Hex(0xFFD23F), Hex(0x3FD0FF), Hex(0x7CFF4F),
                             Hex(0xB06CFF), Hex(0xFF8C42), Hex(0xFFFFFF)};
constexpr int kColorCount = static_cast<int>(sizeof(kColors) / sizeof(kColors[0]));

// Built from convex pieces: an inner pentagon and five triangles. Angle 0 points one tip up, and
// inner corner i lies 36 degrees past tip i, so tip 0 stands between corners 4 and 0.
void AddStar(std::vector<Shape>& out, Vector2 at, float radius, float angle, Color c) {
    Vector2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        const float a = angle + kPi * 0.5f + 2 * kPi * static_cast<float>(i) / 5;
        outer[i] = at + Vector2{std::cos(a), std::sin(a)} * radius;
        const float b = a + kPi / 5;
        inner[i] = at + Vector2{std::cos(b), std::sin(b)} * (radius * 0.45f);
    }
    out.push_back(Shape::Polygon({inner[0], inner[1], inner[2], inner[3], inner[4]}, c));
    for (int i = 0; i < 5; ++i) out.push_back(Shape::Polygon({inner[(i + 4) % 5], outer[i], inner[i]}, c));
}

} // namespace

// Steps a 32-bit congruential generator, whose unsigned overflow is the wanted wrap. The top 24
// bits fit a float exactly, so the result can be 0 but stays below 1.
float WinBurst::Next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void WinBurst::Start() {
    // Calmed, the win is the flash alone, without a cloud of flying pieces.
    if (!Presentation::Of(gameObject().world()).reducedMotion) Spawn();
    Draw();
}

// Braced values are worked out left to right, so the order of the Next calls is fixed; moving one
// changes the burst a seed gives.
void WinBurst::Spawn() {
    auto color = [&] { return kColors[static_cast<int>(Next() * kColorCount) % kColorCount]; };
    switch (style) {
        case Style::Confetti:
            for (int i = 0; i < 80; ++i) {
                // From 21.6 to 158.4 degrees: the paper leaves in an upward fan.
                const float a = kPi * (0.12f + 0.76f * Next());
                const float speed = 4 + 6 * Next();
                particles_.push_back({{0, 0}, {std::cos(a) * speed, std::sin(a) * speed}, kPi * 2 * Next(),
                                      (Next() - 0.5f) * 16, 0.07f + 0.05f * Next(), 0, 0.55f + 0.2f * Next(), color(), 0});
            }
            for (int i = 0; i < 10; ++i) {
                const float a = 2 * kPi * Next();
                const float speed = 2 + 3 * Next();
                particles_.push_back({{0, 0}, {std::cos(a) * speed, std::sin(a) * speed + 2}, 0, (Next() - 0.5f) * 6,
                                      0.16f + 0.08f * Next(), 0, 0.6f, Hex(0xFFD23F), 1});
            }
            break;
        case Style::Stars:
            for (int i = 0; i < 28; ++i) {
                // The jitter of up to 0.2 stays under the spacing of 2 pi / 28, about 0.224, so no
                // two stars swap places around the ring.
                const float a = 2 * kPi * static_cast<float>(i) / 28 + 0.2f * Next();
                const float speed = 3 + 3 * Next();
                const Color c = i % 3 ? Hex(0xFFD23F) : (i % 2 ? Hex(0xFFFFFF) : Hex(0xFF8C42));
                particles_.push_back({{0, 0}, {std::cos(a) * speed, std::sin(a) * speed + 1.5f}, 0, (Next() - 0.5f) * 8,
                                      0.12f + 0.12f * Next(), 0, 0.55f, c, 1});
            }
            break;
        case Style::Fireworks: {
            const Vector2 shells[3] = {{-2.2f, 0.6f}, {2.4f, 1.6f}, {0.2f, 2.6f}};
            for (int s = 0; s < 3; ++s) {
                // One colour for the whole shell, from indices 0 to 2, 2 to 4 or 4 to 6.
                const Color c = kColors[(s * 2 + static_cast<int>(Next() * 3)) % kColorCount];
                for (int i = 0; i < 40; ++i) {
                    const float a = 2 * kPi * static_cast<float>(i) / 40;
                    // Two rings per shell: a fast outer one and a slower inner one.
                    const float speed = (i % 2 ? 2.2f : 3.6f) + 1.0f * Next();
                    particles_.push_back({shells[s], {std::cos(a) * speed, std::sin(a) * speed}, 0, 0,
                                          0.1f + 0.04f * Next(), 0.4f * static_cast<float>(s), 0.45f, c, 2});
                }
            }
            break;
        }
    }
}

void WinBurst::Update() {
    if (done_) return;
    const float dt = Time::Get().deltaTime;
    age_ += dt;
    const float gravity = style == Style::Fireworks ? -2.f : style == Style::Stars ? -3.5f : -6.f;
    const float drag = style == Style::Confetti ? 2.2f : 1.3f;
    for (Particle& p : particles_) {
        if (age_ < p.delay) continue;
        p.velocity.y += gravity * dt;
        // Clamped because a long frame, over about 0.45 s for confetti, would otherwise turn the
        // velocity round.
        p.velocity = p.velocity * std::max(0.f, 1 - drag * dt);
        // Paper flutters from side to side as it falls.
        if (p.kind == 0) p.velocity.x += std::sin(age_ * 9 + p.spin) * 2.5f * dt;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // Also ends a calmed burst, which has no particles but keeps its object this long.
    if (age_ >= lifetime) {
        done_ = true;
        World::Get().Destroy(&gameObject());
    }
}

void WinBurst::OnWillDraw() { Draw(); }

void WinBurst::Draw() {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    drawn->shapes.clear();
    // A flash where it bursts.
    if (age_ < 0.35f) {
        const float t = age_ / 0.35f;
        std::vector<Vector2> ring;
        for (int i = 0; i < 24; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / 24;
            ring.push_back(Vector2{std::cos(a), std::sin(a)} * (0.3f + 2.2f * t));
        }
        drawn->shapes.push_back(Shape::Polyline(std::move(ring), 0.12f * (1 - t), palette::Alpha(Hex(0xFFF3C4), 1 - t), true));
    }
    for (const Particle& p : particles_) {
        const float local = age_ - p.delay;
        if (local < 0) continue;
        // Fading runs over the time left after the delay, so late shells also end with the object:
        // with lifetime 3 and delay 0.8 the span is 2.2 and sparks fade from age 1.79. The floor
        // avoids dividing by zero when the delay uses up the lifetime.
        const float span = std::max(0.01f, lifetime - p.delay);
        const float t = local / span;
        const float alpha = t < p.fadeFrom ? 1 : std::max(0.f, 1 - (t - p.fadeFrom) / (1 - p.fadeFrom));
        if (alpha <= 0) continue;
        const Color c = palette::Alpha(p.color, alpha);
        switch (p.kind) {
            case 0: {
                // A strip seen edge-on now and then as it turns.
                const float width = p.size * 2 * (0.35f + 0.65f * std::fabs(std::cos(p.angle * 1.7f)));
                drawn->shapes.push_back(Shape::Rect(p.position, {width, p.size}, c).Rotated(p.angle * 180 / kPi));
                break;
            }
            case 1: AddStar(drawn->shapes, p.position, p.size, p.angle, c); break;
            default: {
                // The tail covers 0.06 s of travel, so faster sparks draw longer streaks.
                const Vector2 tail = p.position - p.velocity * 0.06f;
                drawn->shapes.push_back(Shape::Capsule(tail, p.position, p.size * 0.6f, palette::Alpha(c, alpha * 0.6f)));
                drawn->shapes.push_back(Shape::Circle(p.position, p.size, palette::Alpha(palette::Lighten(p.color, 0.5f), alpha)));
                break;
            }
        }
    }
}

} // namespace mk
