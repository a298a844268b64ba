/*
 * Ties the component's life to the physics world: Awake registers it, enabling asks for a joint
 * and disabling withdraws it. The Box2D joint can be missing at any time, so the getters test for
 * it first.
 */
#include "platform/physics/SliderJoint2D.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/detail/PhysicsState.h"

namespace mk {

SliderJoint2D::SliderJoint2D() : impl_(std::make_unique<Impl>()) {}

SliderJoint2D::~SliderJoint2D() {
    if (impl_->physics) impl_->physics->Forget(*this);
}

bool SliderJoint2D::IsJoined() const { return impl_->joint != nullptr; }

float SliderJoint2D::GetTranslation() const {
    if (!impl_->joint) return 0;
    // The cast is unchecked, so whatever is stored in joint must be a b2PrismaticJoint.
    return static_cast<const b2PrismaticJoint*>(impl_->joint)->GetJointTranslation();
}

void SliderJoint2D::Awake() { gameObject().world().System<PhysicsWorld2D>().impl().Register(*this); }

void SliderJoint2D::OnEnable() {
    if (impl_->physics) impl_->physics->RequestPlace(*this);
}

void SliderJoint2D::OnDisable() {
    if (impl_->physics) impl_->physics->Unplace(*this);
}

void SliderJoint2D::OnDestroy() {
    if (impl_->physics) impl_->physics->Forget(*this);
}

} // namespace mk
