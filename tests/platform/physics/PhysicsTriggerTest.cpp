/*
 * Checks when and how often OnTriggerEnter2D hooks are called as bodies move into trigger
 * colliders. The fixture adds triggers without a body and a runner with two colliders to a physics
 * scene; a test then advances it in fixed steps and looks at what a log component recorded. Hooks
 * run within those steps, so a component must be attached before the step whose entries it should
 * see. Counts are per pair of colliders, which is why one runner entering one zone gives two
 * entries.
 */
#include "support/PhysicsFixture.h"

using namespace mk;
using mk::test::PhysicsScene;

namespace {

struct Entry {
    std::string name;
    ColliderKind kind;
    bool transformCaughtUp;
    bool operator==(const Entry&) const = default;
};

class TriggerLog : public Component {
public:
    std::vector<Entry> entered;
    void OnTriggerEnter2D(Collider2D& other) override {
        Rigidbody2D* rb = other.attachedRigidbody();
        // A collider without a body has no position to lag behind, so it counts as caught up. With
        // a body the comparison is exact, which fails if the hook runs before the step's result
        // reaches the transform.
        const bool caughtUp = !rb || rb->transform().GetPosition().xy() == rb->GetPosition();
        entered.push_back({other.gameObject().name, other.Kind(), caughtUp});
    }
};

// Destroys another object, or whatever enters.
class Destroyer : public Component {
public:
    Ref<GameObject> alsoDestroy;
    void OnTriggerEnter2D(Collider2D& other) override {
        World::Get().Destroy(alsoDestroy ? alsoDestroy.get() : &other.gameObject());
    }
};

struct PhysicsTrigger : PhysicsScene {
    GameObject* Trigger(const std::string& name, Vector2 at, Vector2 size) {
        // No Rigidbody2D is added, so the trigger stays where it is put.
        GameObject* o = Object(name, at);
        auto* box = o->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    // A runner-like body: frozen rotation, a tall box and a circle at its feet.
    Rigidbody2D* Runner(Vector2 at, Vector2 velocity) {
        GameObject* o = Object("runner", at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->freezeRotation = true;
        // Without gravity the given velocity alone decides where the runner is after a number of
        // steps.
        rb->gravityScale = 0;
        o->AddComponent<BoxCollider2D>()->size = {0.8f, 1.8f};
        auto* feet = o->AddComponent<CircleCollider2D>();
        feet->radius = 0.3f;
        feet->offset = {0, -0.6f};
        rb->SetVelocity(velocity);
        return rb;
    }
    static std::vector<ColliderKind> Kinds(const std::vector<Entry>& entries) {
        std::vector<ColliderKind> kinds;
        for (const Entry& e : entries) kinds.push_back(e.kind);
        // Sorted, so a test does not depend on which collider is reported first.
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }
};

TEST_F(PhysicsTrigger, EnteringIsDeliveredAfterTheStepToBothSidesOncePerPair) {
    auto* finish = Trigger("finish", {0, 0}, {0.5f, 4})->AddComponent<TriggerLog>();
    Rigidbody2D* runner = Runner({-2, 0}, {5, 0});
    auto* runnerLog = runner->gameObject().AddComponent<TriggerLog>();

    // At 50 steps a second this is 0.8 s, or 4 units at speed 5: from x = -2 to 2, well past the
    // trigger, which ends at 0.25.
    Steps(40);  // through it and out
    EXPECT_EQ(Kinds(finish->entered), (std::vector<ColliderKind>{ColliderKind::Box, ColliderKind::Circle}));
    for (const Entry& e : finish->entered) {
        EXPECT_EQ(e.name, "runner");
        EXPECT_TRUE(e.transformCaughtUp);
    }
    ASSERT_EQ(runnerLog->entered.size(), 2u);  // once for each of its colliders
    EXPECT_EQ(runnerLog->entered[0], (Entry{"finish", ColliderKind::Box, true}));

    runner->SetVelocity({-5, 0});  // back through it: a new entry
    Steps(40);
    EXPECT_EQ(finish->entered.size(), 4u);
}

TEST_F(PhysicsTrigger, ArrivesWithinTheFrameRightAfterThePhysicsStep) {
    std::vector<std::string> order;
    struct Watch : Component {
        std::vector<std::string>* order = nullptr;
        void FixedUpdate() override { order->push_back("fixed"); }
        void Update() override { order->push_back("update"); }
        void OnTriggerEnter2D(Collider2D&) override { order->push_back("enter"); }
    };
    Trigger("zone", {0, 0}, {2, 2});
    GameObject* body = Object("body", {0, 0.5f});
    body->AddComponent<Rigidbody2D>()->gravityScale = 0;
    body->AddComponent<CircleCollider2D>();
    body->AddComponent<Watch>()->order = &order;
    // One frame as long as one physics step, so each hook has a single chance to run.
    world.Frame(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "enter", "update"}));
}

TEST_F(PhysicsTrigger, NothingIsDeliveredForAColliderDestroyedMeanwhile) {
    GameObject* a = Trigger("a", {0, 0}, {2, 2});
    GameObject* b = Trigger("b", {0, 0}, {2, 2});
    // Each trigger aims at the other, so the test holds whichever of the two is called first.
    a->AddComponent<Destroyer>()->alsoDestroy = b;
    b->AddComponent<Destroyer>()->alsoDestroy = a;
    GameObject* crate = Object("crate", {0, 3});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>();
    auto* log = crate->AddComponent<TriggerLog>();

    // Stops at the step of the first entry, so the count below shows what that step alone
    // delivered.
    for (int i = 0; i < 40 && log->entered.empty(); ++i) Steps(1);
    ASSERT_EQ(log->entered.size(), 1u);  // the other trigger went before its turn
    EXPECT_NE(a->IsDestroyed(), b->IsDestroyed());
    Steps(5);
    EXPECT_EQ(log->entered.size(), 1u);

    // A hook that destroys the one entering: the hooks after it do not hear of it.
    GameObject* pit = Trigger("pit", {10, 0}, {2, 2});
    pit->AddComponent<Destroyer>();
    // Added after the Destroyer, which makes it one of the later hooks on the pit.
    auto* pitLog = pit->AddComponent<TriggerLog>();
    Rigidbody2D* victim = Crate({10, 0});
    auto* victimLog = victim->gameObject().AddComponent<TriggerLog>();
    Steps(1);
    EXPECT_TRUE(victim->gameObject().IsDestroyed());
    EXPECT_TRUE(pitLog->entered.empty());
    EXPECT_LE(victimLog->entered.size(), 1u);  // only if its own side went first
}

TEST_F(PhysicsTrigger, ATriggerOfManySegmentsIsEnteredOnce) {
    GameObject* line = Object("line", {0, 0});
    auto* edge = line->AddComponent<EdgeCollider2D>();
    // Five points make four segments; the crate, 3 wide, spans them from x = -1 to 1.
    edge->points = {{-1, 0}, {-0.5f, 0}, {0, 0.1f}, {0.5f, 0}, {1, 0}};
    edge->isTrigger = true;
    auto* log = line->AddComponent<TriggerLog>();
    Crate({0, 2}, {3, 0.5f});
    Steps(40);  // falls through every segment at once
    EXPECT_EQ(log->entered.size(), 1u);
    ASSERT_EQ(Physics2D::OverlapCircleAll({0, 0.05f}, 1, LayerMask::All()).size(), 1u);
}

TEST_F(PhysicsTrigger, OnlyEnabledBehavioursOnActiveObjectsHearIt) {
    GameObject* zone = Trigger("zone", {0, 0}, {2, 2});
    auto* awake = zone->AddComponent<TriggerLog>();
    auto* asleep = zone->AddComponent<TriggerLog>();
    asleep->SetEnabled(false);
    Runner({0, 0}, {0, 0});
    Steps(1);
    EXPECT_EQ(awake->entered.size(), 2u);
    EXPECT_TRUE(asleep->entered.empty());
}

TEST_F(PhysicsTrigger, TurningOrMovingInsideATriggerIsNoNewEntry) {
    GameObject* zone = Trigger("zone", {0, 0}, {4, 4});
    auto* log = zone->AddComponent<TriggerLog>();
    Rigidbody2D* runner = Runner({0, 0}, {0, 0});
    Steps(1);
    ASSERT_EQ(log->entered.size(), 2u);

    runner->transform().SetLocalScale({-1, 1, 1});  // a flip rebuilds its shapes
    Steps(2);
    // The zone now spans x = -1.5 to 2.5 and still holds the runner at 0.
    zone->transform().SetPosition({0.5f, 0});  // level geometry moved by code for the first time
    Steps(2);
    runner->gameObject().GetComponent<BoxCollider2D>()->size = {0.8f, 1.6f};
    Steps(2);
    EXPECT_EQ(log->entered.size(), 2u);

    runner->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);  // leaving for real
    // This step lets the box be seen as gone; the circle stays in, so the box coming back adds one
    // entry, 2 to 3.
    Steps(1);
    runner->gameObject().GetComponent<BoxCollider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log->entered.size(), 3u);
}

} // namespace
