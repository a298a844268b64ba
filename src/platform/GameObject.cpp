/*
 * Keeps an object's own active flag, layer and components, and tells the World when its effective
 * state flips. That state is computed by walking up the parents on every call, not stored. Until
 * live_ is set, changes are only recorded and no hooks run from here.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/World.h"

namespace mk {

GameObject::GameObject(World& world, ObjectHandle handle, std::string objectName)
    : name(std::move(objectName)), world_(&world), handle_(handle), transform_(*this, handle) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    if (live_)
        for (const auto& c : components_) c->OnLayerChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->GetParent())
        if (!t->gameObject().activeSelf_) return false;
    return !destroyed_;
}

bool GameObject::IsKept() const {
    const Transform* t = &transform_;
    while (t->GetParent()) t = t->GetParent();
    // Only the root's scene slot counts, so a child is kept or not along with its root.
    return t->gameObject().scene_ == World::kKeptScene;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    // Compared before and after, since under an inactive parent the flag can change while the
    // effective state does not.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    if (!live_) return;
    const bool isActive = activeInHierarchy();
    if (!wasActive && isActive) world_->OnBecameActive(*this);
    if (wasActive && !isActive) world_->OnBecameInactive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer and handle must be set before Register and EnableComponent receive the
    // component.
    c.gameObject_ = this;
    c.handle_ = handle_;
    components_.push_back(std::move(component));
    transform_.AddListeners(1);  // until it shows it does not listen
    world_->Register(c);
    if (live_ && activeInHierarchy()) world_->EnableComponent(c);
}

} // namespace mk
