// Colliders on their bodies: placing, refitting after moves and field changes, removing.
#include <string>

#include "platform/GameObject.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {

// Chooses the host: the nearest body, else a static body of its own once code has moved it, else
// the shared ground. `frame` is the collider's transform relative to that host; with a body at x =
// 5 and the collider at x = 7, its shapes are built 2 to the right of the body's origin.
void PhysicsWorld2D::Impl::Attach(Collider2D& c) {
    Collider2D::Impl& ci = c.impl();
    Touch();
    const Affine2 toWorld = WorldAffine(c.transform());
    if (Rigidbody2D* rb = NearestBody(c)) {
        ci.body = EnsureBody(*rb);
        ci.host = rb;
        ci.frame = InFrame(PoseOf(rb->transform()), toWorld);
    } else if (ci.movable) {
        BodyPose pose = PoseOf(c.transform());
        if (!pose.IsFinite()) pose = {};  // no fixture until its transform is finite again
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.position;
        def.angle = pose.angle;
        ci.ownBody = ci.body = b2world->CreateBody(&def);
        ci.frame = InFrame(pose, toWorld);
    } else {
        ci.body = ground;
        ci.frame = toWorld;
    }
    ci.attached = true;
    Build(c);
}

// The host is remembered before the fields are cleared, because its mass must be spread again once
// the fixtures are gone.
void PhysicsWorld2D::Impl::Detach(Collider2D& c, bool sameContacts) {
    Collider2D::Impl& ci = c.impl();
    if (!ci.attached) return;
    Touch();
    DestroyFixtures(c, sameContacts);
    if (ci.ownBody) b2world->DestroyBody(ci.ownBody);
    Rigidbody2D* host = ci.host;
    ci.ownBody = ci.body = nullptr;
    ci.host = nullptr;
    ci.attached = false;
    if (host) ApplyMass(*host);
}

void PhysicsWorld2D::Impl::Build(Collider2D& c) {
    Collider2D::Impl& ci = c.impl();
    Touch();
    // Stored before anything can fail, so SyncFields does not retry a faulty shape until one of
    // its fields changes.
    ci.built = ColliderFields::Of(c);
    // The collider stays attached without fixtures, so ColliderMoved still handles it.
    if (!ci.frame.IsFinite()) return;
    ShapeSet shapes;
    std::string error;
    if (!BuildShapes(c, ci.frame, shapes, error)) {
        WarnOnce(ci.warned, "physics: collider of '" + c.gameObject().name + "': " + error + "; it collides with nothing");
        return;
    }
    b2FixtureDef def;
    def.friction = SaneNonNegative(c.friction, 0.4f);
    def.restitution = SaneNonNegative(c.bounciness, 0);
    def.isSensor = c.isTrigger;
    def.density = c.isTrigger ? 0.f : 1.f;  // triggers weigh nothing
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const b2Shape* shape : shapes.shapes) {
        def.shape = shape;
        ci.fixtures.push_back(ci.body->CreateFixture(&def));
    }
    if (ci.host) ApplyMass(*ci.host);
}

void PhysicsWorld2D::Impl::DestroyFixtures(Collider2D& c, bool sameContacts) {
    Collider2D::Impl& ci = c.impl();
    Touch();
    // Noted before the fixtures go, because destroying them ends their Box2D contacts.
    if (sameContacts)
        for (const auto& [key, count] : touching)
            if (key.first == ci.id || key.second == ci.id) rebuilt.insert(key);
    std::vector<b2Fixture*> fixtures;
    fixtures.swap(ci.fixtures);
    for (b2Fixture* f : fixtures) ci.body->DestroyFixture(f);
}

void PhysicsWorld2D::Impl::ColliderMoved(Collider2D& c) {
    Collider2D::Impl& ci = c.impl();
    if (!ci.attached) return;
    Rigidbody2D* rb = NearestBody(c);
    if (rb != ci.host) {  // reparented onto or off a body
        Detach(c, true);
        Attach(c);
        return;
    }
    const Affine2 toWorld = WorldAffine(c.transform());
    if (!toWorld.IsFinite()) {
        WarnOnce(ci.warned, "physics: ignored a non-finite transform of '" + c.gameObject().name + "'");
        return;
    }
    Affine2 frame;
    if (rb) {
        frame = InFrame(PoseOf(rb->transform()), toWorld);
    } else if (ci.ownBody) {
        const BodyPose pose = PoseOf(c.transform());
        if (!PoseOf(*ci.ownBody).Same(pose)) {
            Touch();
            ci.ownBody->SetTransform(pose.position, pose.angle);
        }
        frame = InFrame(pose, toWorld);
    } else {
        // Level geometry stays on the shared ground as long as its world transform is practically
        // the same.
        if (toWorld.Near(ci.frame)) return;
        // Moved by code: from now on it stands on a body of its own that follows its transform.
        ci.movable = true;
        // Attach reads `movable`, so it has to be set before this.
        Detach(c, true);
        Attach(c);
        return;
    }
    // Moving a body together with its collider leaves the frame as it was: from 5 and 7 to 8 and
    // 10 the offset is still 2, and the fixtures are kept. Only a change relative to the host,
    // such as a new scale, rebuilds them.
    if (!frame.IsFinite() || frame.Near(ci.frame)) return;
    DestroyFixtures(c, true);
    ci.frame = frame;
    Build(c);
}

void PhysicsWorld2D::Impl::Refilter(Collider2D& c) {
    Touch();  // shared queries keep the layers they found
    // Box2D checks the collision filter of existing contacts again and looks for new pairs at the
    // next step, without rebuilding the fixtures.
    for (b2Fixture* f : c.impl().fixtures) f->Refilter();
}

} // namespace mk
