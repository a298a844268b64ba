/*
 * Draws an animated portal from the clock alone: OnWillDraw passes the current time to Draw, which
 * clears the renderer and adds the shapes again from back to front. No animation state is stored,
 * so a given time gives the same picture. Without a renderer, Draw does nothing.
 */
#include "content/track/PortalSwirl.h"

#include <cmath>
#include <numbers>

#include "content/art/Palette.h"
#include "platform/Time.h"

namespace mk {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void PortalSwirl::Start() { Draw(0); }

void PortalSwirl::OnWillDraw() { Draw(static_cast<float>(Time::Get().time)); }

void PortalSwirl::Draw(float seconds) {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    const Vector2 s{std::fabs(size.x), std::fabs(size.y)};
    // Swings between 0 and 1, once every 1.25 seconds.
    const float pulse = 0.5f + 0.5f * std::sin(kTau * 0.8f * seconds);
    drawn->shapes.clear();
    drawn->Add(Shape::Ellipse({0, 0}, s * (1.28f + 0.06f * pulse), palette::Alpha(color, 0.18f + 0.08f * pulse)));
    drawn->Add(Shape::Ellipse({0, 0}, s, palette::Alpha(palette::Shade(color, 0.35f), 0.9f))
                   .WithOutline(palette::Lighten(color, 0.25f), 0.12f));
    for (int i = 0; i < 3; ++i) {
        // The arms shrink to 1, 0.76 and 0.52, and by default turn at 120, 168 and 216 degrees per
        // second.
        const float k = 1 - 0.24f * static_cast<float>(i);
        drawn->Add(Shape::Ellipse({0, 0}, {s.x * 0.8f * k, s.y * 0.34f * k},
                                  palette::Alpha(palette::Lighten(color, 0.2f + 0.2f * static_cast<float>(i)), 0.45f))
                       .Rotated(turnSpeed * seconds * (1 + 0.4f * static_cast<float>(i)) + 60.f * static_cast<float>(i)));
    }
    drawn->Add(Shape::Ellipse({0, 0}, s * 0.22f, palette::Alpha(palette::kWhite, 0.55f + 0.3f * pulse)));
    for (int i = 0; i < 6; ++i) {
        // Sparks keep a sixth of a turn apart and circle once in 4 seconds.
        const float a = kTau * (static_cast<float>(i) / 6 + 0.25f * seconds);
        const Vector2 p{std::cos(a) * s.x * 0.62f, std::sin(a) * s.y * 0.56f};
        drawn->Add(Shape::Circle(p, 0.045f + 0.02f * std::sin(3 * a + seconds), palette::Alpha(palette::kWhite, 0.85f)));
    }
}

} // namespace mk
