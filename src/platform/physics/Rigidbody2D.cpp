/*
 * Gives game code a handle on a Box2D body that may not exist yet. Getters ask the body when there
 * is one and otherwise answer from the stored velocity or the transform. Awake registers the
 * component with the physics world; until then, and after that world is gone, the physics pointer
 * is null and the lifecycle hooks do nothing.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {
namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
} // namespace

Rigidbody2D::Rigidbody2D() : impl_(std::make_unique<Impl>()) {}

Rigidbody2D::~Rigidbody2D() {
    if (impl_->physics) impl_->physics->Forget(*this);
}

Vector2 Rigidbody2D::GetVelocity() const {
    if (!impl_->body) return impl_->velocity;
    const b2Vec2 v = impl_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!Finite(velocity)) {  // never into the solver
        WarnOnce(impl_->warned, "physics: ignored a non-finite velocity of '" + gameObject().name + "'");
        return;
    }
    // Stored with or without a body, because GetVelocity answers from this copy while there is
    // none.
    impl_->velocity = velocity;
    if (impl_->body) impl_->body->SetLinearVelocity({velocity.x, velocity.y});
}

// Adds to the force that the next step applies and clears. The sum is tested, not just the
// argument: two finite forces of 3e38 overflow to infinity, and then the earlier sum stays.
void Rigidbody2D::AddForce(Vector2 force) {
    const Vector2 sum = impl_->force + force;
    if (Finite(sum))
        impl_->force = sum;
    else
        WarnOnce(impl_->warned, "physics: ignored a non-finite force on '" + gameObject().name + "'");
}

// Hands the new type on at once, where a direct write to bodyType waits for the next step.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    if (impl_->physics) impl_->physics->ApplySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) return;
    gravityScale = scale;
    if (impl_->physics) impl_->physics->ApplySettings(*this);
}

Vector2 Rigidbody2D::GetPosition() const {
    if (!impl_->body) return transform().GetPosition().xy();
    const b2Vec2 p = impl_->body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::GetRotation() const {
    if (!impl_->body) return transform().GetRotationZ();
    // Not wrapped to one turn: a body that has spun round twice reads 720, while the rotation
    // written to the transform stays within 0 to 360.
    return static_cast<float>(static_cast<double>(impl_->body->GetAngle()) * 180.0 / std::numbers::pi);
}

bool Rigidbody2D::IsSimulated() const { return impl_->body && impl_->body->IsEnabled(); }

void Rigidbody2D::Awake() { gameObject().world().System<PhysicsWorld2D>().impl().Register(*this); }

void Rigidbody2D::OnEnable() {
    if (impl_->physics) impl_->physics->RequestPlace(*this);
}

void Rigidbody2D::OnDisable() {
    if (impl_->physics) impl_->physics->Unplace(*this);
}

void Rigidbody2D::OnDestroy() {
    if (impl_->physics) impl_->physics->Forget(*this);
}

void Rigidbody2D::OnTransformChanged() {
    if (impl_->physics) impl_->physics->BodyMoved(*this);
}

} // namespace mk
