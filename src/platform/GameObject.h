#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace mk {

class World;

// A scene object: name, tag, layer, active flag, one Transform and its components.
// Create objects through World::CreateObject or templates; the World owns them.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    World& world() const { return *world_; }
    ObjectHandle Handle() const { return handle_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // clamped to 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // Kept across scene loads (see World::DontDestroyOnLoad).
    bool IsKept() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive ones included only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree([&](GameObject& o) {
            if (!found && !o.IsDestroyed() && (includeInactive || o.activeInHierarchy())) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitTree([&](GameObject& o) {
            if (!o.IsDestroyed() && (includeInactive || o.activeInHierarchy()))
                for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->GetParent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Visits this object and its descendants depth first; the visitor returns false to stop.
    template <class F>
    bool VisitTree(F&& visitor) {
        if (!visitor(*this)) return false;
        // Copy: a visitor may reparent.
        auto children = transform_.Children();
        for (Transform* child : children)
            if (!child->gameObject().VisitTree(visitor)) return false;
        return true;
    }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, ObjectHandle handle, std::string objectName);
    void Attach(std::unique_ptr<Component> component);

    World* world_;
    ObjectHandle handle_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;       // construction finished: hooks run from now on
    bool destroyed_ = false;
    int scene_ = 0;           // scene slot of the root (kKeptScene for kept objects)
};

// Shows or hides an object that may be missing (a widget the scene did not build).
inline void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

} // namespace mk
