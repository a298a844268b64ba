#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A body of the physics world. Colliders on its object and on descendants without a body of
// their own are its fixtures. After each step a body the solver moved (dynamic, or kinematic
// with a velocity) writes its pose back to its transform; setting the transform moves the
// body at once. Fields written directly take effect at the next physics step.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    bool freezeRotation = false;
    float mass = 1;          // spread over the fixtures by area
    float linearDrag = 0;

    Rigidbody2D();
    ~Rigidbody2D() override;

    Vector2 GetVelocity() const;
    void SetVelocity(Vector2 velocity);  // a non-finite value is ignored
    // A continuous force for the current physics step only.
    void AddForce(Vector2 force);
    void SetBodyType(RigidbodyType2D type);
    void SetGravityScale(float scale);  // a non-finite value is ignored
    // Where the physics world has the body (the transform's pose before it has one).
    Vector2 GetPosition() const;
    float GetRotation() const;  // degrees
    // Has a body that takes part in the simulation (enabled, on an active object).
    bool IsSimulated() const;

    bool IsBehaviour() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
