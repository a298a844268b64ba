#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {
namespace {

constexpr float kGravityY = -9.81f;

// Orders the two ids so that a pair has one key whichever way round Box2D reports it: ids 7 and 3
// give {3, 7}, and so do 3 and 7.
PhysicsWorld2D::Impl::PairKey KeyOf(const Collider2D& a, const Collider2D& b) {
    const std::uint64_t x = a.impl().id, y = b.impl().id;
    return x < y ? PhysicsWorld2D::Impl::PairKey{x, y} : PhysicsWorld2D::Impl::PairKey{y, x};
}

bool IsTriggerContact(b2Contact* contact) {
    return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}

// Guards both uses of a layer: as an index into the 32 rows of collides, and as a shift of a
// 32-bit value, which is undefined from 32 up.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Box2D fills its process-wide table of contact kinds on the first contact it makes, without a
// lock. Made once here, behind a function-local static, before any world of any thread steps:
// physics worlds on several threads then never race to fill it.
void FillContactTableOnce() {
    static const bool filled = [] {
        b2World scratch(b2Vec2(0, 0));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2CircleShape circle;
        circle.m_radius = 1;
        for (int i = 0; i < 2; ++i) scratch.CreateBody(&def)->CreateFixture(&circle, 1);
        scratch.Step(1.f / 60, 1, 1);
        return scratch.GetContactCount() > 0;
    }();
    (void)filled;
}

} // namespace

// ---------------------------------------------------------------- the system

PhysicsWorld2D::PhysicsWorld2D(World& /*world*/) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::PhysicsStep(float fixedDeltaTime) { impl_->Step(fixedDeltaTime); }

// Keeps the table symmetric, so a reader needs just one row. Ignoring layers 3 and 5 clears bit 5
// in row 3 and bit 3 in row 5; an invalid layer changes nothing.
void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    std::uint32_t* collides = impl_->collides;
    const std::uint32_t before = collides[layerA];
    const std::uint32_t bitA = std::uint32_t{1} << layerA, bitB = std::uint32_t{1} << layerB;
    if (ignore) {
        collides[layerA] &= ~bitB;
        collides[layerB] &= ~bitA;
    } else {
        collides[layerA] |= bitB;
        collides[layerB] |= bitA;
    }
    // Both rows change together, so comparing one is enough. A call that changes nothing spares
    // the walk over the fixtures.
    if (collides[layerA] != before) impl_->RefilterAll();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (impl_->collides[layerA] & (std::uint32_t{1} << layerB)) == 0;
}

Vector2 PhysicsWorld2D::Gravity() const { return {0, kGravityY}; }
void PhysicsWorld2D::Flush() { impl_->Flush(); }
int PhysicsWorld2D::BodyCount() const { return impl_->b2world->GetBodyCount(); }

// ---------------------------------------------------------------- impl: world and step

PhysicsWorld2D::Impl::Impl() {
    FillContactTableOnce();
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    Renew();
}

void PhysicsWorld2D::Impl::Renew() {
    if (b2world) {
        b2world->SetDestructionListener(nullptr);
        b2world->SetContactListener(nullptr);
        b2world->SetContactFilter(nullptr);
    }
    touching.clear();
    rebuilt.clear();
    began.clear();
    b2world.emplace(b2Vec2(0, kGravityY));
    b2world->SetContactFilter(this);
    b2world->SetContactListener(this);
    b2world->SetDestructionListener(this);
    // A sleeping body would not notice a platform that code moves away from under it.
    b2world->SetAllowSleeping(false);
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* const old = ground;
    ground = b2world->CreateBody(&def);
    // A collider that made no shape still names the shared body it would land on.
    for (Collider2D* c : colliders)
        if (c->impl().body == old) c->impl().body = ground;
    Touch();
}

PhysicsWorld2D::Impl::~Impl() {
    b2world->SetDestructionListener(nullptr);
    b2world->SetContactListener(nullptr);
    b2world->SetContactFilter(nullptr);
    // The World releases its objects before its systems; should any component outlive us, it
    // must not reach into a freed Box2D world.
    for (Collider2D* c : colliders) c->impl() = Collider2D::Impl{};
    for (Rigidbody2D* rb : bodies) {
        rb->impl().physics = nullptr;
        rb->impl().body = nullptr;
    }
    for (SliderJoint2D* s : sliders) {
        s->impl().physics = nullptr;
        s->impl().joint = nullptr;
    }
}

void PhysicsWorld2D::Impl::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Flush();
    SyncFields();
    for (Rigidbody2D* rb : bodies) {
        Rigidbody2D::Impl& r = rb->impl();
        if (r.force == Vector2{}) continue;
        if (r.body && r.body->IsEnabled() && r.body->GetType() == b2_dynamicBody)
            r.body->ApplyForceToCenter({r.force.x, r.force.y}, true);
        r.force = {};  // lasts this step only
    }
    b2world->Step(dt, PhysicsWorld2D::kVelocityIterations, PhysicsWorld2D::kPositionIterations);
    Touch();
    if (solved) solved();
    rebuilt.clear();
    WriteBack();
    DeliverTriggers();
}

void PhysicsWorld2D::Impl::WriteBack() {
    moved.clear();
    for (Rigidbody2D* rb : bodies) {
        Rigidbody2D::Impl& r = rb->impl();
        b2Body* b = r.body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        const BodyPose now = PoseOf(*b);
        if (now.Same(r.synced)) continue;
        if (!now.IsFinite()) {
            // Never hand a blown-up solve to the transforms: back to where it was, at rest.
            Touch();
            b->SetTransform(r.synced.position, r.synced.angle);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            if (!r.warned) Log::Error("physics: body of '" + rb->gameObject().name + "' lost its position; put back");
            r.warned = true;
            continue;
        }
        Transform& t = rb->transform();
        t.SetPosition({now.position.x, now.position.y, t.GetPosition().z}, false);
        if (!rb->freezeRotation && now.angle != r.synced.angle) {
            const double parent = t.GetParent() ? t.GetParent()->GetRotationZ() : 0.0;
            // The body's angle is in world space and can lie outside one turn. With -pi/2 under a
            // parent at 30 degrees this gives -90 - 30 = -120, which the next line wraps to 240.
            double local = std::fmod(static_cast<double>(now.angle) * 180.0 / std::numbers::pi - parent, 360.0);
            if (local < 0) local += 360.0;
            t.SetLocalRotationZ(static_cast<float>(local), false);
        }
        r.synced = now;
        moved.push_back(rb);
    }
    // Bodies that the solver does not move (static, kinematic) follow a moved ancestor.
    for (Rigidbody2D* m : moved)
        for (Rigidbody2D* other : bodies) {
            if (other == m || !other->impl().body || other->impl().body->GetType() == b2_dynamicBody) continue;
            for (const Transform* t = other->transform().GetParent(); t; t = t->GetParent())
                if (t == &m->transform()) {
                    BodyMoved(*other);
                    break;
                }
        }
}

void PhysicsWorld2D::Impl::DeliverTriggers() {
    if (began.empty()) return;
    std::vector<Began> list;
    // Swapped out so that the list stays fixed while hooks run; a pair queued meanwhile waits for
    // the next delivery.
    list.swap(began);
    // To the collider's object and to its body's object, as a hook of every enabled behaviour.
    auto send = [](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        Collider2D* s = self.get();
        if (!s || !other) return;
        Ref<GameObject> receivers[2] = {&s->gameObject(), nullptr};
        // A body on the collider's own object is skipped here, or that object would get the hook
        // twice.
        if (Rigidbody2D* host = s->impl().host; host && &host->gameObject() != &s->gameObject())
            receivers[1] = &host->gameObject();
        for (const Ref<GameObject>& receiver : receivers) {
            GameObject* o = receiver.get();
            if (!o) continue;
            std::vector<Component*> components;
            for (const auto& c : o->Components()) components.push_back(c.get());
            for (Component* c : components) {
                if (!receiver || !self || !other) return;  // destroyed by an earlier hook
                if (c->IsBehaviour() && c->IsActiveAndEnabled()) c->OnTriggerEnter2D(*other.get());
            }
        }
    };
    for (const Began& pair : list) {
        if (!pair.a || !pair.b) continue;
        send(pair.a, pair.b);
        send(pair.b, pair.a);
    }
}

void PhysicsWorld2D::Impl::RefilterAll() {
    for (b2Body* b = b2world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// ---------------------------------------------------------------- impl: Box2D callbacks

bool PhysicsWorld2D::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    const int la = ca->gameObject().GetLayer(), lb = cb->gameObject().GetLayer();
    return (collides[la] & (std::uint32_t{1} << lb)) != 0;
}

void PhysicsWorld2D::Impl::BeginContact(b2Contact* contact) {
    if (!IsTriggerContact(contact)) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const PairKey key = KeyOf(*a, *b);
    // A solid edge run is built as two chains, so a trigger can meet it through several contacts:
    // the first raises the count to 1 and goes on, later ones stop here.
    if (++touching[key] != 1) return;  // the pair already touches through another fixture
    if (rebuilt.erase(key) != 0) return;
    began.push_back({a, b});
}

void PhysicsWorld2D::Impl::EndContact(b2Contact* contact) {
    if (!IsTriggerContact(contact)) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const auto it = touching.find(KeyOf(*a, *b));
    if (it == touching.end()) return;
    // Dropping the entry at zero lets the next touch of the pair count as a new entry.
    if (--it->second <= 0) touching.erase(it);
}

void PhysicsWorld2D::Impl::SayGoodbye(b2Joint* joint) {
    auto* s = reinterpret_cast<SliderJoint2D*>(joint->GetUserData().pointer);
    if (!s) return;
    // Box2D calls this when a joint dies along with one of its bodies. The joint is freed right
    // after, so the pointer must go now.
    s->impl().joint = nullptr;
    if (s->IsActiveAndEnabled()) RequestPlace(*s);  // joins again once its bodies are back
}

void PhysicsWorld2D::Impl::SayGoodbye(b2Fixture* fixture) {
    // Fixtures leave with their collider before a body goes; this only guards the rest.
    Touch();
    Collider2D* c = ColliderOf(fixture);
    if (!c) return;
    // Box2D frees this fixture itself; a pointer left in the list would dangle.
    std::erase(c->impl().fixtures, fixture);
}

} // namespace mk
