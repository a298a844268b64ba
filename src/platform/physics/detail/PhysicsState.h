#pragma once
// Private to the physics sources: what the components and the world keep on the Box2D side.
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ref.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SliderJoint2D.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace mk {

// The collider fields its fixtures were built from; a change means a rebuild.
struct ColliderFields {
    bool isTrigger = false;
    Vector2 offset{};
    float friction = 0;
    float bounciness = 0;
    Vector2 size{};
    float radius = 0;
    std::vector<Vector2> points;
    bool loop = false;

    static ColliderFields Of(const Collider2D& c);
    bool Matches(const Collider2D& c) const;
};

struct Collider2D::Impl {
    PhysicsWorld2D::Impl* physics = nullptr;
    std::uint64_t id = 0;        // registration order; keys the trigger pairs
    bool pending = false;        // waiting to take its place at the next flush
    bool attached = false;       // placed on a body (possibly with no fixture: a squashed shape)
    std::vector<b2Fixture*> fixtures;
    b2Body* body = nullptr;      // the body holding the fixtures
    Rigidbody2D* host = nullptr; // whose body that is; none for level geometry
    b2Body* ownBody = nullptr;   // a static body of its own, once code has moved it
    bool movable = false;        // has moved since it was placed: keeps an own body from now on
    Affine2 frame;               // collider space to body space, as built
    ColliderFields built;
    bool warned = false;
};

struct Rigidbody2D::Impl {
    PhysicsWorld2D::Impl* physics = nullptr;
    bool pending = false;
    b2Body* body = nullptr;
    Vector2 force{};              // continuous force for the next step
    Vector2 velocity{};           // until the body exists
    BodyPose synced;              // the body's pose after the last move or write-back
    // Settings as applied to the body.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    bool freezeRotation = false;
    float mass = 1;
    float linearDrag = 0;
    bool warned = false;
};

struct SliderJoint2D::Impl {
    PhysicsWorld2D::Impl* physics = nullptr;
    bool pending = false;
    b2Joint* joint = nullptr;
    // What the joint was made from.
    ObjectHandle connected{};
    float angle = 0;
    bool useLimits = false;
    float lower = 0, upper = 0;
    bool warned = false;
};

// One circle query as it was asked (benchmarks replay them with bare Box2D calls).
struct OverlapQuery {
    Vector2 point;
    float radius;
    LayerMask mask;
    bool all;                // every hit, not only the first
    const void* asker;       // the OverlapRegion it shares a broad-phase query in; null for none
};

// A value no physics world has had: shapes found in the broad phase under one epoch are valid
// while it lasts.
std::uint64_t NextPhysicsEpoch();

struct PhysicsWorld2D::Impl : b2ContactFilter, b2ContactListener, b2DestructionListener {
    Impl();
    ~Impl() override;

    // Made anew whenever the world holds nothing: Box2D's tree and contact lists keep the shape
    // of whatever was in them, and a level must step the same after any earlier one.
    std::optional<b2World> b2world;
    b2Body* ground = nullptr;  // level geometry that code never moves
    std::uint32_t collides[32];

    std::vector<Rigidbody2D*> bodies;  // registration order
    std::vector<Collider2D*> colliders;
    std::vector<SliderJoint2D*> sliders;
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<Collider2D*> pendingColliders;
    std::vector<SliderJoint2D*> pendingSliders;
    std::uint64_t nextColliderId = 1;
    // Changes whenever the broad phase or a fixture may have changed (steps, moves, placement).
    std::uint64_t epoch = NextPhysicsEpoch();
    void Touch() { epoch = NextPhysicsEpoch(); }
    // Off in the game: benchmarks point it at a log of every circle query.
    std::vector<OverlapQuery>* queryLog = nullptr;
    // Off in the game: benchmarks read the bodies right after Box2D's step, before write-back
    // and triggers move any.
    std::function<void()> solved;

    // Trigger contacts: touching Box2D contacts per collider pair, so a pair enters once.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    std::map<PairKey, int> touching;
    // Pairs whose fixtures were rebuilt (a flip, a move off the shared body): the contact the
    // next step finds again is no new entry.
    std::set<PairKey> rebuilt;
    struct Began {
        Ref<Collider2D> a, b;
    };
    std::vector<Began> began;
    std::vector<Rigidbody2D*> moved;  // by the last step; kept to spare an allocation per step

    // Components.
    void Register(Collider2D& c);
    void Register(Rigidbody2D& rb);
    void Register(SliderJoint2D& s);
    void Forget(Collider2D& c);
    void Forget(Rigidbody2D& rb);
    void Forget(SliderJoint2D& s);
    void RequestPlace(Collider2D& c);
    void RequestPlace(Rigidbody2D& rb);
    void RequestPlace(SliderJoint2D& s);
    void Unplace(Collider2D& c);
    void Unplace(Rigidbody2D& rb);
    void Unplace(SliderJoint2D& s);
    void ColliderMoved(Collider2D& c);
    void BodyMoved(Rigidbody2D& rb);
    void Refilter(Collider2D& c);
    void ApplySettings(Rigidbody2D& rb);

    // Placement.
    void Flush();
    void Renew();
    // Queries call this before each look at the broad phase.
    void FlushIfPending() {
        if (!pendingBodies.empty() || !pendingColliders.empty() || !pendingSliders.empty()) Flush();
    }
    void SyncFields();
    b2Body* EnsureBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void Attach(Collider2D& c);
    void Detach(Collider2D& c, bool sameContacts);
    void Build(Collider2D& c);
    void DestroyFixtures(Collider2D& c, bool sameContacts);
    void ApplyMass(Rigidbody2D& rb);
    void MakeJoint(SliderJoint2D& s);
    void RefilterAll();

    // Step.
    void Step(float dt);
    void WriteBack();
    void DeliverTriggers();

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
};

inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Shared by the placement sources.
float SaneNonNegative(float value, float fallback);
void WarnOnce(bool& warned, const std::string& text);
// The body a collider belongs to: the nearest Rigidbody2D on its object or up the tree.
Rigidbody2D* NearestBody(const Collider2D& c);

} // namespace mk
