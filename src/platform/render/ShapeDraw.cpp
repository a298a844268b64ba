/*
 * Turns shapes into painter calls. DrawShape drops hidden shapes and those off the clip, gets a
 * convex path from ShapeOutline and fills it with the colours from ShapeFill; a polyline has no
 * such path and is stroked along its points. Paths stay in the shape's own space, and the
 * painter's transform takes them to pixels. The caller's scratch path is overwritten by each
 * filled shape, so nothing in it may be kept from one shape to the next.
 */
#include "platform/render/ShapeDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Painter.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {
namespace {

// Turns counterclockwise where y points up: at 90 degrees a point one unit to the right of c ends
// one unit above it. An infinite or NaN angle leaves the points as they are.
void RotateAbout(std::vector<Vector2>& points, Vector2 c, float degrees) {
    if (degrees == 0 || !std::isfinite(degrees)) return;
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    for (Vector2& p : points) {
        const Vector2 d = p - c;
        p = {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
    }
}

} // namespace

Fill ShapeFill(const Shape& s, const std::vector<Vector2>& path, Color tint) {
    // An empty path has no height to spread a gradient over, so it gets the plain colour.
    if (!s.gradient || path.empty()) return Fill::Solid(Multiply(s.color, tint));
    float lo = path[0].y, hi = path[0].y;
    for (const Vector2& p : path) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // For a path from y = -1 to y = 3, bottomColor sits at -1 and color at 3. DrawShape passes the
    // path already rotated, so the gradient stays vertical in the shape's space however the shape
    // is turned.
    return Fill::Vertical(Multiply(s.bottomColor, tint), lo, Multiply(s.color, tint), hi);
}

namespace {

// The shape's extent in its own space, rotation included; false for a line (its strokes test
// their own pieces).
bool BoxOf(const Shape& s, Vector2& min, Vector2& max) {
    switch (s.kind) {
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect:
        case ShapeKind::Ellipse: {
            Vector2 half{std::abs(s.size.x) * 0.5f, std::abs(s.size.y) * 0.5f};
            // Half the diagonal bounds the shape at every angle: half sizes 3 and 4 both become 5.
            if (s.rotation != 0) half.x = half.y = std::sqrt(half.x * half.x + half.y * half.y);
            min = s.center - half;
            max = s.center + half;
            return true;
        }
        case ShapeKind::Capsule: {
            const float r = std::abs(s.radius);
            min = {std::min(s.a.x, s.b.x) - r, std::min(s.a.y, s.b.y) - r};
            max = {std::max(s.a.x, s.b.x) + r, std::max(s.a.y, s.b.y) + r};
            return true;
        }
        case ShapeKind::Polygon:
            // No points give no box, so the shape isn't culled and goes on with an empty path.
            if (s.points.empty()) return false;
            min = max = s.points[0];
            for (const Vector2& p : s.points) {
                min = {std::min(min.x, p.x), std::min(min.y, p.y)};
                max = {std::max(max.x, p.x), std::max(max.y, p.y)};
            }
            return true;
        case ShapeKind::Polyline: return false;
    }
    return false;
}

// Off the view: most of a level's track art at any moment.
bool Offscreen(const Painter& painter, const Shape& s) {
    Vector2 min, max;
    if (!BoxOf(s, min, max)) return false;
    // The soft edge, an outline's mitred corners and some rounding, all in output pixels.
    const float outline = std::max(0.f, s.outlineWidth) * painter.Transform().Scale();
    // With antiAlias 1 and an outline of 0.1 units at 50 pixels per unit, the margin is 1 + 4 + 2
    // * 5 = 15 pixels.
    const float margin = std::max(0.f, painter.antiAlias) + 4 + 2 * outline;
    return painter.MissesClip(min, max, margin);
}

} // namespace

bool ShapeOutline(Painter& painter, const Shape& s, std::vector<Vector2>& path) {
    const Vector2 half = s.size * 0.5f;
    switch (s.kind) {
        case ShapeKind::Rect: path = painter.RectPath(s.center - half, s.center + half); break;
        case ShapeKind::RoundedRect: path = painter.RoundedRectPath(s.center - half, s.center + half, s.radius); break;
        case ShapeKind::Ellipse: path = painter.EllipsePath(s.center, {std::abs(half.x), std::abs(half.y)}); break;
        case ShapeKind::Capsule: path = painter.CapsulePath(s.a, s.b, std::abs(s.radius)); break;
        case ShapeKind::Polygon: path = s.points; break;
        case ShapeKind::Polyline: return false;
    }
    // Polygons and capsules are placed by their points alone and ignore rotation; BoxOf ignores it
    // for them too, and the two must agree or visible shapes could be culled.
    if (s.kind != ShapeKind::Polygon && s.kind != ShapeKind::Capsule) RotateAbout(path, s.center, s.rotation);
    return true;
}

void DrawShape(Painter& painter, const Shape& s, Color tint, std::vector<Vector2>& path) {
    if (!s.visible || Offscreen(painter, s)) return;
    if (!ShapeOutline(painter, s, path)) {
        const int n = static_cast<int>(s.points.size());
        // The outline is a wider stroke drawn first, under the line: width 0.2 with outline 0.05
        // gives a stroke of 0.3, of which 0.05 shows on each side.
        if (s.outlineWidth > 0)
            painter.Stroke(s.points.data(), n, s.width + 2 * s.outlineWidth, Multiply(s.outlineColor, tint), s.closed);
        painter.Stroke(s.points.data(), n, s.width, Multiply(s.color, tint), s.closed);
        return;
    }
    const int n = static_cast<int>(path.size());
    if (s.outlineWidth > 0)
        painter.FillConvexOutlined(path.data(), n, ShapeFill(s, path, tint), Multiply(s.outlineColor, tint), s.outlineWidth);
    else
        painter.FillConvex(path.data(), n, ShapeFill(s, path, tint));
}

void DrawShapes(Painter& painter, const ShapeRenderer& renderer, std::vector<Vector2>& scratch) {
    for (const Shape& s : renderer.shapes) DrawShape(painter, s, renderer.tint, scratch);
}

} // namespace mk
