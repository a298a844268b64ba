/*
 * Draws the pieces of a track (ground, walls, slides, ropes, slings, swings, bars, arrows and the
 * finish) as stacks of simple shapes. Positions are in the element's local frame, which
 * LocalPoints, LocalSize and LocalCentre derive from the level data. Later shapes cover earlier
 * ones, so the order of the Add calls is part of each picture. Noise replaces random numbers, so
 * an element looks the same each time it is drawn. The functions only add shapes; clearing the
 * renderer is up to the caller.
 */
#include "content/track/TrackArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "content/art/Palette.h"

namespace mk::trackArt {
namespace {

using palette::Alpha;
using palette::Hex;
using palette::Lighten;
using palette::Shade;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBedrock = 14;  // how far ground at the level's bottom carries on below it


// The chord-closed part of a circle between two angles (radians): convex.
Shape Segment(Vector2 c, float radius, float from, float to, Color color) {
    std::vector<Vector2> points;
    constexpr int kSteps = 16;
    // Both ends of the arc are included, so 16 steps give 17 points and the polygon's closing edge
    // is the chord.
    for (int i = 0; i <= kSteps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / kSteps;
        points.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
    return Shape::Polygon(std::move(points), color);
}

// `size` is half the chevron's height and also the distance from its open ends to its tip. The
// sign `d` swaps the sides.
void Chevron(ShapeRenderer& r, Vector2 at, float size, bool pointRight, Color c, float width) {
    const float d = pointRight ? 1.f : -1.f;
    r.Add(Shape::Polyline({{at.x - d * size * 0.5f, at.y + size}, {at.x + d * size * 0.5f, at.y}, {at.x - d * size * 0.5f, at.y - size}},
                          width, c));
}

void GroundRect(ShapeRenderer& r, const LevelElement& e, const Theme& t, float levelBottom) {
    const float w = e.size.x, h = e.size.y;
    const float top = h * 0.5f;
    // Limited to half of each side, so the rounding cannot exceed a small slab.
    const float corner = std::min({0.3f, w * 0.5f, h * 0.5f});
    // Only an unrotated box that touches the level's bottom gets deep earth. The extension is
    // drawn in the local frame, so on a rotated box it would run off at an angle.
    const bool based = e.rotation == 0 && e.position.y - top <= levelBottom + 0.01f;
    if (based) {
        // Deep earth under the level; the level's own part keeps the earth's gradient.
        const float extra = kBedrock;
        // Growing the height by `extra` and lowering the centre by half of it leaves the top edge
        // where it was and moves just the bottom down.
        r.Add(Lined(Shape::RoundedRect({0, -extra * 0.5f}, {w, h + extra}, corner, Shade(t.earthBottom, 0.9f)), t.earthLine, 0.05f));
        // This gradient starts with the colour the level's own part ends with, so the two meet
        // without a visible step. Both are 0.05 narrower than the body, so its outline still
        // shows.
        r.Add(Shape::Rect({0, -top - extra * 0.5f}, {w - 0.05f, extra}, {}).WithGradient(t.earthBottom, Shade(t.earthBottom, 0.7f)));
        r.Add(Shape::Rect({0, 0}, {w - 0.05f, h - 0.05f}, {}).WithGradient(t.earthTop, t.earthBottom));
        const int deep = std::min(90, static_cast<int>(w * 0.8f));
        for (int i = 0; i < deep; ++i) {
            const float x = -w * 0.5f + 0.3f + (w - 0.6f) * Noise(e.id, 5000 + 2 * i);
            // Scatters these pebbles from 0.3 to 7.3 below the level's part, about the upper half
            // of the deep earth.
            const float y = -top - 0.3f - 7 * Noise(e.id, 5001 + 2 * i);
            const float size = 0.1f + 0.14f * Noise(e.id, 7000 + i);
            r.Add(Shape::Ellipse({x, y}, {size * 1.6f, size}, t.pebble));
        }
    } else {
        r.Add(Lined(Shape::RoundedRect({0, 0}, {w, h}, corner, {}).WithGradient(t.earthTop, t.earthBottom), t.earthLine, 0.05f));
    }
    // Thin slabs get no pebbles, as the turf takes up much of their height.
    if (h > 0.9f) {
        // The count follows the area below the turf: a slab 6 by 2 gives 6 * 1.4 * 0.7 = 5.88, so
        // 5 pebbles. The cap limits the number of shapes on huge blocks.
        const int pebbles = std::min(70, static_cast<int>(w * (h - 0.6f) * 0.7f));
        for (int i = 0; i < pebbles; ++i) {
            const float x = -w * 0.5f + 0.25f + (w - 0.5f) * Noise(e.id, 3 * i);
            // Keeps pebbles between 0.2 above the underside and 0.6 below the top, clear of the
            // turf band.
            const float y = -top + 0.2f + (h - 0.8f) * Noise(e.id, 3 * i + 1);
            const float s = 0.08f + 0.1f * Noise(e.id, 3 * i + 2);
            r.Add(Shape::Ellipse({x, y}, {s * 1.5f, s}, t.pebble));
        }
    }
    // The turf is 0.4 thick, or 60% of the height on thin slabs. Its band rises 0.04 above the
    // surface.
    const float g = std::min(0.4f, h * 0.6f);
    const float bandY = top - g * 0.5f + 0.04f;
    // Drips of turf hang over the earth; the band hides their upper halves.
    for (float x = -w * 0.5f + 0.32f; x < w * 0.5f - 0.25f; x += 0.55f + 0.2f * Noise(e.id, static_cast<int>(x * 10) + 999)) {
        // Keyed by the drip's position, since this loop keeps no counter. A drip hangs 0.14 to
        // 0.24 below the band.
        const float drop = 0.14f + 0.1f * Noise(e.id, static_cast<int>(x * 7) + 555);
        // Ends the row as soon as a drip would come within 0.05 of the underside, so none pokes
        // out below a thin slab.
        if (top - g - drop < -top + 0.05f) break;
        r.Add(Lined(Shape::Ellipse({x, top - g + 0.04f}, {0.36f, drop * 2}, t.grassBottom), t.grassLine, 0.035f));
    }
    // Added after the drips, and 0.06 wider than the earth so that it overhangs both ends.
    r.Add(Shape::RoundedRect({0, bandY}, {w + 0.06f, g}, std::min(g * 0.5f, 0.16f), {}).WithGradient(t.grassTop, t.grassBottom));
    // The turf's outline over the top and down its ends; the drips draw its lower edge.
    const float l = -w * 0.5f - 0.03f, rr = w * 0.5f + 0.03f, low = top - g + 0.08f, high = top + 0.04f;
    r.Add(Shape::Polyline({{l, low}, {l, high - 0.1f}, {l + 0.04f, high - 0.03f}, {l + 0.12f, high}, {rr - 0.12f, high},
                           {rr - 0.04f, high - 0.03f}, {rr, high - 0.1f}, {rr, low}},
                          0.04f, t.grassLine));
    r.Add(Shape::Polyline({{l + 0.18f, top - 0.05f}, {rr - 0.18f, top - 0.05f}}, 0.04f, Alpha(palette::kWhite, 0.35f)));
    // Tufts and the odd flower along the top.
    for (int i = 0; i < static_cast<int>(w / 0.9f); ++i) {
        const float x = -w * 0.5f + 0.4f + (w - 0.8f) * Noise(e.id, 100 + i);
        const Color blade = Lighten(t.grassTop, 0.1f);
        r.Add(Shape::Polygon({{x - 0.09f, top}, {x - 0.13f, top + 0.16f}, {x - 0.02f, top}}, blade));
        r.Add(Shape::Polygon({{x - 0.04f, top}, {x, top + 0.22f}, {x + 0.04f, top}}, blade));
        r.Add(Shape::Polygon({{x + 0.02f, top}, {x + 0.12f, top + 0.15f}, {x + 0.09f, top}}, blade));
        // About one tuft in five carries a flower. A second key picks its colour, so the colour
        // does not depend on the value that decided there is one.
        if (Noise(e.id, 300 + i) < 0.22f) {
            const Color petal = Noise(e.id, 400 + i) < 0.5f ? Hex(0xFFFFFF) : Hex(0xFFD23F);
            r.Add(Shape::Circle({x + 0.02f, top + 0.26f}, 0.06f, petal));
            r.Add(Shape::Circle({x + 0.02f, top + 0.26f}, 0.025f, Hex(0xFF8C42)));
        }
    }
}

void GroundPolygon(ShapeRenderer& r, const LevelElement& e, const Theme& t) {
    const std::vector<Vector2> p = LocalPoints(e);
    r.Add(Lined(Shape::Polygon(p, {}).WithGradient(t.earthTop, t.earthBottom), t.earthLine, 0.05f));
    // Turf on every edge that faces the sky (the reader keeps polygons counter-clockwise).
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        const Vector2 d = b - a;
        const float len = std::sqrt(d.SqrMagnitude());
        // Very short edges are left out, which also avoids dividing by a length of zero below.
        if (len < 0.05f) continue;
        // For counter-clockwise points this is the outward normal. A top edge runs right to left,
        // so d = {-2, 0} gives {0, 1}, straight up.
        const Vector2 normal{d.y / len, -d.x / len};
        // Accepts edges up to about 63 degrees from level; steeper ones stay bare earth.
        if (normal.y < 0.45f) continue;
        // Moves the turf 0.13 into the earth. With a radius of 0.16 it then stands just 0.03 proud
        // of the edge.
        const Vector2 in = normal * -0.13f;
        r.Add(Lined(Shape::Capsule(a + in, b + in, 0.16f, t.grassBottom), t.grassLine, 0.035f));
        r.Add(Shape::Capsule(a + in * 0.6f, b + in * 0.6f, 0.08f, t.grassTop));
    }
}

void GroundChain(ShapeRenderer& r, const LevelElement& e, const Theme& t, float levelBottom) {
    const std::vector<Vector2> p = LocalPoints(e);
    // An empty chain must not read its first point; it starts from 0 instead.
    float lowest = p.empty() ? 0 : p[0].y;
    for (Vector2 q : p) lowest = std::min(lowest, q.y);
    // A run near the level's bottom is the ground itself and carries on below it; one up in
    // the air is a bank of earth under its turf.
    const float base = levelBottom - e.position.y;
    // With the level's bottom at local y 0, a chain whose lowest point is 1 fills down to -14,
    // while one at 5 gets a bank down to 3.5.
    const float bottom = lowest - base < 3 ? base - kBedrock : lowest - 1.5f;
    // The strips have different heights, so a gradient on each would break at the joins. One flat
    // colour hides them.
    const Color earth = palette::Mix(t.earthTop, t.earthBottom, 0.35f);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        Vector2 a = p[i], b = p[i + 1];
        // A vertical step encloses no area and would divide by almost zero in the slope.
        if (std::fabs(b.x - a.x) < 1e-3f) continue;
        // Orders the ends from left to right, so that widening the strip below moves each end
        // outwards whichever way the chain was drawn.
        if (b.x < a.x) std::swap(a, b);
        // Neighbouring strips overlap a hair, so no seam shows between them.
        const float overlap = 0.02f;
        const float slope = (b.y - a.y) / (b.x - a.x);
        // The ends are extended along the segment's own slope, so the surface line stays straight:
        // at a slope of 0.5 the left end moves 0.02 left and 0.01 down.
        a = {a.x - overlap, a.y - slope * overlap};
        b = {b.x + overlap, b.y + slope * overlap};
        r.Add(Shape::Polygon({a, b, {b.x, bottom}, {a.x, bottom}}, earth));
    }
    std::vector<Vector2> turf;
    // Half the turf's thickness of 0.3, so on level stretches its upper edge lies on the chain's
    // own line.
    for (Vector2 q : p) turf.push_back({q.x, q.y - 0.15f});
    r.Add(Lined(Shape::Polyline(turf, 0.3f, t.grassBottom), t.grassLine, 0.035f));
    // Reuses the same path for the lighter stripe. Its centre is now 0.09 below the chain, inside
    // the darker turf.
    for (Vector2& q : turf) q.y += 0.06f;
    r.Add(Shape::Polyline(turf, 0.12f, t.grassTop));
}

void GroundCircle(ShapeRenderer& r, const LevelElement& e, const Theme& t) {
    // The width alone sets the radius; the height is not read here.
    const float radius = e.size.x * 0.5f;
    r.Add(Lined(Shape::Circle({0, 0}, radius, {}).WithGradient(t.earthTop, t.earthBottom), t.earthLine, 0.05f));
    // The turf cap covers the arc from about 32 to 148 degrees and stands 0.03 proud of the earth.
    // The lighter cap added next is narrower, so a dark rim remains round it.
    r.Add(Lined(Segment({0, 0}, radius + 0.03f, kPi * 0.18f, kPi * 0.82f, t.grassBottom), t.grassLine, 0.035f));
    r.Add(Segment({0, 0.02f}, radius - 0.02f, kPi * 0.26f, kPi * 0.74f, t.grassTop));
}

} // namespace

// Takes the shape by value and returns it, so an outline can be added inside an Add call without
// changing a shape the caller keeps.
Shape Lined(Shape s, Color line, float width) {
    s.WithOutline(line, width);
    return s;
}

// Points are stored in level coordinates, so a point {5, 3} of an element at {4, 1} becomes {1,
// 2}. Their number and order are kept, and GroundPolygon depends on that order.
std::vector<Vector2> LocalPoints(const LevelElement& e) {
    std::vector<Vector2> out;
    out.reserve(e.points.size());
    for (Vector2 p : e.points) out.push_back(p - e.position);
    return out;
}

// A hash and not a random source: the same pair gives the same value, from 0 up to but not
// including 1. The arithmetic is unsigned, so overflow wraps and negative input is well defined.
// Changing a constant here would rearrange the scattered details of all the art that uses it.
float Noise(int id, int key) {
    std::uint32_t h = static_cast<std::uint32_t>(id) * 0x9E3779B1u ^ static_cast<std::uint32_t>(key) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

Vector2 LocalSize(const LevelElement& e) {
    if (e.shape == ElementShape::Rectangle || e.shape == ElementShape::Ellipse) return e.size;
    // Other shapes are measured by the box round their points, and without points the size is
    // zero.
    if (e.points.empty()) return {0, 0};
    Vector2 lo = e.points[0], hi = e.points[0];
    for (Vector2 p : e.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return hi - lo;
}

// Gives the middle of the bounding box, not the centre of mass. Points spanning 3 to 7 and 1 to 3
// on an element at {4, 1} give {5, 2} - {4, 1} = {1, 1}. Boxes and ellipses are already centred on
// their position.
Vector2 LocalCentre(const LevelElement& e) {
    if (e.shape != ElementShape::Polygon && e.shape != ElementShape::Polyline) return {0, 0};
    if (e.points.empty()) return {0, 0};
    Vector2 lo = e.points[0], hi = e.points[0];
    for (Vector2 p : e.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return (lo + hi) * 0.5f - e.position;
}

void Ground(ShapeRenderer& r, const LevelElement& e, const Theme& theme, float levelBottom) {
    // Only the rectangle and the chain take `levelBottom`, because they are the ones that carry on
    // below the level. A point has no area and draws nothing.
    switch (e.shape) {
        case ElementShape::Rectangle: return GroundRect(r, e, theme, levelBottom);
        case ElementShape::Ellipse: return GroundCircle(r, e, theme);
        case ElementShape::Polygon: return GroundPolygon(r, e, theme);
        case ElementShape::Polyline: return GroundChain(r, e, theme, levelBottom);
        case ElementShape::Point: return;
    }
}

void Wall(ShapeRenderer& r, const LevelElement& e, const Theme& t, float levelBottom) {
    if (e.shape == ElementShape::Polygon) {
        r.Add(Lined(Shape::Polygon(LocalPoints(e), {}).WithGradient(t.wallTop, t.wallBottom), t.wallLine, 0.05f));
        return;
    }
    if (e.shape == ElementShape::Polyline) {
        r.Add(Lined(Shape::Polyline(LocalPoints(e), 0.3f, t.wallBottom), t.wallLine, 0.04f));
        return;
    }
    const float w = e.size.x, h = e.size.y;
    const float corner = std::min({0.14f, w * 0.5f, h * 0.5f});
    // The same test as for ground boxes. This foundation goes in before the wall, so the wall
    // covers the outline where they meet.
    if (e.rotation == 0 && e.position.y - h * 0.5f <= levelBottom + 0.01f)
        r.Add(Lined(Shape::Rect({0, -h * 0.5f - kBedrock * 0.5f}, {w, kBedrock}, Shade(t.wallBottom, 0.85f)), t.wallLine, 0.05f));
    r.Add(Lined(Shape::RoundedRect({0, 0}, {w, h}, corner, {}).WithGradient(t.wallTop, t.wallBottom), t.wallLine, 0.05f));
    // Stone courses, their joints staggered row by row.
    const Color line = Alpha(t.wallLine, 0.45f);
    const float course = 0.55f;
    int row = 0;
    for (float y = h * 0.5f - course; y > -h * 0.5f + 0.1f; y -= course, ++row) {
        r.Add(Shape::Rect({0, y}, {w - 0.12f, 0.035f}, line));
        // Half the wall's width, kept between 0.5 and 1.1. A wall 1.6 wide gets bricks of 0.8: the
        // first row has one joint at 0, the next has joints at -0.4 and 0.4.
        const float brick = std::max(0.5f, std::min(1.1f, w * 0.5f));
        for (float x = -w * 0.5f + (row % 2 ? brick * 0.5f : brick); x < w * 0.5f - 0.1f; x += brick)
            r.Add(Shape::Rect({x, y + course * 0.5f}, {0.035f, course - 0.04f}, line));
    }
    r.Add(Shape::RoundedRect({-w * 0.5f + std::min(0.12f, w * 0.2f), 0}, {std::min(0.08f, w * 0.15f), h - 0.2f}, 0.03f,
                             Alpha(palette::kWhite, 0.25f)));
    // The coping is added last and is 0.1 wider than the wall, so it covers the top edge and
    // overhangs both sides.
    r.Add(Lined(Shape::RoundedRect({0, h * 0.5f - 0.06f}, {w + 0.1f, std::min(0.2f, h * 0.3f)}, 0.07f, Lighten(t.wallTop, 0.2f)),
                t.wallLine, 0.04f));
}

void Hill(ShapeRenderer& r, const LevelElement& e, const Theme& t) {
    const Color edge = Shade(t.hill, 0.55f);
    Vector2 centre = LocalCentre(e);
    if (e.right) centre.x = -centre.x;  // drawn in the mirrored frame
    const Vector2 size = LocalSize(e);
    if (e.shape == ElementShape::Polygon) {
        std::vector<Vector2> p = LocalPoints(e);
        // The object is mirrored for a slide to the right; its points were mirrored to match.
        if (e.right)
            for (Vector2& q : p) q.x = -q.x;
        r.Add(Lined(Shape::Polygon(p, {}).WithGradient(t.hill, Shade(t.hill, 0.75f)), edge, 0.05f));
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vector2 a = p[i], b = p[(i + 1) % p.size()];
            const Vector2 d = b - a;
            const float len = std::sqrt(d.SqrMagnitude());
            // Mirroring turns the winding over, so an upward edge can face either way.
            if (len < 0.05f || std::fabs(d.y) > std::fabs(d.x) * 2) continue;
            // On a counter-clockwise outline the upper edges run right to left, so their d.x is
            // negative. Mirroring reverses that, and the factor of -1 restores it: a negative
            // `side` marks a top edge in both cases.
            const float side = (e.right ? -1.f : 1.f) * (d.x / len);
            if (side > 0) continue;
            // Lowered by 0.1 with a radius of 0.07, so on level edges the stripe lies just inside
            // the outline.
            r.Add(Shape::Capsule(a + Vector2{0, -0.1f}, b + Vector2{0, -0.1f}, 0.07f, t.hillStripe));
        }
    } else {
        const float w = size.x, h = size.y;
        r.Add(Lined(Shape::RoundedRect({0, 0}, {w, h}, std::min({0.2f, w * 0.5f, h * 0.5f}), {})
                        .WithGradient(t.hill, Shade(t.hill, 0.75f)),
                    edge, 0.05f));
        r.Add(Shape::RoundedRect({0, h * 0.5f - std::min(0.12f, h * 0.25f)}, {w - 0.1f, std::min(0.1f, h * 0.2f)}, 0.05f, t.hillStripe));
    }
    const Color arrow = Alpha(palette::kWhite, 0.55f);
    // One arrow per 1.4 units of width, and at least one. A slide 5 wide gets 3, at -1.67, 0 and
    // 1.67 from its centre.
    const float rows = std::max(1.f, std::floor(size.x / 1.4f));
    for (int i = 0; i < static_cast<int>(rows); ++i) {
        const float x = centre.x - size.x * 0.5f + size.x * (static_cast<float>(i) + 0.5f) / rows;
        // The arrow is drawn pointing left in both cases. For a slide to the right the mirrored
        // object turns it round, so passing `e.right` here would flip it twice.
        Chevron(r, {x, centre.y}, std::min(0.22f, size.y * 0.3f), false, arrow, 0.08f);
    }
}

void Rope(ShapeRenderer& r, const LevelElement& e) {
    const float h = e.size.y;
    const float top = h * 0.5f, bottom = -h * 0.5f;
    const Color rope = Hex(0xD29A5A), line = Hex(0x6E4521);
    std::vector<Vector2> path;
    // At least two segments, so the divisions by `steps` are sound even for a very short rope.
    const int steps = std::max(2, static_cast<int>(h / 0.2f));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // The sway is multiplied by `t`, so the rope hangs exactly below its mount at the top and
        // ends 0.035 to the left.
        path.push_back({0.035f * std::sin(t * kPi * 1.5f) * t, top - h * t});
    }
    r.Add(Lined(Shape::Polyline(path, 0.12f, rope), line, 0.025f));
    for (float y = top - 0.2f; y > bottom + 0.15f; y -= 0.2f) {
        const float t = (top - y) / h;
        // Must repeat the formula of the path above, or the twist marks would slide off the rope.
        const float x = 0.035f * std::sin(t * kPi * 1.5f) * t;
        r.Add(Shape::Polyline({{x - 0.045f, y - 0.03f}, {x + 0.045f, y + 0.03f}}, 0.025f, Alpha(line, 0.55f)));
    }
    // The knot follows the rope's real end instead of assuming x = 0.
    const float endX = path.back().x;
    r.Add(Lined(Shape::Circle({endX, bottom + 0.02f}, 0.1f, rope), line, 0.025f));
    r.Add(Lined(Shape::RoundedRect({0, top + 0.04f}, {0.4f, 0.12f}, 0.05f, Hex(0x8C96A5)), Hex(0x3E4654), 0.03f));
    r.Add(Lined(Shape::Circle({0, top + 0.04f}, 0.05f, Hex(0xC9D1DC)), Hex(0x3E4654), 0.02f));
    // Ropes with this flag get two small upward marks to the right of their upper end.
    if (e.up)
        for (int i = 0; i < 2; ++i)
            r.Add(Shape::Polyline({{0.18f, top - 0.55f - 0.22f * static_cast<float>(i)},
                                   {0.27f, top - 0.45f - 0.22f * static_cast<float>(i)},
                                   {0.36f, top - 0.55f - 0.22f * static_cast<float>(i)}},
                                  0.05f, Alpha(palette::kWhite, 0.45f)));
}

// `a` and `b` are the pulley centres, and each post value is the length of the post below its
// pulley. Zero or less means there is no post.
void Sling(ShapeRenderer& r, Vector2 a, Vector2 b, float postA, float postB) {
    const Color wood = Hex(0x9A6A3E), woodLine = Hex(0x4E3219), metal = Hex(0x8C96A5), metalLine = Hex(0x353C48);
    for (auto [p, post] : {std::pair{a, postA}, std::pair{b, postB}}) {
        if (post <= 0) {
            // Nothing to stand on: the pulley hangs from a short bracket.
            r.Add(Lined(Shape::RoundedRect({p.x, p.y + 0.22f}, {0.12f, 0.44f}, 0.05f, metal), metalLine, 0.03f));
            continue;
        }
        r.Add(Lined(Shape::RoundedRect({p.x, p.y - post * 0.5f}, {0.16f, post}, 0.06f, wood), woodLine, 0.035f));
        r.Add(Lined(Shape::RoundedRect({p.x, p.y - post + 0.05f}, {0.44f, 0.12f}, 0.05f, Shade(wood, 0.8f)), woodLine, 0.03f));
    }
    // The cable comes after the posts and before the wheels, so it passes in front of the wood
    // while the wheels hide its ends.
    r.Add(Shape::Polyline({a, b}, 0.07f, Hex(0x3A3F4A)));
    r.Add(Shape::Polyline({a + Vector2{0, 0.015f}, b + Vector2{0, 0.015f}}, 0.02f, Alpha(palette::kWhite, 0.5f)));
    for (Vector2 p : {a, b}) {
        r.Add(Lined(Shape::Circle(p, 0.14f, metal), metalLine, 0.03f));
        r.Add(Shape::Circle(p, 0.05f, metalLine));
    }
}

void SwingChains(ShapeRenderer& r, float length) {
    const Color chain = Hex(0x9AA3B0), dark = Hex(0x3E4654);
    for (float side : {-1.f, 1.f}) {
        // The origin is the pivot. The chains spread from 0.05 to 0.22 on either side and stop
        // 0.05 short of `length`.
        const Vector2 top{side * 0.05f, 0}, bottom{side * 0.22f, -length + 0.05f};
        r.Add(Shape::Polyline({top, bottom}, 0.05f, dark));
        r.Add(Shape::Polyline({top, bottom}, 0.025f, chain));
        // At least one, so `t` below never divides by zero. A length of 2 gives 9 links and 8
        // beads, as the loop leaves both ends bare.
        const int links = std::max(1, static_cast<int>(length / 0.22f));
        for (int i = 1; i < links; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(links);
            r.Add(Shape::Circle(top + (bottom - top) * t, 0.028f, chain));
        }
    }
    // Added last, so the pivot covers the tops of both chains.
    r.Add(Lined(Shape::Circle({0, 0}, 0.13f, Hex(0x6C7685)), dark, 0.03f));
    r.Add(Shape::Circle({0, 0}, 0.05f, Hex(0xD5DBE3)));
}

void SwingBar(ShapeRenderer& r, const LevelElement& e) {
    // A rectangle gives the bar its full width and other shapes nine tenths of it, but the bar is
    // never shorter than 0.9.
    const float w = std::max(0.9f, e.shape == ElementShape::Rectangle ? e.size.x : e.size.x * 0.9f);
    const Color wood = Hex(0xE39A4C), line = Hex(0x7A4315);
    r.Add(Lined(Shape::RoundedRect({0, 0}, {w, 0.2f}, 0.09f, wood), line, 0.035f));
    r.Add(Shape::RoundedRect({0, 0.03f}, {w - 0.12f, 0.04f}, 0.02f, Alpha(palette::kWhite, 0.4f)));
    for (float side : {-1.f, 1.f}) r.Add(Lined(Shape::Circle({side * (w * 0.5f - 0.02f), 0}, 0.07f, Hex(0x9AA3B0)), line, 0.03f));
}

void StairHorizontal(ShapeRenderer& r, const LevelElement& e, float postDepth) {
    const float w = e.size.x;
    const Color rail = Hex(0xE94F37), railLine = Hex(0x7A1F12), post = Hex(0x3D7BFF), postLine = Hex(0x1A3A80);
    for (float side : {-1.f, 1.f}) {
        // Posts down to the ground, or short hangers when the bars hang free.
        const Vector2 top{side * w * 0.5f, postDepth > 0 ? 0.12f : 0.55f};
        const Vector2 bottom{side * w * 0.5f, postDepth > 0 ? -postDepth : 0.05f};
        r.Add(Lined(Shape::Capsule(top, bottom, 0.075f, post), postLine, 0.03f));
    }
    // Rungs stand 0.45 apart, starting 0.25 in from the left. A width of 3 gives six, from -1.25
    // to 1.0, so the right margin can be wider than the left.
    for (float x = -w * 0.5f + 0.25f; x <= w * 0.5f - 0.2f; x += 0.45f)
        r.Add(Lined(Shape::Circle({x, 0.0f}, 0.07f, Hex(0xFFD23F)), Hex(0x8A6A00), 0.025f));
    // Added after the posts and rungs, so the rail covers their upper parts.
    r.Add(Lined(Shape::RoundedRect({0, 0.12f}, {w + 0.1f, 0.13f}, 0.06f, rail), railLine, 0.035f));
    r.Add(Shape::RoundedRect({0, 0.15f}, {w - 0.1f, 0.035f}, 0.015f, Alpha(palette::kWhite, 0.45f)));
}

void Direction(ShapeRenderer& r, const LevelElement& e) {
    const Vector2 size = LocalSize(e), centre = LocalCentre(e);
    const Color c = Alpha(palette::kWhite, 0.3f);
    // Puts the arrows near the area's lower edge: 0.5 above it when the area is 4 high, but 0.3
    // when it is 1 high.
    const float y = centre.y - size.y * 0.5f + std::min(0.5f, size.y * 0.3f);
    // Two chevrons side by side, both turned by `e.right`, read as one double arrow.
    for (float dx : {-0.14f, 0.14f}) Chevron(r, {centre.x + dx, y}, 0.13f, e.right, c, 0.07f);
}

void Finish(ShapeRenderer& r, const LevelElement& e) {
    const Vector2 size = LocalSize(e), centre = LocalCentre(e);
    const float w = std::max(0.4f, size.x), h = size.y;
    const float bottom = centre.y - h * 0.5f, top = centre.y + h * 0.5f;
    const Color dark = Hex(0x22222A), light = Hex(0xFAFAFA);
    // The line itself: a checkered curtain the runners cross.
    const int cols = std::max(2, static_cast<int>(std::round(w / 0.25f)));
    // The column count is rounded first and the cell size derived from it, so square cells fill
    // the width exactly: a width of 1 gives 4 columns of 0.25.
    const float q = w / static_cast<float>(cols);
    // Only whole rows are drawn, so a strip thinner than one cell may stay open at the top.
    const int rows = std::max(1, static_cast<int>(h / q));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            r.Add(Shape::Rect({centre.x - w * 0.5f + q * (static_cast<float>(col) + 0.5f), bottom + q * (static_cast<float>(row) + 0.5f)},
                              {q, q}, Alpha((row + col) % 2 ? dark : light, 0.4f)));
    // The poles stand 0.7 outside the curtain on each side, leaving the crossing itself clear.
    const float poleX = w * 0.5f + 0.7f, poleTop = top + 0.9f;
    for (float side : {-1.f, 1.f}) {
        const float x = centre.x + side * poleX;
        r.Add(Lined(Shape::RoundedRect({x, (bottom + poleTop) * 0.5f}, {0.16f, poleTop - bottom}, 0.07f, {})
                        .WithGradient(Hex(0xFFFFFF), Hex(0xC9D1DC)),
                    Hex(0x3E4654), 0.03f));
        // The factor `side` makes both pennants point away from the finish.
        r.Add(Lined(Shape::Polygon({{x, poleTop + 0.02f}, {x + side * 0.45f, poleTop + 0.18f}, {x, poleTop + 0.36f}},
                                   side < 0 ? Hex(0xFF4D6D) : Hex(0xFFD23F)),
                    Hex(0x3E4654), 0.025f));
    }
    const float bannerH = 0.56f, bannerY = top + 0.5f;
    // Reaches 0.15 past each pole: a curtain 1 wide has poles at 1.2 on either side and a banner
    // 2.7 wide.
    const float bannerW = 2 * poleX + 0.3f;
    r.Add(Lined(Shape::RoundedRect({centre.x, bannerY}, {bannerW, bannerH}, 0.08f, light), dark, 0.05f));
    const int bannerCols = std::max(4, static_cast<int>(bannerW / 0.26f));
    // Leaves a margin of 0.06 at both ends, so the checks do not cover the banner's outline.
    const float bq = (bannerW - 0.12f) / static_cast<float>(bannerCols);
    // Only the dark checks are added, as the banner underneath already supplies the light ones.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < bannerCols; ++col)
            if ((row + col) % 2)
                r.Add(Shape::Rect({centre.x - bannerW * 0.5f + 0.06f + bq * (static_cast<float>(col) + 0.5f),
                                   bannerY - bannerH * 0.25f + bannerH * 0.5f * static_cast<float>(row)},
                                  {bq, bannerH * 0.5f - 0.04f}, dark));
}

} // namespace mk::trackArt
