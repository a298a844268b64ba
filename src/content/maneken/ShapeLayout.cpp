/*
 * Carries shapes through 2-D maps, such as a joint's place in the model. An Affine is built from a
 * position, turn and scale and chained with After; Frame::Of then works out the scale, the turn
 * and the kind of map once, and Place uses these for each shape. Capsules and point lists are
 * mapped by their points. Boxes and ellipses stay what they are while the map keeps their
 * proportions, and turn into polygons otherwise.
 */
#include "content/maneken/ShapeLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mk::shapeLayout {
namespace {

// An ellipse or rounded box as a polygon, for maps that would distort it.
void Outline(const Shape& s, std::vector<Vector2>& out) {
    out.clear();
    const Vector2 half = s.size * 0.5f;
    const double rad = static_cast<double>(s.rotation) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    auto put = [&](Vector2 p) { out.push_back({s.center.x + p.x * c - p.y * sn, s.center.y + p.x * sn + p.y * c}); };
    constexpr int kSteps = 20;
    if (s.kind == ShapeKind::Ellipse) {
        // The points lie 18 degrees apart in the ellipse's own axes; put then turns them by the
        // shape's rotation and moves them to its centre.
        for (int i = 0; i < kSteps; ++i) {
            const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
            put({std::cos(a) * half.x, std::sin(a) * half.y});
        }
        return;
    }
    // The radius is held to half the shorter side, so that opposite corner centres do not cross: a
    // 2 by 1 box with radius 3 gets 0.5.
    const float r = s.kind == ShapeKind::RoundedRect
                        ? std::clamp(s.radius, 0.f, std::min(std::fabs(half.x), std::fabs(half.y)))
                        : 0.f;
    const Vector2 corners[4] = {{half.x - r, half.y - r}, {-half.x + r, half.y - r}, {-half.x + r, -half.y + r}, {half.x - r, -half.y + r}};
    // Corner k sweeps a quarter turn from k * 90 degrees in steps of 22.5, five points in all.
    // With no radius the five would coincide, so one is kept.
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 4; ++i) {
            const float a = std::numbers::pi_v<float> * 0.5f * (static_cast<float>(k) + static_cast<float>(i) / 4);
            put({corners[k].x + std::cos(a) * r, corners[k].y + std::sin(a) * r});
            if (r == 0) break;
        }
    }
}

} // namespace

// The inner map applies first, and its shift goes through this map too: doubling after a shift by
// (1, 0) gives a shift of (2, 0).
Affine Affine::After(const Affine& inner) const {
    return {m00 * inner.m00 + m01 * inner.m10, m00 * inner.m01 + m01 * inner.m11,
            m10 * inner.m00 + m11 * inner.m10, m10 * inner.m01 + m11 * inner.m11,
            m00 * inner.tx + m01 * inner.ty + tx, m10 * inner.tx + m11 * inner.ty + ty};
}

float Affine::ColumnX() const { return std::hypot(m00, m10); }
float Affine::ColumnY() const { return std::hypot(m01, m11); }

// The columns are where the unit axes land. Their lengths must agree within 0.001 (relative once
// they exceed 1) and they must stand at right angles: scales of 2 and 2.001 pass, 2 and 2.1 do
// not.
bool Affine::IsSimilarity() const {
    const float a = ColumnX(), b = ColumnY();
    const float dot = m00 * m01 + m10 * m11;
    return std::fabs(a - b) <= 1e-3f * std::max(1.f, std::max(a, b)) && std::fabs(dot) <= 1e-3f;
}

// Scale comes first, then the turn, then the shift: 90 degrees with scale (2, 1) sends (1, 0) to
// (0, 2) before the position is added.
Affine Affine::Of(Vector2 position, float degrees, Vector2 scale) {
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    return {c * scale.x, -sn * scale.y, sn * scale.x, c * scale.y, position.x, position.y};
}

Affine Affine::Of(const Transform& local) {
    const Vector3 p = local.GetLocalPosition();
    const Vector3 s = local.GetLocalScale();
    return Of({p.x, p.y}, local.GetLocalRotationZ(), {s.x, s.y});
}

Frame Frame::Of(const Affine& m) {
    Frame f;
    f.m = m;
    const float a = m.ColumnX(), b = m.ColumnY();
    f.stretch = std::max(a, b);
    // A negative determinant means a mirrored map, where adding angles would give the wrong turn.
    const float det = m.m00 * m.m11 - m.m01 * m.m10;
    f.turnOnly = m.IsSimilarity() && det > 0;
    f.scale = a;
    f.degrees = static_cast<float>(std::atan2(m.m10, m.m00) * 180.0 / std::numbers::pi);
    return f;
}

void Place(const Shape& src, const Frame& frame, Shape& out, std::vector<Vector2>& scratch) {
    const Affine& m = frame.m;
    out = src;
    out.outlineWidth = src.outlineWidth * frame.stretch;
    switch (src.kind) {
        case ShapeKind::Capsule:
            out.a = m.Apply(src.a);
            out.b = m.Apply(src.b);
            // A capsule has one radius, so under an uneven scale it takes the larger one and its
            // ends stay round.
            out.radius = src.radius * frame.stretch;
            return;
        case ShapeKind::Polygon:
        case ShapeKind::Polyline:
            for (Vector2& p : out.points) p = m.Apply(p);
            out.width = src.width * frame.stretch;
            return;
        case ShapeKind::Rect:
        case ShapeKind::RoundedRect:
        case ShapeKind::Ellipse:
            break;
    }
    if (frame.turnOnly) {
        out.center = m.Apply(src.center);
        out.size = src.size * frame.scale;
        out.radius = src.radius * frame.scale;
        out.rotation = src.rotation + frame.degrees;
        return;
    }
    if (m.IsSimilarity()) {
        // Mirrored: the shape's own axis tells its new turn (the shapes are symmetric).
        const double rad = static_cast<double>(src.rotation) * std::numbers::pi / 180.0;
        // Scaling x by -1 takes an axis at 30 degrees to 150; adding the frame's 180 would give
        // 210 instead.
        const Vector2 axis = m.Linear({static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))});
        out.center = m.Apply(src.center);
        out.size = src.size * frame.scale;
        out.radius = src.radius * frame.scale;
        out.rotation = static_cast<float>(std::atan2(axis.y, axis.x) * 180.0 / std::numbers::pi);
        return;
    }
    // The outline is taken before the map and its points are mapped one by one, so an uneven scale
    // can shear the shape.
    Outline(src, scratch);
    out.kind = ShapeKind::Polygon;
    out.points.clear();
    for (Vector2 p : scratch) out.points.push_back(m.Apply(p));
}

} // namespace mk::shapeLayout
