// Bodies and joints of the physics world: registration, enabling, settings and mass.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {
namespace {

// Dynamic leaves the switch and shares the last return, so a value outside the enum also becomes a
// dynamic body.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Keeps a mass above zero for the divisions in Box2D: -3 gives 0.0001, while NaN or infinity gives
// 1.
float SaneMass(float mass) { return std::isfinite(mass) ? std::max(mass, 0.0001f) : 1.f; }

// Walks up from `t` itself, so a transform counts as within itself.
bool IsWithin(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->GetParent())
        if (p == &root) return true;
    return false;
}

template <class T>
void EraseFrom(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

} // namespace

// Only NaN and infinity take the fallback; a finite negative is raised to 0, so -2 with a fallback
// of 0.4 gives 0.
float SaneNonNegative(float value, float fallback) {
    return std::isfinite(value) ? std::max(value, 0.f) : fallback;
}

// The flag belongs to the caller's component and is not reset here. Different problems of one
// component share it, so only the first of them is logged.
void WarnOnce(bool& warned, const std::string& text) {
    if (!warned) Log::Error(text);
    warned = true;
}

// The search starts at the collider's own object, so a body beside it wins over one on a parent.
// Destroyed objects are passed over but their parents are still searched. A disabled body counts
// too.
Rigidbody2D* NearestBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->GetParent()) {
        GameObject& o = t->gameObject();
        if (o.IsDestroyed()) continue;
        if (auto* rb = o.GetComponent<Rigidbody2D>()) return rb;
    }
    return nullptr;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld2D::Impl::Register(Collider2D& c) {
    Collider2D::Impl& ci = c.impl();
    if (ci.physics) return;
    ci.physics = this;
    // Contact pairs are keyed by this id, so each registration takes a fresh one.
    ci.id = nextColliderId++;
    colliders.push_back(&c);
}

void PhysicsWorld2D::Impl::Register(Rigidbody2D& rb) {
    if (rb.impl().physics) return;
    rb.impl().physics = this;
    bodies.push_back(&rb);
}

void PhysicsWorld2D::Impl::Register(SliderJoint2D& s) {
    if (s.impl().physics) return;
    s.impl().physics = this;
    sliders.push_back(&s);
}

void PhysicsWorld2D::Impl::Forget(Collider2D& c) {
    // Takes it out of the pending list as well, which would otherwise keep a pointer to a collider
    // that is going away.
    Unplace(c);
    EraseFrom(colliders, &c);
    c.impl().physics = nullptr;
}

void PhysicsWorld2D::Impl::Forget(Rigidbody2D& rb) {
    // Unplacing only disables the Box2D body; DestroyBody then frees it and queues the active
    // colliders that stood on it.
    Unplace(rb);
    DestroyBody(rb);
    EraseFrom(bodies, &rb);
    rb.impl().physics = nullptr;
}

void PhysicsWorld2D::Impl::Forget(SliderJoint2D& s) {
    Unplace(s);
    EraseFrom(sliders, &s);
    s.impl().physics = nullptr;
}

// ---------------------------------------------------------------- enabling and disabling

void PhysicsWorld2D::Impl::RequestPlace(Collider2D& c) {
    Register(c);
    if (c.impl().pending || c.impl().attached) return;
    c.impl().pending = true;
    pendingColliders.push_back(&c);
}

void PhysicsWorld2D::Impl::RequestPlace(Rigidbody2D& rb) {
    Register(rb);
    Rigidbody2D::Impl& r = rb.impl();
    // A body left over from an earlier enabling is switched on at once instead of waiting for
    // Flush.
    if (r.body) {
        // The pose is taken from the transform before enabling, because enabling puts the fixtures
        // into the broad phase where the body stands at that moment.
        BodyMoved(rb);
        Touch();
        r.body->SetEnabled(true);
        return;
    }
    if (r.pending) return;
    r.pending = true;
    pendingBodies.push_back(&rb);
}

void PhysicsWorld2D::Impl::RequestPlace(SliderJoint2D& s) {
    Register(s);
    if (s.impl().pending || s.impl().joint) return;
    s.impl().pending = true;
    pendingSliders.push_back(&s);
}

void PhysicsWorld2D::Impl::Unplace(Collider2D& c) {
    if (c.impl().pending) {
        c.impl().pending = false;
        EraseFrom(pendingColliders, &c);
    }
    // With false, the pairs it was touching are not noted as rebuilt: this is a real removal, not
    // a refit.
    Detach(c, false);
}

void PhysicsWorld2D::Impl::Unplace(Rigidbody2D& rb) {
    Rigidbody2D::Impl& r = rb.impl();
    if (r.pending) {
        r.pending = false;
        EraseFrom(pendingBodies, &rb);
    }
    // The body stays, with its fixtures and velocity, so that enabling it again needs no
    // rebuilding.
    if (r.body) {
        Touch();
        r.body->SetEnabled(false);
    }
}

void PhysicsWorld2D::Impl::Unplace(SliderJoint2D& s) {
    SliderJoint2D::Impl& si = s.impl();
    if (si.pending) {
        si.pending = false;
        EraseFrom(pendingSliders, &s);
    }
    if (si.joint) {
        b2world->DestroyJoint(si.joint);
        si.joint = nullptr;
    }
}

// Carries out the queued requests. Each list is swapped out before its loop, so a request made
// while placing lands in the emptied member list and waits for the next Flush instead of
// disturbing the iteration. Clearing `pending` even for a component that is no longer active lets
// it be queued again later.
void PhysicsWorld2D::Impl::Flush() {
    if (pendingBodies.empty() && pendingColliders.empty() && pendingSliders.empty()) return;
    // Must come before any placing, while the world holds no more than the bare ground body.
    if (b2world->GetBodyCount() <= 1 && !ground->GetFixtureList() && b2world->GetJointCount() == 0) Renew();
    Touch();
    // Bodies first, so that colliders enabled with them land on them.
    std::vector<Rigidbody2D*> rbs;
    rbs.swap(pendingBodies);
    for (Rigidbody2D* rb : rbs) {
        rb->impl().pending = false;
        if (!rb->IsActiveAndEnabled()) continue;
        // EnsureBody may return a body that a collider or joint had made while this component was
        // inactive, and such a body starts disabled.
        EnsureBody(*rb)->SetEnabled(true);
    }
    std::vector<Collider2D*> cs;
    cs.swap(pendingColliders);
    for (Collider2D* c : cs) {
        c->impl().pending = false;
        if (c->IsActiveAndEnabled() && !c->impl().attached) Attach(*c);
    }
    std::vector<SliderJoint2D*> ss;
    ss.swap(pendingSliders);
    for (SliderJoint2D* s : ss) {
        s->impl().pending = false;
        if (s->IsActiveAndEnabled() && !s->impl().joint) MakeJoint(*s);
    }
}

// Fields written straight into the components take effect at the next step.
void PhysicsWorld2D::Impl::SyncFields() {
    // Bodies come before colliders, so that a rebuilt collider spreads the mass already updated
    // here.
    for (Rigidbody2D* rb : bodies) ApplySettings(*rb);
    for (Collider2D* c : colliders) {
        Collider2D::Impl& ci = c->impl();
        if (!ci.attached || ci.built.Matches(*c)) continue;
        DestroyFixtures(*c, true);
        Build(*c);
    }
    for (SliderJoint2D* s : sliders) {
        SliderJoint2D::Impl& si = s->impl();
        if (!si.joint) continue;
        // A joint is made anew when any of these fields changes. The comparison is with the raw
        // field values MakeJoint stored, not with the cleaned ones it gave Box2D.
        if (si.connected == s->connectedBody.handle() && si.angle == s->angle && si.useLimits == s->useLimits &&
            si.lower == s->lowerTranslation && si.upper == s->upperTranslation)
            continue;
        b2world->DestroyJoint(si.joint);
        si.joint = nullptr;
        MakeJoint(*s);
    }
}

// ---------------------------------------------------------------- bodies

b2Body* PhysicsWorld2D::Impl::EnsureBody(Rigidbody2D& rb) {
    // A collider or joint can ask for the body before the body's own request has come, so it is
    // registered here too.
    Register(rb);
    Rigidbody2D::Impl& r = rb.impl();
    if (r.body) return r.body;
    BodyPose pose = PoseOf(rb.transform());
    if (!pose.IsFinite()) {
        WarnOnce(r.warned, "physics: '" + rb.gameObject().name + "' has a non-finite position; its body starts at 0, 0");
        pose = {};
    }
    // The cleaned values are remembered as the state Box2D has, and ApplySettings later compares
    // the fields with them.
    r.type = rb.bodyType;
    r.gravityScale = std::isfinite(rb.gravityScale) ? rb.gravityScale : 1.f;
    r.freezeRotation = rb.freezeRotation;
    r.mass = SaneMass(rb.mass);
    r.linearDrag = SaneNonNegative(rb.linearDrag, 0);
    b2BodyDef def;
    def.type = ToBox2D(r.type);
    def.position = pose.position;
    def.angle = pose.angle;
    // A non-finite stored velocity is left out, so the body starts at rest.
    if (std::isfinite(r.velocity.x) && std::isfinite(r.velocity.y)) def.linearVelocity = {r.velocity.x, r.velocity.y};
    def.gravityScale = r.gravityScale;
    def.fixedRotation = r.freezeRotation;
    def.linearDamping = r.linearDrag;
    def.allowSleep = false;
    // The body may be wanted by a collider or joint while its component is inactive; it then
    // exists but takes no part until enabled.
    def.enabled = rb.IsActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    r.body = b2world->CreateBody(&def);
    // Read back from the body, so it holds the pose exactly as Box2D stores it.
    r.synced = PoseOf(*r.body);
    // Colliders already placed elsewhere below it (a body added at run time) move onto it.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2D& c = *colliders[i];
        if (!c.impl().attached || c.impl().host == &rb || !IsWithin(c.transform(), rb.transform())) continue;
        // A nearer body keeps its colliders: one below a child body stays with the child even
        // though it also lies within this one.
        if (NearestBody(c) != &rb) continue;
        Detach(c, true);
        // Attach calls EnsureBody again, which returns at once because `r.body` is already set.
        Attach(c);
    }
    ApplyMass(rb);
    return r.body;
}

// Colliders are released before the Box2D body, since destroying it would free their fixtures too
// and leave the stored pointers dangling.
void PhysicsWorld2D::Impl::DestroyBody(Rigidbody2D& rb) {
    Rigidbody2D::Impl& r = rb.impl();
    if (!r.body) return;
    Touch();
    for (Collider2D* c : colliders) {
        Collider2D::Impl& ci = c->impl();
        if (ci.host != &rb) continue;
        DestroyFixtures(*c, false);
        ci.attached = false;
        ci.body = nullptr;
        ci.host = nullptr;
        // Has to follow the clearing of `attached`, as RequestPlace ignores an attached collider.
        // The next Flush then looks for its host afresh.
        if (c->IsActiveAndEnabled()) RequestPlace(*c);
    }
    b2world->DestroyBody(r.body);  // its joints say goodbye
    r.body = nullptr;
    r.synced = {};
}

void PhysicsWorld2D::Impl::BodyMoved(Rigidbody2D& rb) {
    Rigidbody2D::Impl& r = rb.impl();
    if (!r.body) return;
    const BodyPose pose = PoseOf(rb.transform());
    if (!pose.IsFinite()) {
        WarnOnce(r.warned, "physics: ignored a non-finite position of '" + rb.gameObject().name + "'");
        return;
    }
    // A pose the body already has causes neither a teleport nor a Touch.
    if (PoseOf(*r.body).Same(pose)) return;
    Touch();
    r.body->SetTransform(pose.position, pose.angle);
    r.synced = PoseOf(*r.body);
}

// Passes on only what differs from the remembered values. Without a body there is nothing to do,
// as EnsureBody reads the fields itself.
void PhysicsWorld2D::Impl::ApplySettings(Rigidbody2D& rb) {
    Rigidbody2D::Impl& r = rb.impl();
    b2Body* b = r.body;
    if (!b) return;
    bool massChanged = false;
    if (rb.bodyType != r.type) {
        r.type = rb.bodyType;
        Touch();
        b->SetType(ToBox2D(r.type));
        // Box2D recomputes the mass from the fixtures' densities when the type or the fixed
        // rotation changes, so ApplyMass has to set ours again afterwards.
        massChanged = true;
    }
    if (std::isfinite(rb.gravityScale) && rb.gravityScale != r.gravityScale) {
        r.gravityScale = rb.gravityScale;
        b->SetGravityScale(r.gravityScale);
    }
    if (rb.freezeRotation != r.freezeRotation) {
        r.freezeRotation = rb.freezeRotation;
        b->SetFixedRotation(r.freezeRotation);
        massChanged = true;
    }
    // The current drag is the fallback, so a non-finite value changes nothing.
    if (const float drag = SaneNonNegative(rb.linearDrag, r.linearDrag); drag != r.linearDrag) {
        r.linearDrag = drag;
        b->SetLinearDamping(drag);
    }
    if (const float mass = SaneMass(rb.mass); mass != r.mass) {
        r.mass = mass;
        massChanged = true;
    }
    if (massChanged) ApplyMass(rb);
}

// The body weighs `mass`, spread over its solid fixtures by area.
void PhysicsWorld2D::Impl::ApplyMass(Rigidbody2D& rb) {
    Rigidbody2D::Impl& r = rb.impl();
    b2Body* b = r.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    float total = 0, inertia = 0;
    b2Vec2 weighted(0, 0);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        // Triggers are built with density 0 and add no weight.
        if (f->GetDensity() <= 0) continue;
        b2MassData part;
        f->GetMassData(&part);
        total += part.mass;
        weighted += part.mass * part.center;
        inertia += part.I;
    }
    b2MassData data;
    // Without a solid fixture the whole mass sits at the body's origin with no rotational inertia.
    data.mass = r.mass;
    data.center.SetZero();
    data.I = 0;
    if (total > 0) {
        data.center = (1.f / total) * weighted;
        // Box2D gives each part's inertia about the body's origin; this moves the sum to the
        // centre of mass and scales it to the wanted mass. Two parts of mass 1 at x = 0 and 2,
        // each with 0.1 about its own centre, sum to 0.1 + 4.1 = 4.2 around a centre at x = 1. For
        // a mass of 10 that is (4.2 - 2) × 5 = 11, and the next line gives 11 + 10 = 21, since
        // SetMassData expects it about the origin.
        const float aboutCentre = (inertia - total * b2Dot(data.center, data.center)) * (r.mass / total);
        if (aboutCentre > 0) data.I = aboutCentre + r.mass * b2Dot(data.center, data.center);
    }
    b->SetMassData(&data);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld2D::Impl::MakeJoint(SliderJoint2D& s) {
    SliderJoint2D::Impl& si = s.impl();
    if (si.joint) return;
    Rigidbody2D* own = s.gameObject().GetComponent<Rigidbody2D>();
    if (!own) {
        WarnOnce(si.warned, "physics: slider joint of '" + s.gameObject().name + "' has no Rigidbody2D beside it");
        return;
    }
    Rigidbody2D* other = s.connectedBody.get();
    b2Body* bodyB = EnsureBody(*own);
    // Without a connected body the joint slides against the static ground.
    b2Body* bodyA = other ? EnsureBody(*other) : ground;
    if (bodyA == bodyB) {
        WarnOnce(si.warned, "physics: slider joint of '" + s.gameObject().name + "' is connected to its own body");
        return;
    }
    si.connected = s.connectedBody.handle();
    si.angle = s.angle;
    si.useLimits = s.useLimits;
    si.lower = s.lowerTranslation;
    si.upper = s.upperTranslation;
    const double rad = std::isfinite(s.angle) ? static_cast<double>(s.angle) * std::numbers::pi / 180.0 : 0.0;
    b2PrismaticJointDef def;
    // The anchor is where the own body stands now, so translation 0 and both limits count from the
    // poses at the time the joint is made. The axis is a world direction: 0 degrees is +x, 90 is
    // +y.
    def.Initialize(bodyA, bodyB, bodyB->GetPosition(),
                   b2Vec2(static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))));
    float lower = std::isfinite(s.lowerTranslation) ? s.lowerTranslation : 0.f;
    float upper = std::isfinite(s.upperTranslation) ? s.upperTranslation : 0.f;
    // Box2D needs the limits in order; 2 and -1 become -1 and 2.
    if (lower > upper) std::swap(lower, upper);
    def.enableLimit = s.useLimits;
    def.lowerTranslation = lower;
    def.upperTranslation = upper;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&s);
    si.joint = b2world->CreateJoint(&def);
}

} // namespace mk
