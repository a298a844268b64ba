/*
 * Runs rigid bodies and colliders through the physics world and checks the outcome with overlap
 * queries, positions and velocities. A test typically builds objects with the fixture's helpers,
 * calls Flush so they exist in the world, changes something, checks it at once, then calls Steps
 * and checks again. That order separates two kinds of change: transform, layer and enabled changes
 * must show immediately, while public fields written after creation are checked after a step. The
 * expected numbers rest on a fixed step of 0.02 seconds, so ten steps are 0.2 seconds.
 */
#include <cmath>
#include <limits>

#include "support/PhysicsFixture.h"
#include "platform/Log.h"

using namespace mk;
using mk::test::PhysicsScene;

namespace {

struct PhysicsBody : PhysicsScene {
    // Asks the physics world, not the transform, so it tells where a shape really is. The circle
    // reaches 0.05 past its centre, so a probe meant to miss must stay further than that from any
    // edge.
    bool Finds(Vector2 point, float radius = 0.05f) { return Physics2D::OverlapCircle(point, radius, LayerMask::All()); }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(PhysicsBody, FallsUnderGravityAndRestsOnTheGroundWithTheTransformFollowing) {
    Ground({0, -0.5f}, {20, 1});  // top at y = 0
    Rigidbody2D* crate = Crate({0, 3});

    Steps(10);  // semi-implicit Euler: y = 3 - g dt^2 n(n+1)/2
    // Velocity changes before position, so step k drops the crate by k g dt^2. With n = 10 the sum
    // is 55, the drop 9.81 * 0.0004 * 55 = 0.216 and y about 2.784; moving first would sum to 45
    // instead.
    EXPECT_NEAR(crate->transform().GetPosition().y, 3 - 9.81f * 0.0004f * 55, 1e-4f);
    EXPECT_NEAR(crate->GetVelocity().y, -9.81f * 0.2f, 1e-4f);

    // Whole frames this time, so the fixed steps come out of the frame loop. The crate's underside
    // has 2.5 units to fall in all, which takes about 0.7 seconds, leaving ample time to settle.
    for (int i = 0; i < 180; ++i) world.Frame(mk::Time::kFrameSeconds);
    const Vector3 p = crate->transform().GetPosition();
    EXPECT_NEAR(p.y, 0.5f, 0.02f);  // on top, within Box2D's contact skin
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(crate->GetVelocity().y, 0, 0.01f);
    EXPECT_EQ(p.xy(), crate->GetPosition());
}

TEST_F(PhysicsBody, SettingTheTransformMovesTheBodyAtOnce) {
    Rigidbody2D* crate = Crate({0, 0});
    crate->SetGravityScale(0);
    Rigidbody2D* mover = Crate({10, 0});
    mover->SetBodyType(RigidbodyType2D::Kinematic);
    BoxCollider2D* bar = Ground({20, 0}, {4, 0.2f});
    // The bodies must already exist before they are moved; without this the test would only show
    // that creation uses the current transform.
    physics.Flush();

    // The z of 2 has no place in a 2D body, so writing the body's position back must leave it
    // alone, as checked after the step.
    crate->transform().SetPosition({5, 5, 2});
    mover->transform().SetPosition({15, 5});
    // The bar is 4 by 0.2. Lying down it covers x from 18 to 22; upright it covers y from -2 to 2,
    // so (20, 1.8) becomes a hit and (21.8, 0) a miss.
    bar->transform().SetLocalRotationZ(90);  // level geometry moved by code
    EXPECT_EQ(crate->GetPosition(), (Vector2{5, 5}));
    EXPECT_EQ(mover->GetPosition(), (Vector2{15, 5}));
    EXPECT_TRUE(Finds({5, 5}));
    EXPECT_FALSE(Finds({0, 0}));
    EXPECT_TRUE(Finds({15, 5}));
    EXPECT_FALSE(Finds({10, 0}));
    EXPECT_TRUE(Finds({20, 1.8f}));   // now upright
    EXPECT_FALSE(Finds({21.8f, 0}));

    Steps(1);  // nothing snaps back
    EXPECT_NEAR(crate->transform().GetPosition().x, 5, 1e-6f);
    EXPECT_EQ(crate->transform().GetPosition().z, 2);
    EXPECT_TRUE(Finds({20, 1.8f}));
    mover->SetVelocity({1, 0});  // a kinematic body moved by its velocity carries its transform
    Steps(10);
    EXPECT_NEAR(mover->transform().GetPosition().x, 15.2f, 1e-4f);
}

TEST_F(PhysicsBody, ABodyTakesTheCollidersThatComeBelowIt) {
    BoxCollider2D* plank = Ground({3, 0}, {1, 0.2f});
    Rigidbody2D* crate = Crate({0, 0});
    physics.Flush();
    EXPECT_EQ(plank->attachedRigidbody(), nullptr);

    // No step or flush follows before the owner is asked for, so reparenting alone has to hand the
    // collider over.
    plank->transform().SetParent(&crate->transform());
    EXPECT_EQ(plank->attachedRigidbody(), crate);
    Steps(10);
    EXPECT_TRUE(Finds({3, plank->transform().GetPosition().y}));
    EXPECT_LT(plank->transform().GetPosition().y, -0.1f);  // falls with the crate

    GameObject* sign = Object("sign", {10, 0});
    auto* board = sign->AddComponent<BoxCollider2D>();
    EXPECT_TRUE(Finds({10, 0.45f}));
    auto* rb = sign->AddComponent<Rigidbody2D>();  // a body added at run time
    Steps(10);
    EXPECT_EQ(board->attachedRigidbody(), rb);
    EXPECT_LT(rb->GetPosition().y, -0.1f);
    EXPECT_TRUE(Finds(rb->GetPosition()));
    // Ten steps drop the sign by about 0.216. The probe reaches down to 0.40, so a shape still
    // standing at the old place would be found.
    EXPECT_FALSE(Finds({10, 0.45f}));  // nothing left behind on the static body
}

TEST_F(PhysicsBody, AContinuousForceLastsOneStepAndMassWeighsIt) {
    Rigidbody2D* crate = Crate({0, 0});
    crate->SetGravityScale(0);
    crate->mass = 2;
    crate->AddForce({10, 0});
    crate->AddForce({10, 0});  // adds up within a step
    Steps(1);
    EXPECT_NEAR(crate->GetVelocity().x, 20.f / 2 * 0.02f, 1e-5f);
    // Three more steps without a new force must keep the speed at 0.2. Were the force kept, each
    // step would add another 0.2 and the result would be 0.8.
    Steps(3);
    EXPECT_NEAR(crate->GetVelocity().x, 0.2f, 1e-5f);
    crate->AddForce({0, 100});
    Steps(1);
    EXPECT_NEAR(crate->GetVelocity().y, 100.f / 2 * 0.02f, 1e-5f);
}

TEST_F(PhysicsBody, NonFiniteValuesNeverReachTheWorld) {
    LogCapture log;
    Rigidbody2D* crate = Crate({1, 2});
    crate->SetGravityScale(0);
    crate->SetVelocity({3, 0});
    BoxCollider2D* ground = Ground({0, -5}, {4, 1});
    physics.Flush();

    // One bad component must reject the whole value. The velocity {0, NaN} may not clear x, the
    // force {NaN, 1} may not push along y, and the gravity scale has to stay 0, or the checks
    // after the step fail.
    crate->transform().SetPosition({kNaN, 0});
    crate->SetVelocity({kInf, 0});
    crate->SetVelocity({0, kNaN});
    crate->AddForce({kNaN, 1});
    crate->SetGravityScale(kNaN);
    ground->transform().SetPosition({kInf, 0});
    EXPECT_EQ(crate->GetPosition(), (Vector2{1, 2}));
    EXPECT_EQ(crate->GetVelocity(), (Vector2{3, 0}));
    EXPECT_TRUE(Finds({0, -5}));

    Steps(1);  // the dynamic body writes a finite position back over the bad one
    EXPECT_NEAR(crate->transform().GetPosition().x, 1 + 3 * 0.02f, 1e-5f);
    EXPECT_EQ(crate->transform().GetPosition().y, 2);
    EXPECT_EQ(crate->GetVelocity(), (Vector2{3, 0}));
    EXPECT_TRUE(Finds({0, -5}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({kNaN, 0}, 1, LayerMask::All()).empty());
    EXPECT_GE(log.CountContaining("non-finite"), 2);
}

TEST_F(PhysicsBody, ChildrenOfARotatingParentFollowIt) {
    GameObject* pivot = Object("pivot", {0, 5});
    GameObject* seat = Object("seat", {0, 0}, &pivot->transform());
    seat->transform().SetLocalPosition({0, -3, 0});
    // The seat has no rigid body on itself or above it, while the cart has a kinematic one, so the
    // rotation covers both ways a shape can follow its parent.
    seat->AddComponent<BoxCollider2D>()->size = {1, 0.2f};
    GameObject* cart = Object("cart", {0, 0}, &pivot->transform());
    cart->transform().SetLocalPosition({0, 3, 0});
    cart->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    cart->AddComponent<CircleCollider2D>()->radius = 0.3f;
    physics.Flush();
    EXPECT_TRUE(Finds({0, 2}));
    EXPECT_TRUE(Finds({0, 8}));

    // Each call sets the angle rather than adding to it, so the pivot ends at 90 degrees. No step
    // follows: the shapes must have moved by the time the queries run.
    for (float angle : {30.f, 60.f, 90.f}) pivot->transform().SetLocalRotationZ(angle);
    // (0, -3) turned by 90 degrees is (3, 0); the seat stands upright now.
    EXPECT_TRUE(Finds({3, 5.4f}));
    // The upright seat ends at x = 3.1. Had it only moved without turning, it would reach 3.5 and
    // be found here.
    EXPECT_FALSE(Finds({3.3f, 5}));
    EXPECT_FALSE(Finds({0, 2}));
    EXPECT_TRUE(Finds({-3, 5}));
    EXPECT_NEAR(cart->GetComponent<Rigidbody2D>()->GetPosition().x, -3, 1e-5f);
    EXPECT_FALSE(Finds({0, 8}));
}

TEST_F(PhysicsBody, ABodyCarriesTheCollidersOfItsChildrenMirroredWithItsScale) {
    Rigidbody2D* runner = Crate({0, 0}, {0.8f, 1.8f});
    runner->SetGravityScale(0);
    GameObject* feet = Object("feet", {0, 0}, &runner->transform());
    // The circle's centre is 0.5 from the child's position plus 0.5 from its own offset, so x = 1.
    // Mirroring must flip both: flipping the position alone would put it at 0. The runner's own
    // box ends at x = 0.4 and cannot be hit by these probes.
    feet->transform().SetLocalPosition({0.5f, -1, 0});
    auto* circle = feet->AddComponent<CircleCollider2D>();
    circle->radius = 0.2f;
    circle->offset = {0.5f, 0};
    physics.Flush();
    EXPECT_EQ(circle->attachedRigidbody(), runner);
    EXPECT_EQ(physics.BodyCount(), 2);  // the shared static body and the runner's
    EXPECT_TRUE(Finds({1, -1}));

    runner->transform().SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(Finds({1, -1}));
    EXPECT_TRUE(Finds({-1, -1}));
    runner->SetVelocity({0, 2});
    // Five steps at speed 2 lift the body by 0.2, taking the circle from y = -1 to -0.8 while
    // still mirrored.
    Steps(5);  // the child shape rides along
    EXPECT_TRUE(Finds({-1, -0.8f}));
    runner->transform().SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Finds({1, -0.8f}));
}

TEST_F(PhysicsBody, FrozenRotationKeepsABodyUprightOnASlope) {
    BoxCollider2D* slope = Ground({0, 0}, {20, 1});
    slope->transform().SetLocalRotationZ(-30);
    Rigidbody2D* frozen = Crate({-2, 3});
    frozen->freezeRotation = true;
    Rigidbody2D* free = Crate({2, 1.5f});
    Steps(60);
    EXPECT_EQ(frozen->transform().GetRotationZ(), 0);
    EXPECT_GT(frozen->transform().GetPosition().x, -1.5f);  // sliding down to the right
    const float tilt = free->transform().GetRotationZ();
    // The angle is reported as a positive one, so the slope's -30 degrees reads as 330.
    EXPECT_NEAR(tilt, 330, 2);  // settled flat on the slope
}

TEST_F(PhysicsBody, ChainGroundLetsASlidingBoxPassItsSeams) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "points right to left" : "points left to right");
        // Each pass has a world of its own, so the fixture's world and the previous pass cannot
        // affect it.
        World w;
        PhysicsWorld2D& p = w.System<PhysicsWorld2D>();
        GameObject* ground = w.CreateObject("ground");
        auto* chain = ground->AddComponent<EdgeCollider2D>();
        // Either order covers x from -1 to 39 with a point at each whole unit, so the box meets a
        // seam for every unit it slides.
        for (int i = 0; i <= 40; ++i) chain->points.push_back({static_cast<float>(reversed ? 39 - i : i - 1), 0});
        chain->friction = 0;
        GameObject* box = w.CreateObject("box");
        box->transform().SetPosition({0, 0.52f});
        auto* rb = box->AddComponent<Rigidbody2D>();
        // With no rotation and no friction, only catching on a seam could change the speed or lift
        // the box. It should cover 200 * 0.02 * 5 = 20 units.
        rb->freezeRotation = true;
        box->AddComponent<BoxCollider2D>()->friction = 0;
        rb->SetVelocity({5, 0});
        for (int i = 0; i < 200; ++i) p.PhysicsStep(0.02f);
        EXPECT_NEAR(box->transform().GetPosition().x, 20, 0.05f);
        EXPECT_NEAR(box->transform().GetPosition().y, 0.5f, 0.03f);
        EXPECT_NEAR(rb->GetVelocity().x, 5, 1e-3f);
        EXPECT_NEAR(rb->GetVelocity().y, 0, 0.05f);
    }
}

TEST_F(PhysicsBody, TheLayerMatrixDecidesWhatCollides) {
    Physics2D::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 40));
    Ground({0, -0.5f}, {40, 1}, 9);
    Rigidbody2D* ghost = Crate({-5, 2}, {1, 1}, 8);
    Rigidbody2D* solid = Crate({5, 2}, {1, 1}, 0);
    Steps(75);
    EXPECT_LT(ghost->transform().GetPosition().y, -2);
    EXPECT_NEAR(solid->transform().GetPosition().y, 0.5f, 0.02f);

    // The crate is already resting on the ground, so the existing contact has to go too. In 50
    // steps it then falls about 5 units, well below -1.
    solid->gameObject().SetLayer(8);  // re-filtered at once
    Steps(50);
    EXPECT_LT(solid->transform().GetPosition().y, -1);

    Physics2D::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
    Rigidbody2D* late = Crate({0, 2}, {1, 1}, 8);
    Steps(75);
    EXPECT_NEAR(late->transform().GetPosition().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBody, DisablingDeactivatingAndDestroyingTakeThingsOutOfTheWorld) {
    BoxCollider2D* ground = Ground({0, -0.5f}, {10, 1});
    physics.Flush();
    EXPECT_TRUE(Finds({0, -0.5f}));
    ground->SetEnabled(false);
    EXPECT_FALSE(Finds({0, -0.5f}));
    ground->SetEnabled(true);
    EXPECT_TRUE(Finds({0, -0.5f}));

    Rigidbody2D* crate = Crate({0, 3});
    Steps(1);
    crate->gameObject().SetActive(false);
    EXPECT_FALSE(crate->IsSimulated());
    EXPECT_FALSE(Finds(crate->GetPosition()));
    // An inactive body still answers for its position, and that must not change while the world
    // steps on.
    const Vector2 held = crate->GetPosition();
    Steps(20);
    EXPECT_EQ(crate->GetPosition(), held);
    crate->gameObject().SetActive(true);
    EXPECT_TRUE(crate->IsSimulated());
    Steps(100);
    EXPECT_NEAR(crate->transform().GetPosition().y, 0.5f, 0.02f);

    crate->SetEnabled(false);  // the body alone
    crate->transform().SetPosition({0, 3});
    Steps(20);
    EXPECT_EQ(crate->GetPosition(), (Vector2{0, 3}));
    crate->SetEnabled(true);

    const int bodies = physics.BodyCount();
    world.Destroy(&crate->gameObject());
    world.Destroy(&ground->gameObject());
    // Only the crate has a body of its own; the ground's collider sits on the shared static one,
    // so two destroyed objects lower the count by one. It is checked before the next frame, so
    // removal cannot wait for it.
    EXPECT_EQ(physics.BodyCount(), bodies - 1);
    EXPECT_FALSE(Finds({0, -0.5f}));
    EXPECT_FALSE(Finds({0, 3}));
    world.Frame(mk::Time::kFrameSeconds);  // released without trouble
    Steps(1);
}

TEST_F(PhysicsBody, FieldsWrittenAfterCreationTakeEffect) {
    GameObject* o = Object("wall", {0, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = {4, 1};  // before the first flush
    // There is no Flush before this query, so the query itself has to bring the new collider into
    // the world.
    EXPECT_TRUE(Finds({1.8f, 0}));
    box->size = {1, 1};  // after it: at the next step
    Steps(1);
    EXPECT_FALSE(Finds({1.8f, 0}));

    Rigidbody2D* crate = Crate({0, 5});
    crate->bodyType = RigidbodyType2D::Static;
    Steps(10);
    EXPECT_EQ(crate->GetPosition(), (Vector2{0, 5}));
    crate->bodyType = RigidbodyType2D::Dynamic;
    crate->gravityScale = 0.5f;
    Steps(10);
    // The time spent as a static body must leave no speed behind: ten steps at half gravity from
    // rest give 9.81 * 0.5 * 0.2 = 0.981.
    EXPECT_NEAR(crate->GetVelocity().y, -9.81f * 0.5f * 0.2f, 1e-4f);
}

TEST_F(PhysicsBody, BadShapesAreReportedAndCollideWithNothing) {
    LogCapture log;
    GameObject* o = Object("thing", {0, 0});
    auto* polygon = o->AddComponent<PolygonCollider2D>();
    polygon->points = {{0, 0}, {1, 0}};
    GameObject* flat = Object("flat", {5, 0});
    flat->transform().SetLocalScale({0, 1, 1});
    flat->AddComponent<BoxCollider2D>();
    physics.Flush();
    EXPECT_FALSE(Finds({0.5f, 0}, 0.5f));
    EXPECT_FALSE(Finds({5, 0}, 0.5f));
    // Two queries ran after the flush, yet the bad polygon is reported once.
    EXPECT_EQ(log.CountContaining("3 to 8 points"), 1);
    // Mending the data is enough: the next step must build both shapes without the components
    // being added again.
    polygon->points = {{0, 0}, {1, 0}, {0, 1}};
    flat->transform().SetLocalScale({1, 1, 1});
    Steps(1);
    EXPECT_TRUE(Finds({0.2f, 0.2f}));
    EXPECT_TRUE(Finds({5, 0}));
}

} // namespace
