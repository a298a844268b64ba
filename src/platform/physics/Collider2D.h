#pragma once
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

class Rigidbody2D;

// What a collider is; Box2D itself sees every box as a polygon.
enum class ColliderKind { Box, Circle, Polygon, Edge };

// A shape on its object's layer. Without a body on its object or a parent it is level
// geometry on the world's shared static body (its own static body once code moves it). A
// trigger (isTrigger) is a sensor: it reports contacts, never pushes. Fields written after
// it is enabled take effect at the next physics step.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset{};
    float friction = 0.4f;
    float bounciness = 0;

    ~Collider2D() override;
    virtual ColliderKind Kind() const = 0;
    Rigidbody2D* attachedRigidbody() const;

    bool IsBehaviour() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;
    void OnLayerChanged() override;

    struct Impl;
    Impl& impl() const { return *impl_; }

protected:
    Collider2D();

private:
    std::unique_ptr<Impl> impl_;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    ColliderKind Kind() const override { return ColliderKind::Box; }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    ColliderKind Kind() const override { return ColliderKind::Circle; }
};

// Convex, 3 to 8 points, in local coordinates.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    ColliderKind Kind() const override { return ColliderKind::Polygon; }
};

// Two points: one edge. More: a chain, so runners do not snag on the seams of a ground run.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    bool loop = false;
    ColliderKind Kind() const override { return ColliderKind::Edge; }
};

} // namespace mk
