/*
 * Keeps a tree of transforms and, for each, a cached map from its local space to the world. A
 * setter writes a local value, then Changed marks the subtree stale and tells the components that
 * listen. The map is composed again only when LocalToWorld next reads it. Listener counts are
 * summed up the parent chain, so a notice can pass over a silent subtree.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/GameObject.h"

namespace mk {
namespace {

// Bit for bit, so that -0 for 0 or a new NaN still counts as a change.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void Transform::Refresh() const {
    const double rad = static_cast<double>(localRotationZ_) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    Affine local;
    // Scale applies before rotation. At 90 degrees with scale (2, 1), m00 is about 0 and m10 is 2,
    // so local (1, 0) lands on (0, 2).
    local.m00 = c * localScale_.x;
    local.m01 = -s * localScale_.y;
    local.m10 = s * localScale_.x;
    local.m11 = c * localScale_.y;
    local.tx = localPosition_.x;
    local.ty = localPosition_.y;
    local.sz = localScale_.z;
    local.tz = localPosition_.z;
    stale_ = false;
    if (!parent_) {
        world_ = local;
        return;
    }
    // A stale parent refreshes itself inside this call, and so on upward, so a fresh transform has
    // no stale one above it.
    const Affine& p = parent_->LocalToWorld();
    Affine& w = world_;
    w.m00 = p.m00 * local.m00 + p.m01 * local.m10;
    w.m01 = p.m00 * local.m01 + p.m01 * local.m11;
    w.m10 = p.m10 * local.m00 + p.m11 * local.m10;
    w.m11 = p.m10 * local.m01 + p.m11 * local.m11;
    w.tx = p.m00 * local.tx + p.m01 * local.ty + p.tx;
    w.ty = p.m10 * local.tx + p.m11 * local.ty + p.ty;
    w.sz = p.sz * local.sz;
    w.tz = p.sz * local.tz + p.tz;
}

void Transform::MarkStale() {
    if (stale_) return;
    stale_ = true;
    for (Transform* child : children_) child->MarkStale();
}

Vector3 Transform::TransformPoint(Vector3 v) const {
    const Affine& a = LocalToWorld();
    return {a.m00 * v.x + a.m01 * v.y + a.tx, a.m10 * v.x + a.m11 * v.y + a.ty, a.sz * v.z + a.tz};
}

Vector3 Transform::InverseTransformPoint(Vector3 v) const {
    const Affine& a = LocalToWorld();
    const float det = a.m00 * a.m11 - a.m01 * a.m10;
    Vector3 out{};
    // A zero scale has no inverse; such an object stays where its local values put it.
    if (std::abs(det) > 1e-12f) {
        // Undoes the shift first, then solves the 2x2 part by its determinant.
        const float dx = v.x - a.tx, dy = v.y - a.ty;
        out.x = (a.m11 * dx - a.m01 * dy) / det;
        out.y = (-a.m10 * dx + a.m00 * dy) / det;
    }
    out.z = std::abs(a.sz) > 1e-12f ? (v.z - a.tz) / a.sz : 0.f;
    return out;
}

Vector3 Transform::GetPosition() const {
    // Goes through the parent's map, so this transform's own map need not be refreshed.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p, bool notify) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p, notify);
}

float Transform::GetRotationZ() const {
    // Adds the angles up the chain and leaves scale out: 350 on 30 gives 380, read as 20, and -90
    // reads as 270.
    double sum = 0;
    for (const Transform* t = this; t; t = t->parent_) sum += t->localRotationZ_;
    double a = std::fmod(sum, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative sum plus 360 can round to 360 itself, which is outside the range.
    if (!(a < 360.0)) a = 0;  // also NaN
    return static_cast<float>(a);
}

void Transform::SetLocalPosition(Vector3 p, bool notify) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    Changed(notify);
}

void Transform::SetLocalRotationZ(float degrees, bool notify) {
    if (Same(degrees, localRotationZ_)) return;
    localRotationZ_ = degrees;
    Changed(notify);
}

void Transform::SetLocalScale(Vector3 s, bool notify) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    Changed(notify);
}

void Transform::SetParent(Transform* parent) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The count covers the whole subtree, so it leaves the old ancestors and joins the new ones in
    // one go.
    const int listeners = listeners_;
    if (parent_) {
        parent_->AddListeners(-listeners);
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->AddListeners(listeners);
    }
    // The local values are the same, but the place in the world may not be, so listeners hear of
    // it.
    Changed(true);
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < ChildCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::AddListeners(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->listeners_ += delta;
}

void Transform::Changed(bool notify) {
    // Marked stale before anyone is told, so a listener that reads the map gets the new one.
    // Objects still being built tell no one.
    MarkStale();
    if (!notify || !owner_->live_) return;
    NotifyListeners();
}

// This object first, then its children depth first; subtrees where nobody listens are skipped.
void Transform::NotifyListeners() {
    if (listeners_ <= 0) return;
    const auto& components = owner_->components_;
    // By index: a listener may add components or children while it hears the notice.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i]->hearsTransform_) components[i]->OnTransformChanged();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyListeners();
}

} // namespace mk
