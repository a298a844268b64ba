#pragma once
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class GameObject;

// Position, rotation about z (degrees) and scale relative to the parent. Changing any of them
// tells the object's and its descendants' components that listen (physics bodies follow at
// once); writing the value a field already holds changes nothing and tells no one.
class Transform {
public:
    Transform(GameObject& owner, ObjectHandle handle) : owner_(&owner), handle_(handle) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    ObjectHandle Handle() const { return handle_; }

    Vector3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p, bool notify = true);
    float GetLocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees, bool notify = true);
    Vector3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s, bool notify = true);

    // World space.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 p, bool notify = true);
    // World rotation about z in degrees, in [0, 360).
    float GetRotationZ() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* GetParent() const { return parent_; }
    // Keeps the local values (the object moves with its new parent).
    void SetParent(Transform* parent);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    Transform* Find(std::string_view childName) const;
    Transform& Root();

    // The local-to-world map: world = m * local + t in the plane, z scaled and shifted apart.
    // Physics and drawing read it instead of composing the chain again.
    struct Affine {
        float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
        float tx = 0, ty = 0;
        float sz = 1, tz = 0;
    };
    // Kept until this transform or one above it changes.
    const Affine& LocalToWorld() const {
        if (stale_) Refresh();
        return world_;
    }

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    void Changed(bool notify);
    void Refresh() const;
    void MarkStale();
    // Components below (and on) this object that listen to transform notices.
    void AddListeners(int delta);
    void NotifyListeners();

    GameObject* owner_;
    ObjectHandle handle_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotationZ_ = 0;
    Vector3 localScale_{1, 1, 1};
    int listeners_ = 0;
    // A stale transform has only stale ones below it, so marking stops at the first stale one.
    mutable bool stale_ = true;
    mutable Affine world_;
};

} // namespace mk
