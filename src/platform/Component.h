#pragma once
#include <cstdint>

#include "platform/Coroutine.h"
#include "platform/Ref.h"

namespace mk {

class GameObject;
class Transform;
class Collider2D;
class World;

// A piece of behaviour or data on one GameObject. The engine owns it; others hold Ref<T>.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    ObjectHandle Handle() const { return handle_; }

    bool IsEnabled() const { return enabled_; }
    // Runs OnEnable / OnDisable when the object is active in the hierarchy. Does not end routines.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Timed routines owned by this component; they end with its object's deactivation or
    // destruction. Returns an id for StopCoroutine (0 when it finished at once).
    std::uint64_t StartCoroutine(Coroutine routine);
    void StopCoroutine(std::uint64_t id);
    void StopAllCoroutines();

    // Lifecycle hooks. The frame stops calling a per-frame hook that is not overridden; an
    // override must not call the base one.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    // Right before the world is drawn (a window's every frame, a screenshot): the place to turn
    // state into shapes, so a world nobody looks at never pays for its looks.
    virtual void OnWillDraw();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    // The transform of this object or of an ancestor changed (physics keeps bodies in step).
    // Components that do not override it are not told again; an override must not call this one.
    virtual void OnTransformChanged();
    // The object's layer changed.
    virtual void OnLayerChanged() {}

    // Components with per-frame hooks; data-only components (colliders, markers) say false so
    // the frame does not visit them.
    virtual bool IsBehaviour() const { return true; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Transform;
    GameObject* gameObject_ = nullptr;
    ObjectHandle handle_{};
    std::uint64_t sequence_ = 0;  // creation order across the world
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool hearsTransform_ = true;  // until the hook shows it is not overridden
    // Per-frame hooks found not overridden.
    enum : std::uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4, kNoWillDraw = 8 };
    std::uint8_t emptyHooks_ = 0;
};

} // namespace mk
