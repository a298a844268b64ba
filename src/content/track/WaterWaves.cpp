/*
 * Animates a pool by redrawing its shapes from the clock alone. Start and OnWillDraw both go
 * through Draw, which works out the moving points from the seconds it is given and keeps no motion
 * state between frames. Later steps index the shape list by its order: body, thick surface line,
 * thin highlight, then glints.
 */
#include "content/track/WaterWaves.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/art/Palette.h"
#include "platform/Time.h"

namespace mk {
namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void WaterWaves::Start() { Draw(0); }

void WaterWaves::OnWillDraw() { Draw(static_cast<float>(Time::Get().time)); }

void WaterWaves::Draw(float seconds) {
    ShapeRenderer* drawn = renderer.get();
    if (!drawn) return;
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const float top = h * 0.5f, left = -w * 0.5f;
    // One glint per 1.5 units plus one, so a width of 4 gives 3. The width check also keeps a zero
    // divisor out of the fmod below.
    const int glints = w > 0.05f ? static_cast<int>(w / 1.5f) + 1 : 0;
    const int steps = std::clamp(static_cast<int>(w / 0.15f), 2, 400);
    // Laid out once; later frames only move the points, so a pool costs no allocation.
    if (drawn->shapes.size() != static_cast<std::size_t>(3 + glints)) {
        drawn->shapes.clear();
        // The body ends one waveHeight below the top, the line the waves swing around: at 0.93 for
        // a height of 2.
        drawn->Add(Shape::Rect({0, -waveHeight * 0.5f}, {w, h - waveHeight}, {})
                       .WithGradient(palette::Alpha(palette::Lighten(color, 0.15f), 0.55f),
                                     palette::Alpha(palette::Shade(color, 0.6f), 0.8f)));
        drawn->Add(Shape::Polyline(std::vector<Vector2>(static_cast<std::size_t>(steps + 1)), 0.14f,
                                   palette::Alpha(palette::Lighten(color, 0.35f), 0.75f)));
        drawn->Add(Shape::Polyline(std::vector<Vector2>(static_cast<std::size_t>(steps + 1)), 0.05f,
                                   palette::Alpha(palette::kWhite, 0.8f)));
        for (int i = 0; i < glints; ++i) drawn->Add(Shape::Ellipse({0, 0}, {0.22f, 0.05f}, palette::kWhite));
    }
    auto surface = [&](std::vector<Vector2>& line, float lift, float shift) {
        for (int i = 0; i <= steps; ++i) {
            const float x = left + w * static_cast<float>(i) / static_cast<float>(steps);
            // The second, longer sine scales the wave between 0.4 and 1, so without lift the
            // crests stay within the top edge.
            const float y = top - waveHeight + lift +
                            waveHeight * std::sin(kTau * (x / waveLength - speed * seconds + shift)) *
                                (0.7f + 0.3f * std::sin(kTau * (x / (waveLength * 3.1f) + 0.13f * seconds)));
            line[static_cast<std::size_t>(i)] = {x, y};
        }
    };
    surface(drawn->shapes[1].points, 0, 0);
    surface(drawn->shapes[2].points, 0.04f, 0.15f);
    // Glints that come and go across the pool.
    for (int i = 0; i < glints; ++i) {
        Shape& glint = drawn->shapes[static_cast<std::size_t>(3 + i)];
        glint.center.x = left + std::fmod(0.9f + 1.7f * static_cast<float>(i) + 0.25f * seconds, w);
        // i * 7 % 5 runs 0, 2, 4, 1, 3, which scatters neighbouring glints over five depths.
        glint.center.y = top - 0.35f - 0.6f * std::fmod(0.37f * static_cast<float>(i * 7 % 5), 1.f) * std::min(1.f, h);
        const float a = 0.5f + 0.5f * std::sin(kTau * (0.5f * seconds + 0.31f * static_cast<float>(i)));
        glint.color.a = 0.35f * a;
        // In a pool 0.4 high the first glint lands at -0.15, under the limit of -0.1, and is
        // hidden.
        glint.visible = glint.center.y > -top + 0.1f;
    }
}

} // namespace mk
