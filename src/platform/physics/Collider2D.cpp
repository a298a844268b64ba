/*
 * Keeps a snapshot of the field values a collider was built with, and passes the collider's life
 * cycle on to the physics world. Awake registers the collider there, which sets its physics
 * pointer; the later callbacks do nothing while that pointer is null. Enabling only queues the
 * collider, and its fixtures appear when the queue is flushed. SyncFields then compares the
 * snapshot with the live fields to find colliders that need new fixtures.
 */
#include "platform/physics/Collider2D.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {

ColliderFields ColliderFields::Of(const Collider2D& c) {
    ColliderFields f;
    f.isTrigger = c.isTrigger;
    f.offset = c.offset;
    f.friction = c.friction;
    f.bounciness = c.bounciness;
    // The static casts rely on Kind() naming the real class. Fields of the other kinds keep their
    // defaults.
    switch (c.Kind()) {
    case ColliderKind::Box: f.size = static_cast<const BoxCollider2D&>(c).size; break;
    case ColliderKind::Circle: f.radius = static_cast<const CircleCollider2D&>(c).radius; break;
    case ColliderKind::Polygon: f.points = static_cast<const PolygonCollider2D&>(c).points; break;
    case ColliderKind::Edge:
        f.points = static_cast<const EdgeCollider2D&>(c).points;
        f.loop = static_cast<const EdgeCollider2D&>(c).loop;
        break;
    }
    return f;
}

bool ColliderFields::Matches(const Collider2D& c) const {
    // Plain == so that a NaN field counts as changed only once it is replaced.
    auto same = [](float a, float b) { return a == b || (a != a && b != b); };
    auto sameVector = [&](Vector2 a, Vector2 b) { return same(a.x, b.x) && same(a.y, b.y); };
    if (isTrigger != c.isTrigger || !sameVector(offset, c.offset) || !same(friction, c.friction) ||
        !same(bounciness, c.bounciness))
        return false;
    auto samePoints = [&](const std::vector<Vector2>& other) {
        if (other.size() != points.size()) return false;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!sameVector(points[i], other[i])) return false;
        return true;
    };
    // Only the fields of the collider's own kind are compared, matching what Of() filled in.
    switch (c.Kind()) {
    case ColliderKind::Box: return sameVector(size, static_cast<const BoxCollider2D&>(c).size);
    case ColliderKind::Circle: return same(radius, static_cast<const CircleCollider2D&>(c).radius);
    case ColliderKind::Polygon: return samePoints(static_cast<const PolygonCollider2D&>(c).points);
    case ColliderKind::Edge: {
        const auto& edge = static_cast<const EdgeCollider2D&>(c);
        return loop == edge.loop && samePoints(edge.points);
    }
    }
    return true;
}

Collider2D::Collider2D() : impl_(std::make_unique<Impl>()) {}

Collider2D::~Collider2D() {
    // Forget clears the pointer, so this does nothing after OnDestroy has run.
    if (impl_->physics) impl_->physics->Forget(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The host is set while the collider sits on a body; otherwise the hierarchy is searched.
    if (impl_->host) return impl_->host;
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

void Collider2D::Awake() { gameObject().world().System<PhysicsWorld2D>().impl().Register(*this); }

void Collider2D::OnEnable() {
    if (impl_->physics) impl_->physics->RequestPlace(*this);
}

void Collider2D::OnDisable() {
    if (impl_->physics) impl_->physics->Unplace(*this);
}

void Collider2D::OnDestroy() {
    if (impl_->physics) impl_->physics->Forget(*this);
}

void Collider2D::OnTransformChanged() {
    if (impl_->physics) impl_->physics->ColliderMoved(*this);
}

void Collider2D::OnLayerChanged() {
    if (impl_->physics) impl_->physics->Refilter(*this);
}

} // namespace mk
