/*
 * Draws the interface's icons and panels from vector shapes and registers each drawing function
 * under a name. RegisterUiSprites hands the functions to Sprites once; each takes its box, tint,
 * corner radius and pixel scale from a SpriteDraw. Most wrap the box in a Frame to place shapes by
 * fractions of its size, with v growing downwards. Fixed dark and light overlays multiply their
 * alpha by the tint's, so a faded sprite fades as a whole. Later shapes cover earlier ones, so the
 * order of calls within a function matters.
 */
#include "content/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/Palette.h"
#include "platform/render/Painter.h"
#include "platform/render/Sprites.h"

namespace mk::ui {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Darkens by scaling the channels and leaves alpha alone, so shaded parts fade with the rest.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
// Moves each channel the fraction t of its way to white: 0.5 lifted by 0.3 becomes 0.65.
Color Lift(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
// Multiplies the alpha instead of replacing it, so an already translucent colour stays in
// proportion.
Color Faded(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Points of the sprite's box by fractions of its size.
struct Frame {
    // Held by reference, so a Frame must not outlive the SpriteDraw it was made from.
    const SpriteDraw& d;
    Vector2 P(float u, float v) const { return {d.x + d.width * u, d.y + d.height * v}; }
    float W(float u) const { return d.width * u; }
    float H(float v) const { return d.height * v; }
    // A fraction of the shorter side, for radii and stroke widths that must not stretch with the
    // box: at 200 by 100, S(0.1) is 10.
    float S(float f) const { return std::min(d.width, d.height) * f; }
    Vector2 C() const { return P(0.5f, 0.5f); }
};

// The points must form a convex outline, as FillConvex takes nothing else. Concave shapes are
// split into convex pieces, as in Ribbon and Sparkle.
void Poly(Painter& p, std::initializer_list<Vector2> pts, Color c) {
    std::vector<Vector2> v(pts);
    p.FillConvex(v.data(), static_cast<int>(v.size()), Fill::Solid(c));
}

void Line(Painter& p, std::initializer_list<Vector2> pts, float width, Color c, bool closed = false) {
    std::vector<Vector2> v(pts);
    p.Stroke(v.data(), static_cast<int>(v.size()), width, c, closed);
}

// Strokes an arc as a polyline through steps + 1 points, both ends included. Angles are in radians
// and run clockwise on screen because y grows downwards, so kPi to 2 * kPi passes over the top.
void Arc(Painter& p, Vector2 c, float r, float from, float to, float width, Color color) {
    std::vector<Vector2> pts;
    // At least six segments, so that a tiny arc still looks curved.
    const int steps = std::max(6, p.ArcSegments(r, std::fabs(to - from)));
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    p.Stroke(pts.data(), static_cast<int>(pts.size()), width, color, false);
}

// A banner: the band in front, its two ends behind it, lower, with a notch cut into each.
void Ribbon(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const Color tail = Shade(d.color, 0.8f);
    const Color fold = Shade(d.color, 0.55f);
    const float end = f.W(0.12f), inset = f.W(0.07f), notch = f.W(0.045f);
    // Offsets from the top of the box, not positions: d.y is added where they are used.
    const float top = f.H(0.26f), bottom = f.H(0.96f);
    // dir points from the tail's outer edge towards the band, 1 on the left and -1 on the right,
    // so the notch is cut inwards on both sides.
    auto tailAt = [&](float outer, float inner, float dir) {
        const Vector2 a{outer, d.y + top}, b{inner, d.y + top}, c{inner, d.y + bottom}, e{outer, d.y + bottom};
        const Vector2 cut{outer + dir * notch, d.y + (top + bottom) * 0.5f};
        // The notched end in two convex pieces that overlap on (cut, b, c) rather than meet
        // on an edge: two soft edges laid side by side let the backdrop through as a line.
        Poly(p, {a, b, c, cut}, tail);
        Poly(p, {cut, b, c, e}, tail);
    };
    // Each tail runs on behind the band by inset. In a box 100 wide the left tail spans 0 to 19
    // while the band starts at 12.
    tailAt(d.x, d.x + end + inset, 1);
    tailAt(d.x + d.width, d.x + d.width - end - inset, -1);
    const Vector2 min{d.x + end, d.y}, max{d.x + d.width - end, d.y + f.H(0.74f)};
    // Where the band folds back to its ends.
    Poly(p, {{min.x, max.y - f.H(0.02f)}, {min.x + inset, max.y}, {min.x + inset, d.y + bottom}}, fold);
    Poly(p, {{max.x, max.y - f.H(0.02f)}, {max.x - inset, d.y + bottom}, {max.x - inset, max.y}}, fold);
    // Drawn after the tails and before the band, so that the band casts its shadow on them.
    p.FillSoftRoundedRect(min + Vector2{0, 6 * d.pixelScale}, max + Vector2{0, 6 * d.pixelScale}, d.cornerRadius,
                          Faded({0, 0, 0, 1}, 0.22f * d.color.a), 8 * d.pixelScale);
    p.FillRoundedRect(min, max, d.cornerRadius, Fill::Vertical(Lift(d.color, 0.15f), min.y, d.color, max.y));
    p.FillRoundedRect(min + Vector2{f.W(0.03f), f.H(0.07f)}, {max.x - f.W(0.03f), min.y + f.H(0.2f)}, f.H(0.06f),
                      Fill::Solid(Faded({1, 1, 1, 1}, 0.22f * d.color.a)));
}

void Pause(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const float r = f.S(0.08f);
    p.FillRoundedRect(f.P(0.22f, 0.18f), f.P(0.42f, 0.82f), r, Fill::Solid(d.color));
    p.FillRoundedRect(f.P(0.58f, 0.18f), f.P(0.78f, 0.82f), r, Fill::Solid(d.color));
}

void Video(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    p.FillRoundedRect(f.P(0.06f, 0.24f), f.P(0.66f, 0.76f), f.S(0.12f), Fill::Solid(d.color));
    Poly(p, {f.P(0.7f, 0.5f), f.P(0.96f, 0.26f), f.P(0.96f, 0.74f)}, d.color);
}

void Home(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    Poly(p, {f.P(0.5f, 0.1f), f.P(0.94f, 0.5f), f.P(0.06f, 0.5f)}, d.color);
    p.FillRoundedRect(f.P(0.2f, 0.44f), f.P(0.8f, 0.9f), f.S(0.06f), Fill::Solid(d.color));
}

void Retry(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const float r = f.S(0.3f);
    // Sweeps 324 degrees clockwise, from -63 at the upper right through the bottom to 261, which
    // leaves a gap of 36 degrees near the top.
    Arc(p, f.C(), r, -kPi * 0.35f, kPi * 1.45f, f.S(0.13f), d.color);
    // The arrowhead sits on the arc's starting point. The angle and radius repeat those of the
    // arc, so they must change together.
    const Vector2 tip{f.C().x + std::cos(-kPi * 0.35f) * r, f.C().y + std::sin(-kPi * 0.35f) * r};
    Poly(p, {tip + Vector2{-f.S(0.2f), -f.S(0.08f)}, tip + Vector2{f.S(0.12f), -f.S(0.2f)}, tip + Vector2{f.S(0.08f), f.S(0.16f)}},
         d.color);
}

void Skip(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    // Each piece begins just before the last one ends, 0.44 against 0.46 and 0.8 against 0.82, so
    // the tips run into the next shape without a gap.
    Poly(p, {f.P(0.08f, 0.2f), f.P(0.46f, 0.5f), f.P(0.08f, 0.8f)}, d.color);
    Poly(p, {f.P(0.44f, 0.2f), f.P(0.82f, 0.5f), f.P(0.44f, 0.8f)}, d.color);
    p.FillRoundedRect(f.P(0.8f, 0.2f), f.P(0.92f, 0.8f), f.S(0.04f), Fill::Solid(d.color));
}

void Bag(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    // The handle is the upper half of a circle. Its ends, at 0.36 of the height, lie inside the
    // body that starts at 0.34 and is drawn over them.
    Arc(p, f.P(0.5f, 0.36f), f.S(0.18f), kPi, 2 * kPi, f.S(0.08f), d.color);
    p.FillRoundedRect(f.P(0.14f, 0.34f), f.P(0.86f, 0.92f), f.S(0.1f), Fill::Solid(d.color));
}

void Trophy(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const Color light = Lift(d.color, 0.35f);
    // The handles bulge outwards: 90 to 270 degrees is the left half of a circle, -90 to 90 the
    // right half. The cup is drawn afterwards and covers their inner ends.
    Arc(p, f.P(0.24f, 0.34f), f.S(0.13f), kPi * 0.5f, kPi * 1.5f, f.S(0.07f), d.color);
    Arc(p, f.P(0.76f, 0.34f), f.S(0.13f), -kPi * 0.5f, kPi * 0.5f, f.S(0.07f), d.color);
    p.FillRoundedRect(f.P(0.24f, 0.1f), f.P(0.76f, 0.3f), f.S(0.03f), Fill::Solid(d.color));
    // Reaches down to 0.56 of the height, so the stem, which starts at 0.5, overlaps the bowl
    // instead of merely touching it.
    p.FillEllipse(f.P(0.5f, 0.3f), {f.W(0.26f), f.H(0.26f)}, Fill::Solid(d.color));
    p.FillRoundedRect(f.P(0.44f, 0.5f), f.P(0.56f, 0.74f), f.S(0.02f), Fill::Solid(Shade(d.color, 0.85f)));
    p.FillRoundedRect(f.P(0.28f, 0.74f), f.P(0.72f, 0.9f), f.S(0.04f), Fill::Solid(Shade(d.color, 0.8f)));
    p.FillEllipse(f.P(0.4f, 0.24f), {f.W(0.05f), f.H(0.09f)}, Fill::Solid(Faded(light, 0.8f)));
}

void Crown(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    p.FillRoundedRect(f.P(0.12f, 0.56f), f.P(0.88f, 0.86f), f.S(0.05f), Fill::Solid(d.color));
    // The three spikes end at 0.6, below the band's top edge at 0.56, so no seam shows between
    // them and the band.
    Poly(p, {f.P(0.12f, 0.6f), f.P(0.12f, 0.22f), f.P(0.36f, 0.6f)}, d.color);
    Poly(p, {f.P(0.3f, 0.6f), f.P(0.5f, 0.14f), f.P(0.7f, 0.6f)}, d.color);
    Poly(p, {f.P(0.64f, 0.6f), f.P(0.88f, 0.22f), f.P(0.88f, 0.6f)}, d.color);
    // One ball on each spike's tip: the middle spike peaks at 0.14, the outer two at 0.22. These
    // heights must follow the points above. The exact comparison works because u takes the same
    // literal 0.5.
    for (float u : {0.12f, 0.5f, 0.88f}) p.FillEllipse(f.P(u, u == 0.5f ? 0.14f : 0.22f), {f.S(0.07f), f.S(0.07f)}, Fill::Solid(d.color));
    p.FillEllipse(f.P(0.5f, 0.71f), {f.S(0.07f), f.S(0.07f)}, Fill::Solid(Shade(d.color, 0.7f)));
}

void Medal(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    // The darker disc fills the box and the one above it stops at 0.42, leaving a rim 0.08 of the
    // box wide.
    p.FillEllipse(f.C(), {f.W(0.5f), f.H(0.5f)}, Fill::Solid(Shade(d.color, 0.78f)));
    p.FillEllipse(f.C(), {f.W(0.42f), f.H(0.42f)}, Fill::Vertical(Lift(d.color, 0.3f), f.P(0, 0.1f).y, d.color, f.P(0, 0.9f).y));
    p.FillEllipse(f.P(0.36f, 0.3f), {f.W(0.1f), f.H(0.06f)}, Fill::Solid(Faded({1, 1, 1, 1}, 0.5f * d.color.a)));
}

void Hand(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const Color outline = Faded({0.17f, 0.14f, 0.25f, 1}, d.color.a);
    const float o = f.S(0.05f);
    // Finger, palm and thumb, each widened by grow on every side.
    auto shape = [&](float grow, Color c) {
        p.FillCapsule(f.P(0.42f, 0.12f), f.P(0.42f, 0.5f), f.S(0.09f) + grow, Fill::Solid(c));
        p.FillRoundedRect(f.P(0.28f, 0.42f) - Vector2{grow, grow}, f.P(0.86f, 0.92f) + Vector2{grow, grow}, f.S(0.14f) + grow,
                          Fill::Solid(c));
        p.FillCapsule(f.P(0.3f, 0.62f), f.P(0.14f, 0.5f), f.S(0.08f) + grow, Fill::Solid(c));
    };
    // The whole silhouette goes down first in the outline colour and then again at true size, so
    // only a rim of width o stays visible. Outlining piece by piece would leave lines where the
    // fingers and palm join.
    shape(o, outline);
    shape(0, d.color);
    for (float u : {0.56f, 0.7f}) Line(p, {f.P(u, 0.46f), f.P(u, 0.6f)}, f.S(0.03f), Faded(outline, 0.35f));
}

// Soft light: nested shapes of low alpha, so the middle is brightest and the edge fades out.
void Glow(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    constexpr int kSteps = 7;
    const float soft = f.S(0.3f);
    // The layers share out the tint's alpha. With ordinary alpha blending, seven layers of 1/7
    // from an opaque tint reach about 0.66 in the middle, not 1.
    const Color layer = Faded(d.color, 1.f / kSteps);
    for (int i = 0; i < kSteps; ++i) {
        // The inset grows from 0 to 6/7 of soft. With a shorter side of 100 the last layer is
        // inset by about 25.7, so it still has a size of its own.
        const float in = soft * static_cast<float>(i) / kSteps;
        const Vector2 min = f.P(0, 0) + Vector2{in, in}, max = f.P(1, 1) - Vector2{in, in};
        // Half the shorter side rounds the ends fully: a circle in a square box, a pill in a long
        // one.
        const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
        p.FillRoundedRect(min, max, radius, Fill::Solid(layer));
    }
}

void Rays(Painter& p, const SpriteDraw& d, int step) {
    const Frame f{d};
    const Vector2 c = f.C();
    const float r = std::min(d.width, d.height) * 0.5f;
    constexpr int kRays = 12;
    // The picture repeats every 30 degrees because there are twelve rays, so the steps divide up
    // only that angle. Each of the 16 turns it by 1.875 degrees, and a step 16 would look like
    // step 0, which lets the animation loop without a jump.
    const float offset = 2 * kPi / kRays * static_cast<float>(step) / kRaySteps;
    for (int i = 0; i < kRays; ++i) {
        const float a = offset + 2 * kPi * static_cast<float>(i) / kRays;
        // Half a ray's angle, 6.75 degrees, so a ray fills 13.5 of its 30 degrees and the rest
        // stays open.
        const float half = kPi / kRays * 0.45f;
        Poly(p, {c, {c.x + std::cos(a - half) * r, c.y + std::sin(a - half) * r}, {c.x + std::cos(a + half) * r, c.y + std::sin(a + half) * r}},
             d.color);
    }
}

// A framed panel: shadow, then a full-size shape in the rim colour, then a smaller gradient on
// top. All three colours are multiplied by the tint, so a white tint shows them as given.
void Cell(Painter& p, const SpriteDraw& d, Color top, Color bottom, Color rim) {
    const Vector2 min{d.x, d.y}, max{d.x + d.width, d.y + d.height};
    const float s = d.pixelScale;
    p.FillSoftRoundedRect(min + Vector2{0, 6 * s}, max + Vector2{0, 6 * s}, d.cornerRadius, {0, 0, 0, 0.22f * d.color.a}, 12 * s);
    p.FillRoundedRect(min, max, d.cornerRadius, Fill::Solid(Multiply(rim, d.color)));
    const float b = 6 * s;
    // The corner radius shrinks by the same amount as the box, which keeps the rim equally wide
    // round the corners: 20 outside gives 14 inside at a pixel scale of 1. A radius smaller than
    // the rim ends at 0 rather than below it.
    p.FillRoundedRect(min + Vector2{b, b}, max - Vector2{b, b}, std::max(0.f, d.cornerRadius - b),
                      Fill::Vertical(Multiply(top, d.color), min.y, Multiply(bottom, d.color), max.y));
}

void Lock(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    // In a square box the half circle ends at 0.3 and 0.7 of the width, where the two straight
    // legs carry on down into the body.
    Arc(p, f.P(0.5f, 0.42f), f.S(0.2f), kPi, 2 * kPi, f.S(0.1f), d.color);
    Line(p, {f.P(0.3f, 0.42f), f.P(0.3f, 0.5f)}, f.S(0.1f), d.color);
    Line(p, {f.P(0.7f, 0.42f), f.P(0.7f, 0.5f)}, f.S(0.1f), d.color);
    p.FillRoundedRect(f.P(0.18f, 0.46f), f.P(0.82f, 0.9f), f.S(0.1f), Fill::Solid(d.color));
}

void Note(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    p.FillEllipse(f.P(0.28f, 0.76f), {f.W(0.14f), f.H(0.1f)}, Fill::Solid(d.color));
    p.FillEllipse(f.P(0.74f, 0.68f), {f.W(0.14f), f.H(0.1f)}, Fill::Solid(d.color));
    // Each stem starts at the height of its note head's centre, just inside the head's right edge,
    // so the two merge.
    Line(p, {f.P(0.4f, 0.76f), f.P(0.4f, 0.2f)}, f.S(0.07f), d.color);
    Line(p, {f.P(0.86f, 0.68f), f.P(0.86f, 0.12f)}, f.S(0.07f), d.color);
    // The slanted beam rises by 0.1 of the height, as the right stem does against the left, and
    // covers the tops of both.
    Poly(p, {f.P(0.37f, 0.16f), f.P(0.89f, 0.06f), f.P(0.89f, 0.2f), f.P(0.37f, 0.3f)}, d.color);
}

void Bubble(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const float s = d.pixelScale;
    // The body takes the upper 0.8 of the box and leaves the rest for the tail.
    const Vector2 min = f.P(0, 0), max = f.P(1, 0.8f);
    p.FillSoftRoundedRect(min + Vector2{0, 6 * s}, max + Vector2{0, 6 * s}, d.cornerRadius, {0, 0, 0, 0.25f * d.color.a}, 12 * s);
    // The tail starts at 0.78, slightly inside the body, so the two overlap and no line shows
    // between them.
    Poly(p, {f.P(0.42f, 0.78f), f.P(0.58f, 0.78f), f.P(0.5f, 1)}, d.color);
    p.FillRoundedRect(min, max, d.cornerRadius, Fill::Solid(d.color));
}

void BubbleRight(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const float s = d.pixelScale;
    const Vector2 min = f.P(0, 0), max = f.P(0.9f, 1);
    p.FillSoftRoundedRect(min + Vector2{0, 6 * s}, max + Vector2{0, 6 * s}, d.cornerRadius, {0, 0, 0, 0.25f * d.color.a}, 12 * s);
    // As in Bubble, but the tail points right: its base at 0.84 lies under the body, which ends at
    // 0.9, and its tip touches the box's edge.
    Poly(p, {f.P(0.84f, 0.34f), f.P(1, 0.5f), f.P(0.84f, 0.66f)}, d.color);
    p.FillRoundedRect(min, max, d.cornerRadius, Fill::Solid(d.color));
}

void Flag(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    Line(p, {f.P(0.18f, 0.08f), f.P(0.18f, 0.94f)}, f.S(0.08f), d.color);
    const Color dark = Faded({0.17f, 0.14f, 0.25f, 1}, d.color.a);
    const float x0 = 0.24f, x1 = 0.9f, y0 = 0.1f, y1 = 0.58f;
    // A light frame keeps the checks readable on dark ground too.
    p.FillRoundedRect(f.P(x0 - 0.04f, y0 - 0.04f), f.P(x1 + 0.04f, y1 + 0.04f), f.S(0.04f), Fill::Solid(d.color));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Only the dark checks are painted, 6 of the 12 cells. The others are the light frame
            // showing through.
            if ((row + col) % 2 == 0) continue;
            // A cell's right edge uses the same formula as the next cell's left edge, so the
            // checks line up. Column 1 runs from 0.405 to 0.57.
            const float u0 = x0 + (x1 - x0) * static_cast<float>(col) / 4, u1 = x0 + (x1 - x0) * static_cast<float>(col + 1) / 4;
            const float v0 = y0 + (y1 - y0) * static_cast<float>(row) / 3, v1 = y0 + (y1 - y0) * static_cast<float>(row + 1) / 3;
            p.FillRect(f.P(u0, v0), f.P(u1, v1), Fill::Solid(dark));
        }
}

void Person(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    p.FillEllipse(f.P(0.5f, 0.3f), {f.W(0.18f), f.H(0.18f)}, Fill::Solid(d.color));
    p.FillRoundedRect(f.P(0.2f, 0.54f), f.P(0.8f, 0.96f), f.S(0.2f), Fill::Solid(d.color));
}

void CardGradient(Painter& p, const SpriteDraw& d) {
    const Vector2 min{d.x, d.y}, max{d.x + d.width, d.y + d.height};
    const float s = d.pixelScale;
    p.FillSoftRoundedRect(min + Vector2{0, 8 * s}, max + Vector2{0, 8 * s}, d.cornerRadius, {0, 0, 0, 0.3f * d.color.a}, 18 * s);
    p.FillRoundedRect(min, max, d.cornerRadius, Fill::Vertical(Lift(d.color, 0.12f), min.y, Shade(d.color, 0.8f), max.y));
}

// A full-screen backdrop: a deep gradient with big soft bubbles of light, the same on every
// machine.
void Backdrop(Painter& p, const SpriteDraw& d) {
    const Vector2 min{d.x, d.y}, max{d.x + d.width, d.y + d.height};
    p.FillRect(min, max, Fill::Vertical(Lift(d.color, 0.18f), min.y, Shade(d.color, 0.55f), max.y));
    // Each row holds the centre as fractions of width and height, then the radius as a fraction of
    // the shorter side, so the spots stay round on any screen shape.
    const float spots[][3] = {{0.1f, 0.22f, 0.2f}, {0.88f, 0.12f, 0.15f}, {0.72f, 0.82f, 0.24f}, {0.22f, 0.9f, 0.12f},
                              {0.52f, 0.4f, 0.1f}, {0.97f, 0.58f, 0.11f}};
    for (const auto& s : spots) {
        const float r = std::min(d.width, d.height) * s[2];
        const Vector2 c{d.x + d.width * s[0], d.y + d.height * s[1]};
        for (int i = 0; i < 10; ++i) {
            // Ten discs shrink from the full radius to 0.19 of it. Each adds very little white,
            // and together they build up to roughly a tenth in the middle.
            const float k = 1 - 0.09f * static_cast<float>(i);
            p.FillEllipse(c, {r * k, r * k}, Fill::Solid({1, 1, 1, 0.011f * d.color.a}));
        }
    }
}

void Podium(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    p.FillEllipse(f.P(0.5f, 0.72f), {f.W(0.5f), f.H(0.28f)}, Fill::Solid({0, 0, 0, 0.14f * d.color.a}));
    p.FillEllipse(f.P(0.5f, 0.7f), {f.W(0.46f), f.H(0.24f)}, Fill::Solid({0, 0, 0, 0.14f * d.color.a}));
    // The side of a cylinder: this ellipse is its lower edge, and the rectangle joins it to the
    // top ellipse. All three span 0.02 to 0.98 of the width, so the outline has no steps.
    p.FillEllipse(f.P(0.5f, 0.62f), {f.W(0.48f), f.H(0.3f)}, Fill::Solid(Shade(d.color, 0.7f)));
    p.FillRect(f.P(0.02f, 0.42f), f.P(0.98f, 0.62f), Fill::Solid(Shade(d.color, 0.7f)));
    // The lit top goes last, as it has to cover the upper edge of the side.
    p.FillEllipse(f.P(0.5f, 0.42f), {f.W(0.48f), f.H(0.3f)}, Fill::Vertical(Lift(d.color, 0.25f), f.P(0, 0.12f).y, d.color, f.P(0, 0.72f).y));
}

void Chevron(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const float w = f.S(0.16f);
    Line(p, {f.P(0.16f, 0.52f), f.P(0.5f, 0.2f), f.P(0.84f, 0.52f)}, w, d.color);
    // The same stroke moved down by 0.32 of the height and fainter, so it trails the first.
    Line(p, {f.P(0.16f, 0.84f), f.P(0.5f, 0.52f), f.P(0.84f, 0.84f)}, w, Faded(d.color, 0.6f));
}

void Gear(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    const Vector2 c = f.C();
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart.
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        const Vector2 dir{std::cos(a), std::sin(a)};
        p.FillCapsule(c + dir * f.S(0.22f), c + dir * f.S(0.38f), f.S(0.08f), Fill::Solid(d.color));
    }
    const float r = f.S(0.3f);
    // A thick stroke makes the ring and leaves the hole open. It covers about 0.14 to 0.29 of the
    // shorter side from the centre, so the teeth, which start at 0.22, are rooted in it.
    Arc(p, c, r * 0.72f, 0, 2 * kPi, r * 0.5f, d.color);
}

void Sparkle(Painter& p, const SpriteDraw& d) {
    const Frame f{d};
    // A four-pointed star is concave, so each point is a convex piece of its own that reaches to
    // the centre.
    Poly(p, {f.P(0.5f, 0), f.P(0.6f, 0.4f), f.P(0.5f, 0.5f), f.P(0.4f, 0.4f)}, d.color);
    Poly(p, {f.P(1, 0.5f), f.P(0.6f, 0.6f), f.P(0.5f, 0.5f), f.P(0.6f, 0.4f)}, d.color);
    Poly(p, {f.P(0.5f, 1), f.P(0.4f, 0.6f), f.P(0.5f, 0.5f), f.P(0.6f, 0.6f)}, d.color);
    Poly(p, {f.P(0, 0.5f), f.P(0.4f, 0.4f), f.P(0.5f, 0.5f), f.P(0.4f, 0.6f)}, d.color);
    // The middle over the four points' shared edges, whose soft sides would show as a cross.
    Poly(p, {f.P(0.4f, 0.4f), f.P(0.6f, 0.4f), f.P(0.6f, 0.6f), f.P(0.4f, 0.6f)}, d.color);
}

} // namespace

void RegisterUiSprites() {
    // The initialiser of a static local runs once, even with several threads calling, so later
    // calls register nothing again.
    static const bool done = [] {
        Sprites::Register("ribbon", Ribbon);
        Sprites::Register("pause", Pause);
        Sprites::Register("video", Video);
        Sprites::Register("home", Home);
        Sprites::Register("retry", Retry);
        Sprites::Register("skip", Skip);
        Sprites::Register("bag", Bag);
        Sprites::Register("trophy", Trophy);
        Sprites::Register("crown", Crown);
        Sprites::Register("medal", Medal);
        Sprites::Register("hand", Hand);
        Sprites::Register("glow", Glow);
        // The step is captured by value, so each sprite keeps its own after the loop. UiSpin
        // builds these same names from its default prefix and 16 steps, so a change to kRaySteps
        // must be matched there.
        for (int i = 0; i < kRaySteps; ++i)
            Sprites::Register("rays" + std::to_string(i), [i](Painter& p, const SpriteDraw& d) { Rays(p, d, i); });
        // Cell needs three colours besides the usual arguments, so a lambda supplies them.
        Sprites::Register("cellBlue", [](Painter& p, const SpriteDraw& d) {
            Cell(p, d, palette::Hex(0xEAF4FF), palette::Hex(0xC9E2FF), palette::Hex(0x7DB8FF));
        });
        Sprites::Register("cellGreen", [](Painter& p, const SpriteDraw& d) {
            Cell(p, d, palette::Hex(0xE9FFE8), palette::Hex(0xB9F3B8), palette::Hex(0x35C95A));
        });
        Sprites::Register("lock", Lock);
        Sprites::Register("note", Note);
        Sprites::Register("bubble", Bubble);
        Sprites::Register("bubbleRight", BubbleRight);
        Sprites::Register("flag", Flag);
        Sprites::Register("person", Person);
        Sprites::Register("cardGradient", CardGradient);
        Sprites::Register("backdrop", Backdrop);
        Sprites::Register("podium", Podium);
        Sprites::Register("chevron", Chevron);
        Sprites::Register("gear", Gear);
        Sprites::Register("sparkle", Sparkle);
        return true;
    }();
    (void)done;
}

} // namespace mk::ui
