/*
 * Turns a collider's fields into Box2D shapes in the space of the body that holds them. InFrame
 * expresses a world map relative to a body pose, and BuildShapes takes such a map and picks the
 * builder by kind. A builder returns false with a text when the fields themselves are bad, and
 * true with an empty list when nothing is left to collide with. The list points at members of the
 * same ShapeSet, so the set must stay in place while the list is used.
 */
#include "platform/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"

namespace mk {
namespace {

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Twice the signed area of the triangle o, a, b, positive for a left turn: (0,0), (1,0), (1,1)
// gives 1, and points on one line give 0.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Welds points closer than Box2D would keep apart, then keeps the convex hull (counter-
// clockwise, collinear points dropped). False when no polygon with a real area is left.
bool ConvexHull(std::vector<b2Vec2>& points) {
    constexpr float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> kept;
    for (b2Vec2 p : points) {
        bool unique = true;
        for (b2Vec2 k : kept)
            if (b2DistanceSquared(p, k) < weld * weld) unique = false;
        if (unique) kept.push_back(p);
    }
    if (kept.size() < 3) return false;
    // Sorted by x, then y, because the hull is built in two sweeps: the lower side from left to
    // right, then the upper side back. A corner that makes no left turn is popped before the next
    // point goes in.
    std::sort(kept.begin(), kept.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * kept.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
        hull[k++] = kept[i];
    }
    // The bound named lower keeps this sweep from popping the finished lower side. The sweep ends
    // on the starting point again, hence k - 1 below: a unit square leaves k at 5 and keeps four
    // corners.
    for (std::size_t i = kept.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0) --k;
        hull[k++] = kept[i - 1];
    }
    hull.resize(k - 1);
    if (hull.size() < 3) return false;
    float twiceArea = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    // Negated so that a NaN area fails as well.
    if (!(0.5f * twiceArea > b2_linearSlop * b2_linearSlop)) return false;
    points = std::move(hull);
    return true;
}

// A polygon from points already in the body frame; false when too thin to be one.
bool SetPolygon(std::vector<b2Vec2> points, ShapeSet& out, std::string& error) {
    if (!ConvexHull(points)) return false;
    if (points.size() > b2_maxPolygonVertices) {
        error = "a convex shape has more than 8 corners";
        return false;
    }
    out.polygon.Set(points.data(), static_cast<int32>(points.size()));
    out.shapes.push_back(&out.polygon);
    return true;
}

bool BuildBox(const BoxCollider2D& box, const Affine2& m, ShapeSet& out, std::string& error) {
    if (!Finite(box.size) || !Finite(box.offset)) {
        error = "its size or offset is not a finite number";
        return false;
    }
    // A negative size gives the same box as a positive one: size (-2, 1) at offset (3, 0) spans x
    // from 2 to 4 and y from -0.5 to 0.5.
    const float hx = std::abs(box.size.x) * 0.5f, hy = std::abs(box.size.y) * 0.5f;
    const Vector2 o = box.offset;
    std::vector<b2Vec2> corners{m.Apply({o.x - hx, o.y - hy}), m.Apply({o.x + hx, o.y - hy}),
                                m.Apply({o.x + hx, o.y + hy}), m.Apply({o.x - hx, o.y + hy})};
    // Finite fields can still overflow once mapped; that leaves the collider without a shape but
    // is no error.
    for (b2Vec2 c : corners)
        if (!Finite(c)) return true;
    std::string ignored;
    SetPolygon(std::move(corners), out, ignored);  // thin or zero boxes collide with nothing
    return true;
}

bool BuildCircle(const CircleCollider2D& circle, const Affine2& m, ShapeSet& out, std::string& error) {
    if (!std::isfinite(circle.radius) || !Finite(circle.offset)) {
        error = "its radius or offset is not a finite number";
        return false;
    }
    // A Box2D circle cannot become an ellipse, so the more stretched axis decides. The columns of
    // the map are the images of the two axes: scaled by 2 and 3, a radius of 0.5 becomes 1.5.
    const float scale = std::max(std::hypot(m.m00, m.m10), std::hypot(m.m01, m.m11));
    const float radius = std::abs(circle.radius) * scale;
    const b2Vec2 centre = m.Apply(circle.offset);
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(centre)) return true;
    out.circle.m_p = centre;
    out.circle.m_radius = radius;
    out.shapes.push_back(&out.circle);
    return true;
}

bool BuildPolygon(const PolygonCollider2D& polygon, const Affine2& m, ShapeSet& out, std::string& error) {
    const std::size_t n = polygon.points.size();
    if (n < 3 || n > b2_maxPolygonVertices) {
        error = "a polygon needs 3 to 8 points, this one has " + std::to_string(n);
        return false;
    }
    std::vector<b2Vec2> local, mapped;
    for (Vector2 p : polygon.points) {
        const Vector2 q = p + polygon.offset;
        if (!Finite(q)) {
            error = "a point is not a finite number";
            return false;
        }
        local.push_back({q.x, q.y});
        mapped.push_back(m.Apply(q));
    }
    // Tests the points before they are mapped, so an outline without area is reported, while one
    // that only the map flattens is not.
    if (!ConvexHull(local)) {
        error = "its points enclose no area";
        return false;
    }
    for (b2Vec2 p : mapped)
        if (!Finite(p)) return true;
    // SetPolygon leaves the error empty when the mapped shape is too thin, which counts as success
    // with no shape.
    if (!SetPolygon(std::move(mapped), out, error)) return error.empty();
    return true;
}

bool BuildEdge(const EdgeCollider2D& edge, const Affine2& m, ShapeSet& out, std::string& error) {
    std::vector<b2Vec2> v;
    for (Vector2 p : edge.points) {
        const Vector2 q = p + edge.offset;
        if (!Finite(q)) {
            error = "a point is not a finite number";
            return false;
        }
        const b2Vec2 mapped = m.Apply(q);
        if (!Finite(mapped)) return true;
        // Box2D refuses segments shorter than its slop.
        if (v.empty() || b2DistanceSquared(mapped, v.back()) > b2_linearSlop * b2_linearSlop) v.push_back(mapped);
    }
    // CreateLoop adds the closing segment itself, so a last point on top of the first would make
    // that segment too short.
    if (edge.loop && v.size() > 2 && b2DistanceSquared(v.front(), v.back()) <= b2_linearSlop * b2_linearSlop)
        v.pop_back();
    if (v.size() < 2) return true;
    // Two points are too few for a loop, so a single edge that collides from both sides stands in
    // for the chains.
    if (v.size() == 2) {
        out.edge.SetTwoSided(v[0], v[1]);
        out.shapes.push_back(&out.edge);
        return true;
    }
    // A trigger only needs to overlap; a solid run gets a chain each way so that it holds
    // from both sides while keeping the chain's smooth seams.
    const int ways = edge.isTrigger ? 1 : 2;
    for (int way = 0; way < ways; ++way) {
        b2ChainShape& chain = out.chains[way];
        if (edge.loop) {
            chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        } else {
            // Neighbours for the end points, made by carrying the end segments straight on: a run
            // from (0,0) to (2,0) gets (-2,0) before it.
            const b2Vec2 before = v[0] + (v[0] - v[1]);
            const b2Vec2 after = v.back() + (v.back() - v[v.size() - 2]);
            chain.CreateChain(v.data(), static_cast<int32>(v.size()), before, after);
        }
        out.shapes.push_back(&chain);
        // A chain collides on one side, set by the order of its points, so the second pass needs
        // them reversed.
        std::reverse(v.begin(), v.end());
    }
    return true;
}

} // namespace

bool Affine2::IsFinite() const {
    return std::isfinite(m00) && std::isfinite(m01) && std::isfinite(m10) && std::isfinite(m11) &&
           std::isfinite(tx) && std::isfinite(ty);
}

// The tolerance is absolute near zero and relative for large values: about 0.00001 around 0 and
// 0.001 around 100. A NaN is near nothing.
bool Affine2::Near(const Affine2& o) const {
    auto close = [](float a, float b) {
        return std::abs(a - b) <= 1e-5f * (1.f + std::max(std::abs(a), std::abs(b)));
    };
    return close(m00, o.m00) && close(m01, o.m01) && close(m10, o.m10) && close(m11, o.m11) && close(tx, o.tx) &&
           close(ty, o.ty);
}

bool BodyPose::IsFinite() const { return Finite(position) && std::isfinite(angle); }

Affine2 WorldAffine(const Transform& t) {
    const Transform::Affine w = t.LocalToWorld();
    Affine2 a;
    a.m00 = w.m00;
    a.m01 = w.m01;
    a.m10 = w.m10;
    a.m11 = w.m11;
    a.tx = w.tx;
    a.ty = w.ty;
    return a;
}

BodyPose PoseOf(const Transform& t) {
    const Affine2 w = WorldAffine(t);
    BodyPose pose;
    pose.position = {w.tx, w.ty};
    pose.angle = static_cast<float>(static_cast<double>(t.GetRotationZ()) * std::numbers::pi / 180.0);
    return pose;
}

BodyPose PoseOf(const b2Body& body) { return {body.GetPosition(), body.GetAngle()}; }

// Undoes the pose: subtracts its position, then turns back by its angle. For a frame at (5,0)
// turned 90 degrees and a map placed at (5,2), dx is 0 and dy is 2, so the result lies at (2,0).
Affine2 InFrame(const BodyPose& frame, const Affine2& w) {
    // Box2D rotates with the float sine and cosine; use the same so the two maps cancel.
    const float c = std::cos(frame.angle), s = std::sin(frame.angle);
    Affine2 m;
    m.m00 = c * w.m00 + s * w.m10;
    m.m01 = c * w.m01 + s * w.m11;
    m.m10 = -s * w.m00 + c * w.m10;
    m.m11 = -s * w.m01 + c * w.m11;
    const float dx = w.tx - frame.position.x, dy = w.ty - frame.position.y;
    m.tx = c * dx + s * dy;
    m.ty = -s * dx + c * dy;
    return m;
}

bool BuildShapes(const Collider2D& collider, const Affine2& toBody, ShapeSet& out, std::string& error) {
    // Cleared first because BuildPolygon reads an empty error as a shape that is merely too thin;
    // text from an earlier call would turn that into a failure.
    error.clear();
    out.shapes.clear();
    if (!toBody.IsFinite()) return true;
    switch (collider.Kind()) {
    case ColliderKind::Box: return BuildBox(static_cast<const BoxCollider2D&>(collider), toBody, out, error);
    case ColliderKind::Circle: return BuildCircle(static_cast<const CircleCollider2D&>(collider), toBody, out, error);
    case ColliderKind::Polygon:
        return BuildPolygon(static_cast<const PolygonCollider2D&>(collider), toBody, out, error);
    case ColliderKind::Edge: return BuildEdge(static_cast<const EdgeCollider2D&>(collider), toBody, out, error);
    }
    return true;
}

} // namespace mk
