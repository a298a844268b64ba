/*
 * Checks circle queries against real shapes, layer masks and unusable input, and then checks that
 * queries sharing one region answer just as separate ones do. Scenes are built from named objects,
 * so a result can be compared by name, or by pointer where identity and order matter. The
 * shared-region fixture keeps a single region through a chain of changes to the world and repeats
 * the same probes after each, which brings out anything the region remembers too long.
 */
#include <limits>

#include "platform/physics/OverlapRegion.h"

#include "support/PhysicsFixture.h"

using namespace mk;
using mk::test::PhysicsScene;

namespace {

struct PhysicsQuery : PhysicsScene {
    template <class C>
    C* Shape(const std::string& name, Vector2 at, int layer = 0) {
        GameObject* o = Object(name, at);
        // The layer is set before the collider is added, so the shape is created with it.
        o->SetLayer(layer);
        return o->AddComponent<C>();
    }
    // Gives "-" when nothing is found, so a miss can stand in the same table as the names.
    std::string FirstAt(Vector2 point, float radius, LayerMask mask = LayerMask::All()) {
        Collider2D* c = Physics2D::OverlapCircle(point, radius, mask);
        return c ? c->gameObject().name : "-";
    }
};

TEST_F(PhysicsQuery, ACircleMustTouchTheShapeItselfNotItsBounds) {
    Shape<BoxCollider2D>("box", {0, 0});
    Shape<CircleCollider2D>("circle", {5, 0})->radius = 0.5f;
    Shape<PolygonCollider2D>("triangle", {10, 0})->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
    Shape<EdgeCollider2D>("edge", {15, 0})->points = {{0, 0}, {2, 0}};
    Shape<EdgeCollider2D>("chain", {20, 0})->points = {{0, 0}, {1, 0}, {2, 1}};

    struct Case {
        Vector2 point;
        float radius;
        const char* found;
    };
    // Shapes have an extent of 0.5 around their origin unless set otherwise. The corner at (0.5,
    // 0.5) is 0.071 from (0.55, 0.55), within the radius of 0.1, but 0.141 from (0.6, 0.6). On the
    // chain, (21.5, 0.45) is 0.035 from the rising segment and (21.5, 0.1) is 0.28 away.
    const Case cases[] = {
        {{0, 0}, 0, "box"},              // a point inside
        {{0.55f, 0.55f}, 0.1f, "box"},   // reaches the corner
        {{0.6f, 0.6f}, 0.1f, "-"},       // beside the corner, inside the bounds
        {{0, 0.505f}, 0, "-"},           // just off a face: no skin around the shape
        {{5.3f, 0.3f}, 0, "circle"},
        {{5.36f, 0.36f}, 0, "-"},        // in the circle's square, outside the circle
        {{9.9f, -0.1f}, 0.05f, "triangle"},
        {{10.1f, 0.1f}, 0.05f, "-"},     // beyond the slanted side
        {{16, 0.03f}, 0.04f, "edge"},
        {{16, 0.045f}, 0.04f, "-"},
        {{21.5f, 0.45f}, 0.05f, "chain"},
        {{21.5f, 0.1f}, 0.05f, "-"},     // under the rising segment, within its bounds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y << " r " << c.radius);
        EXPECT_EQ(FirstAt(c.point, c.radius), c.found);
    }
}

TEST_F(PhysicsQuery, FindsTriggersAndKeepsToTheMask) {
    // Both boxes cover the origin, so the mask alone decides which is found; being a trigger does
    // not hide one.
    Shape<BoxCollider2D>("teleport", {0, 0}, 14)->isTrigger = true;
    Shape<BoxCollider2D>("ground", {0, 0}, 3)->size = {4, 1};
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::Of({14}))), (std::vector<std::string>{"teleport"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::Of({3}))), (std::vector<std::string>{"ground"}));
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::Of({3, 14})).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, LayerMask::Of({5, 21})), nullptr);
    EXPECT_EQ(FirstAt({1.5f, 0}, 0.1f), "ground");
    // The layer is read from the object as it is now.
    Physics2D::OverlapCircle({0, 0}, 0.1f, LayerMask::All())->gameObject().SetLayer(5);
    // One collider on layer 5, where the mask with 5 and 21 found none before the change.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::Of({5})).size(), 1u);
}

TEST_F(PhysicsQuery, AllFindsEveryOverlappingGroundColliderOnce) {
    Ground({-1, -0.5f}, {2, 1});
    Ground({1, -0.5f}, {2, 1});
    auto* run = Shape<EdgeCollider2D>("run", {0, 0});
    // Eleven points make ten segments of 0.05. The circle of radius 0.1 touches several of them,
    // yet the collider may be listed only once.
    for (int i = -5; i <= 5; ++i) run->points.push_back({i * 0.05f, 0});  // many short segments at the feet
    BoxCollider2D* hidden = Ground({0, -0.5f}, {1, 1});
    hidden->gameObject().SetActive(false);

    const std::vector<Collider2D*> all = Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::All());
    std::vector<std::string> names = Names(all);
    // Sorted because no particular order is promised between colliders, only that the same query
    // repeats it and that the single query returns its first entry.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "ground", "run"}));
    EXPECT_NE(all[0], all[1]);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, LayerMask::All()), all.front());
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.1f, LayerMask::All()), all);  // a stable order
}

TEST_F(PhysicsQuery, QueriesWithoutAFiniteCircleFindNothing) {
    // The box covers all the finite centres used below, so an empty answer means the circle itself
    // was refused.
    Ground({0, 0}, {100, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(Physics2D::OverlapCircleAll({nan, 0}, 1, LayerMask::All()).empty());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, inf}, 1, LayerMask::All()).empty());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, nan, LayerMask::All()).empty());
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1, LayerMask::All()).empty());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, inf, LayerMask::All()), nullptr);
}

// Probes sharing one broad-phase query must answer as separate queries would, in the same order,
// also after the world changes under the region (moves, layers, colliders off, steps).
struct SharedProbes : PhysicsQuery {
    OverlapRegion region;
    struct Probe {
        Vector2 point;
        float radius;
        LayerMask mask;
    };
    std::vector<Probe> probes;

    void SetUp() override {
        Ground({0, -0.5f}, {6, 1}, 3);
        Ground({1.2f, 0.8f}, {0.6f, 0.6f}, 8);  // a wall
        // Triggers are part of the scene too, so the shared path has to report them as the
        // separate one does.
        Shape<BoxCollider2D>("water", {-1, 0.5f}, 4)->isTrigger = true;
        Shape<CircleCollider2D>("spring", {0.4f, 0.1f}, 11)->isTrigger = true;
        auto* run = Shape<EdgeCollider2D>("run", {-2, 0}, 3);
        for (int i = 0; i <= 20; ++i) run->points.push_back({i * 0.2f, 0.05f * (i % 3)});
        crate = Crate({-0.3f, 1.4f}, {0.5f, 0.5f}, 3);
        const LayerMask ground = LayerMask::Of({3}), all = LayerMask::All();
        // The probe at (-0.8, 0.5) reaches left to x = -1.2, past the region's -0.5, so an answer
        // may not be limited to what lies inside the region.
        probes = {{{0, 0}, 0.1f, ground},          {{0, 0}, 0.5f, all},
                  {{0, 1.2f}, 0.4f, ground},       {{1, 0.8f}, 0.4f, LayerMask::Of({8})},
                  {{-0.8f, 0.5f}, 0.4f, LayerMask::Of({4})}, {{0.3f, 0.05f}, 0.1f, LayerMask::Of({11})},
                  {{0, 0}, 0.5f, LayerMask::Of({5, 21})},    {{6, 0}, 0.3f, all}};  // the last outside the region
        region.Expect({-0.5f, -0.5f}, {1.4f, 1.6f});
    }
    void ExpectSameAsSeparate(const char* when) {
        SCOPED_TRACE(when);
        std::vector<Collider2D*> shared;
        for (const Probe& p : probes) {
            SCOPED_TRACE(::testing::Message() << p.point.x << ", " << p.point.y << " r " << p.radius);
            const std::vector<Collider2D*> separate = Physics2D::OverlapCircleAll(p.point, p.radius, p.mask);
            // The result vector is not cleared between probes; the call must replace what the last
            // one left, or the comparison fails.
            physics.OverlapCircleAll(p.point, p.radius, p.mask, region, shared);
            // Comparing the vectors checks the order as well as the set.
            EXPECT_EQ(shared, separate);
            EXPECT_EQ(physics.OverlapCircle(p.point, p.radius, p.mask, region),
                      Physics2D::OverlapCircle(p.point, p.radius, p.mask));
        }
    }
    Rigidbody2D* crate = nullptr;
};

TEST_F(SharedProbes, AnswerAsSeparateQueriesWhateverChanges) {
    ExpectSameAsSeparate("at first");
    std::vector<Collider2D*> found;
    physics.OverlapCircleAll({0, 0}, 0.5f, LayerMask::All(), region, found);
    // Without this, the comparisons could pass by setting one empty list against another.
    EXPECT_GE(found.size(), 4u) << "the scene gives the probes something to find";

    // The region has been queried by now, so each change from here on has to reach a region
    // already in use. The crate moves from above the probes into the ones around the origin.
    crate->transform().SetPosition({0.1f, 0.3f, 0});
    ExpectSameAsSeparate("after a body was moved into the probes");
    Steps(5);
    ExpectSameAsSeparate("after steps");
    // The water leaves layer 4, so the probe that looks only there must lose it, though the shape
    // has not moved.
    Physics2D::OverlapCircle({-1, 0.5f}, 0.1f, LayerMask::Of({4}))->gameObject().SetLayer(3);
    ExpectSameAsSeparate("after a layer change");
    Physics2D::OverlapCircle({1.2f, 0.8f}, 0.1f, LayerMask::Of({8}))->SetEnabled(false);
    ExpectSameAsSeparate("after a collider was switched off");
    // This one did not exist when the region was first queried; it must still turn up.
    Ground({0.2f, 0.2f}, {0.3f, 0.3f}, 3);
    ExpectSameAsSeparate("after a new collider appeared");
    world.Destroy(&crate->gameObject());
    // A frame of no length lets the destroyed object be released without moving anything else, so
    // whatever the region still held of it would now be stale.
    world.Frame(0);
    ExpectSameAsSeparate("after a body was destroyed");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    region.Expect({nan, 0}, {1, 1});  // says nothing: each query covers itself
    ExpectSameAsSeparate("without a usable region");
    // The vector still holds the colliders found at the start, so it ends up empty only if a
    // refused circle clears it.
    physics.OverlapCircleAll({nan, 0}, 1, LayerMask::All(), region, found);
    EXPECT_TRUE(found.empty());
}

} // namespace
