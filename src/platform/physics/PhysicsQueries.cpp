// Circle queries: one broad-phase query each, or one per region shared by several.
#include <algorithm>
#include <atomic>
#include <cmath>

#include <box2d/b2_distance.h>

#include "platform/GameObject.h"
#include "platform/physics/OverlapRegion.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {
namespace {

// The real shape against the circle, without the skin Box2D keeps around polygons and edges:
// b2TestOverlap's own steps, with the shape's radius dropped instead of copying the shape.
bool Overlaps(const b2FixtureProxy& proxy, const b2CircleShape& circle) {
    const b2Fixture* f = proxy.fixture;
    const b2Shape* shape = f->GetShape();
    const b2Shape::Type type = shape->GetType();
    if (type != b2Shape::e_circle && type != b2Shape::e_polygon && type != b2Shape::e_edge &&
        type != b2Shape::e_chain)
        return false;
    b2DistanceInput input;
    input.proxyA.Set(shape, type == b2Shape::e_chain ? proxy.childIndex : 0);
    if (type != b2Shape::e_circle) input.proxyA.m_radius = 0;
    input.proxyB.Set(&circle, 0);
    input.transformA = f->GetBody()->GetTransform();
    input.transformB.SetIdentity();
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

// The first hit, or every hit once (a chain reports once per segment).
struct Hits {
    std::vector<Collider2D*>* all = nullptr;
    Collider2D* first = nullptr;
    // False once no more are wanted.
    bool Take(Collider2D* c) {
        if (!all) {
            first = c;
            return false;
        }
        if (std::find(all->begin(), all->end(), c) == all->end()) all->push_back(c);
        return true;
    }
};

struct Circle {
    b2CircleShape shape;
    b2AABB box;
};

// False for a query that cannot hit anything (and asks Box2D nothing).
bool MakeCircle(Vector2 point, float radius, Circle& out) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(radius) || !(radius >= 0)) return false;
    out.shape.m_p = {point.x, point.y};
    out.shape.m_radius = radius;
    out.box.lowerBound = {point.x - radius, point.y - radius};
    out.box.upperBound = {point.x + radius, point.y + radius};
    return true;
}

bool Test(const b2FixtureProxy& proxy, const Circle& circle, LayerMask mask, Hits& hits) {
    Collider2D* c = ColliderOf(proxy.fixture);
    if (!c || !mask.Contains(c->gameObject().GetLayer())) return true;
    if (!Overlaps(proxy, circle.shape)) return true;
    return hits.Take(c);
}

void Query(PhysicsWorld2D::Impl& impl, const Circle& circle, LayerMask mask, Hits& hits) {
    const b2BroadPhase& broadPhase = impl.b2world->GetContactManager().m_broadPhase;
    struct Callback {
        const b2BroadPhase& broadPhase;
        const Circle& circle;
        LayerMask mask;
        Hits& hits;
        bool QueryCallback(int32 proxyId) {
            return Test(*static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId)), circle, mask, hits);
        }
    } callback{broadPhase, circle, mask, hits};
    broadPhase.Query(&callback, circle.box);
}

bool Within(const b2AABB& inner, Vector2 lower, Vector2 upper) {
    return lower.x <= inner.lowerBound.x && lower.y <= inner.lowerBound.y && inner.upperBound.x <= upper.x &&
           inner.upperBound.y <= upper.y;
}

void Log(PhysicsWorld2D::Impl& impl, Vector2 point, float radius, LayerMask mask, bool all,
         const void* asker = nullptr) {
    if (impl.queryLog) impl.queryLog->push_back({point, radius, mask, all, asker});
}

} // namespace

std::uint64_t NextPhysicsEpoch() {
    // Worlds on other threads draw from the same count: no two physics worlds share a value.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

// ---------------------------------------------------------------- one query each

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
    Circle circle;
    if (!MakeCircle(point, radius, circle)) return nullptr;
    Log(*impl_, point, radius, mask, false);
    impl_->FlushIfPending();
    Hits hits;
    Query(*impl_, circle, mask, hits);
    return hits.first;
}

std::vector<Collider2D*> PhysicsWorld2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    std::vector<Collider2D*> all;
    Circle circle;
    if (!MakeCircle(point, radius, circle)) return all;
    Log(*impl_, point, radius, mask, true);
    impl_->FlushIfPending();
    Hits hits;
    hits.all = &all;
    Query(*impl_, circle, mask, hits);
    return all;
}

// ---------------------------------------------------------------- shared by a region

struct OverlapRegionAccess {
    // The tree reports every leaf whose box overlaps the query box, depth first: a query of a
    // smaller box gets the same leaves in the same order, less those its box misses. So the
    // region keeps the leaves of one larger box and each query picks its own from them.
    static void Query(PhysicsWorld2D::Impl& impl, OverlapRegion& region, Vector2 point, float radius,
                      LayerMask mask, Hits& hits);
};

void OverlapRegionAccess::Query(PhysicsWorld2D::Impl& impl, OverlapRegion& region, Vector2 point, float radius,
                                LayerMask mask, Hits& hits) {
    Circle circle;
    if (!MakeCircle(point, radius, circle)) return;
    Log(impl, point, radius, mask, hits.all != nullptr, &region);
    impl.FlushIfPending();
    const b2BroadPhase& broadPhase = impl.b2world->GetContactManager().m_broadPhase;
    if (region.physics_ != &impl || region.epoch_ != impl.epoch ||
        !Within(circle.box, region.foundLower_, region.foundUpper_)) {
        Vector2 lower{circle.box.lowerBound.x, circle.box.lowerBound.y};
        Vector2 upper{circle.box.upperBound.x, circle.box.upperBound.y};
        if (region.expected_) {
            lower = {std::min(lower.x, region.expectLower_.x), std::min(lower.y, region.expectLower_.y)};
            upper = {std::max(upper.x, region.expectUpper_.x), std::max(upper.y, region.expectUpper_.y)};
        }
        b2AABB box;
        box.lowerBound = {lower.x, lower.y};
        box.upperBound = {upper.x, upper.y};
        region.candidates_.clear();
        struct Collect {
            const b2BroadPhase& broadPhase;
            std::vector<OverlapRegion::Candidate>& out;
            bool QueryCallback(int32 proxyId) {
                const b2AABB& fat = broadPhase.GetFatAABB(proxyId);
                const void* proxy = broadPhase.GetUserData(proxyId);
                const Collider2D* c = ColliderOf(static_cast<const b2FixtureProxy*>(proxy)->fixture);
                // Layers are 0..31; a layer change touches the epoch.
                const std::uint32_t bit = c ? std::uint32_t{1} << c->gameObject().GetLayer() : 0;
                out.push_back({fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y, proxy, bit});
                return true;
            }
        } collect{broadPhase, region.candidates_};
        broadPhase.Query(&collect, box);
        region.physics_ = &impl;
        region.epoch_ = impl.epoch;
        region.foundLower_ = lower;
        region.foundUpper_ = upper;
    }
    // Layer first: most shapes near a runner are on layers a probe does not look at.
    for (const OverlapRegion::Candidate& c : region.candidates_) {
        if ((c.layerBit & mask.value) == 0) continue;
        b2AABB fat;
        fat.lowerBound = {c.lowerX, c.lowerY};
        fat.upperBound = {c.upperX, c.upperY};
        if (!b2TestOverlap(fat, circle.box)) continue;  // the test the tree makes
        const auto* proxy = static_cast<const b2FixtureProxy*>(c.proxy);
        if (Overlaps(*proxy, circle.shape) && !hits.Take(ColliderOf(proxy->fixture))) return;
    }
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vector2 point, float radius, LayerMask mask, OverlapRegion& region) {
    Hits hits;
    OverlapRegionAccess::Query(*impl_, region, point, radius, mask, hits);
    return hits.first;
}

void PhysicsWorld2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask, OverlapRegion& region,
                                      std::vector<Collider2D*>& out) {
    out.clear();
    Hits hits;
    hits.all = &out;
    OverlapRegionAccess::Query(*impl_, region, point, radius, mask, hits);
}

// ---------------------------------------------------------------- the region

void OverlapRegion::Expect(Vector2 lower, Vector2 upper) {
    expectLower_ = lower;
    expectUpper_ = upper;
    // A non-finite corner says nothing useful; each query then covers itself.
    expected_ = std::isfinite(lower.x) && std::isfinite(lower.y) && std::isfinite(upper.x) && std::isfinite(upper.y);
}

void OverlapRegion::Clear() {
    physics_ = nullptr;
    epoch_ = 0;
    candidates_.clear();
}

} // namespace mk
