/*
 * Draws small pictures by name, each fitted to the box and colour it is given. A registry maps
 * names to drawing functions; the first use of it fills in the built-in ones, and content adds
 * more through Register. Draw looks a name up under a shared lock, then runs the function with the
 * lock released. The drawing functions keep no state of their own: they derive their sizes from
 * the box and paint back to front, so later fills cover earlier ones.
 */
#include "platform/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <shared_mutex>

#include "platform/render/Painter.h"

namespace mk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
// Moves the colour a fraction t towards `with` and keeps the alpha of `c`; the alpha of `with` is
// ignored. Mixing 0.5 with white at 0.18 gives 0.5 + 0.5 * 0.18 = 0.59.
Color Mix(Color c, Color with, float t) {
    return {c.r + (with.r - c.r) * t, c.g + (with.g - c.g) * t, c.b + (with.b - c.b) * t, c.a};
}
Vector2 Min(const SpriteDraw& d) { return {d.x, d.y}; }
Vector2 Max(const SpriteDraw& d) { return {d.x + d.width, d.y + d.height}; }
Vector2 Center(const SpriteDraw& d) { return {d.x + d.width * 0.5f, d.y + d.height * 0.5f}; }
float Short(const SpriteDraw& d) { return std::min(d.width, d.height); }
// A point given as fractions of the box, with v growing downwards: (0, 0) is the top left corner
// and (1, 1) the bottom right.
Vector2 At(const SpriteDraw& d, float u, float v) { return {d.x + d.width * u, d.y + d.height * v}; }

void Plain(Painter& p, const SpriteDraw& d) { p.FillRect(Min(d), Max(d), Fill::Solid(d.color)); }

void Rounded(Painter& p, const SpriteDraw& d) { p.FillRoundedRect(Min(d), Max(d), d.cornerRadius, Fill::Solid(d.color)); }

void Panel(Painter& p, const SpriteDraw& d) {
    const float s = d.pixelScale;
    const Vector2 drop{0, 7 * s};
    // The shadow goes first so that the panel covers its middle. It is shifted down past the box's
    // lower edge, and its alpha follows the panel's, so both fade together.
    p.FillSoftRoundedRect(Min(d) + drop, Max(d) + drop, d.cornerRadius, {0, 0, 0, 0.28f * d.color.a}, 18 * s);
    p.FillRoundedRect(Min(d), Max(d), d.cornerRadius, Fill::Solid(d.color));
}

void ButtonFace(Painter& p, const SpriteDraw& d) {
    // The lip is capped at a fifth of the height so that a low button keeps a face: at pixelScale
    // 1 a button 60 high gets a lip of 7, one 20 high a lip of 4.
    const float lip = std::min(7 * d.pixelScale, d.height * 0.2f);
    p.FillRoundedRect(Min(d), Max(d), d.cornerRadius, Fill::Solid(Shade(d.color, 0.72f)));
    const Vector2 faceMax{d.x + d.width, d.y + d.height - lip};
    // The face stops short of the bottom and leaves the darker shape below showing as the lip. The
    // gradient ends at the face's own lower edge, so it reaches the plain colour there.
    p.FillRoundedRect(Min(d), faceMax, d.cornerRadius,
                      Fill::Vertical(Mix(d.color, {1, 1, 1, 1}, 0.18f), d.y, d.color, faceMax.y));
}

void Bar(Painter& p, const SpriteDraw& d) { p.FillRoundedRect(Min(d), Max(d), Short(d) * 0.5f, Fill::Solid(d.color)); }

void Circle(Painter& p, const SpriteDraw& d) {
    p.FillEllipse(Center(d), {d.width * 0.5f, d.height * 0.5f}, Fill::Solid(d.color));
}

void Ring(Painter& p, const SpriteDraw& d) {
    // The path is drawn in by half the stroke width so that the stroke's outer edge lands on the
    // box. For a box of 100 × 100 the stroke is 12 wide and the path's radius 44, which reaches 44
    // + 6 = 50.
    const float w = Short(d) * 0.12f;
    const auto& path = p.EllipsePath(Center(d), {d.width * 0.5f - w * 0.5f, d.height * 0.5f - w * 0.5f});
    p.Stroke(path.data(), static_cast<int>(path.size()), w, d.color, true);
}

void Coin(Painter& p, const SpriteDraw& d) {
    const Vector2 c = Center(d);
    const Vector2 r{d.width * 0.5f, d.height * 0.5f};
    // The gold shades are multiplied by the box's colour: white leaves them as they are, and a
    // grey button state darkens the whole coin.
    p.FillEllipse(c, r, Fill::Solid(Multiply({0.80f, 0.52f, 0.08f, 1}, d.color)));
    // The gradient spans the full coin while the face covers only 82% of it, so the face shows the
    // middle part of the blend, from 0.09 to 0.91.
    p.FillEllipse(c, r * 0.82f, Fill::Vertical(Multiply({1.0f, 0.88f, 0.35f, 1}, d.color), c.y - r.y,
                                               Multiply({0.98f, 0.70f, 0.12f, 1}, d.color), c.y + r.y));
    const auto& inner = p.EllipsePath(c, r * 0.6f);
    p.Stroke(inner.data(), static_cast<int>(inner.size()), Short(d) * 0.05f, Multiply({0.86f, 0.58f, 0.10f, 1}, d.color), true);
    // The glint stays white under any tint and takes only the alpha, so that it fades with the
    // coin.
    p.FillEllipse({c.x - r.x * 0.3f, c.y - r.y * 0.34f}, {r.x * 0.16f, r.y * 0.1f}, Fill::Solid({1, 1, 1, 0.55f * d.color.a}));
}

void Star(Painter& p, const SpriteDraw& d) {
    const Vector2 c = Center(d);
    // Both radii come from the shorter side, so the star stays regular in an oblong box, where a
    // circle would stretch.
    const float outer = Short(d) * 0.5f, inner = outer * 0.45f;
    Vector2 tips[5], notches[5];
    for (int i = 0; i < 5; ++i) {
        // With y down, -90 degrees points up, so the first tip is at the top. Tips follow every 72
        // degrees, each with its notch 36 degrees later.
        const float a = -kPi * 0.5f + 2 * kPi * static_cast<float>(i) / 5;
        const float b = a + kPi / 5;
        tips[i] = {c.x + std::cos(a) * outer, c.y + std::sin(a) * outer};
        notches[i] = {c.x + std::cos(b) * inner, c.y + std::sin(b) * inner};
    }
    // A star is not convex: its five points, each reaching to the centre, and the centre over
    // their shared edges. Pieces that only met on an edge would show a line of backdrop there.
    for (int i = 0; i < 5; ++i) {
        // The notch before tip i is i - 1, written as i + 4 to stay in range: tip 0 lies between
        // notches 4 and 0.
        const Vector2 point[4] = {notches[(i + 4) % 5], tips[i], notches[i], c};
        p.FillConvex(point, 4, Fill::Solid(d.color));
    }
    p.FillConvex(notches, 5, Fill::Solid(d.color));
}

void Triangle(Painter& p, const SpriteDraw& d, Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 tri[3] = {At(d, a.x, a.y), At(d, b.x, b.y), At(d, c.x, c.y)};
    p.FillConvex(tri, 3, Fill::Solid(d.color));
}

void Check(Painter& p, const SpriteDraw& d) {
    const Vector2 line[3] = {At(d, 0.2f, 0.55f), At(d, 0.42f, 0.76f), At(d, 0.8f, 0.28f)};
    p.Stroke(line, 3, Short(d) * 0.14f, d.color, false);
}

void Cross(Painter& p, const SpriteDraw& d) {
    const Vector2 a[2] = {At(d, 0.24f, 0.24f), At(d, 0.76f, 0.76f)};
    const Vector2 b[2] = {At(d, 0.76f, 0.24f), At(d, 0.24f, 0.76f)};
    p.Stroke(a, 2, Short(d) * 0.13f, d.color, false);
    p.Stroke(b, 2, Short(d) * 0.13f, d.color, false);
}

void Shadow(Painter& p, const SpriteDraw& d) {
    // The feather is a quarter of the shorter side but at least one pixel, so a tiny box still
    // gets a soft edge.
    p.FillSoftRoundedRect(Min(d), Max(d), d.cornerRadius, d.color, std::max(1.f, Short(d) * 0.25f));
}

// The static is filled once, on first use, even when several threads arrive together; later access
// needs RegistryMutex. The transparent std::less<> lets find take a string_view without building a
// string.
std::map<std::string, SpriteFunction, std::less<>>& Registry() {
    static std::map<std::string, SpriteFunction, std::less<>> sprites = [] {
        std::map<std::string, SpriteFunction, std::less<>> m;
        m[""] = Plain;
        m["rect"] = Plain;
        m["rounded"] = Rounded;
        m["panel"] = Panel;
        m["button"] = ButtonFace;
        m["bar"] = Bar;
        m["circle"] = Circle;
        m["ring"] = Ring;
        m["coin"] = Coin;
        m["star"] = Star;
        m["arrow"] = [](Painter& p, const SpriteDraw& d) { Triangle(p, d, {0, 0}, {1, 0}, {0.5f, 1}); };
        m["arrowUp"] = [](Painter& p, const SpriteDraw& d) { Triangle(p, d, {0.5f, 0}, {1, 1}, {0, 1}); };
        m["arrowLeft"] = [](Painter& p, const SpriteDraw& d) { Triangle(p, d, {1, 0}, {1, 1}, {0, 0.5f}); };
        m["arrowRight"] = [](Painter& p, const SpriteDraw& d) { Triangle(p, d, {0, 0}, {1, 0.5f}, {0, 1}); };
        m["check"] = Check;
        m["cross"] = Cross;
        m["play"] = [](Painter& p, const SpriteDraw& d) { Triangle(p, d, {0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}); };
        m["shadow"] = Shadow;
        return m;
    }();
    return sprites;
}

// Content registers its sprites when it first builds, which races on several threads may do at
// once. A sprite is registered once and never replaced while drawn, so drawing holds no lock.
std::shared_mutex& RegistryMutex() {
    static std::shared_mutex mutex;
    return mutex;
}

} // namespace

void Sprites::Register(std::string name, SpriteFunction draw) {
    const std::unique_lock lock(RegistryMutex());
    Registry()[std::move(name)] = std::move(draw);
}

// Tells only whether the name is registered. An empty function counts here, while Draw returns
// false for it.
bool Sprites::Has(std::string_view name) {
    const std::shared_lock lock(RegistryMutex());
    return Registry().find(name) != Registry().end();
}

bool Sprites::Draw(std::string_view name, Painter& painter, const SpriteDraw& draw) {
    const SpriteFunction* found = nullptr;
    {
        // The lock covers only the lookup. Map nodes stay in place when others are inserted, so
        // `found` outlives it, and a sprite function may itself call Sprites without locking the
        // same mutex twice.
        const std::shared_lock lock(RegistryMutex());
        auto& registry = Registry();
        auto it = registry.find(name);
        if (it != registry.end() && it->second) found = &it->second;
    }
    if (!found) return false;
    (*found)(painter, draw);
    return true;
}

} // namespace mk
