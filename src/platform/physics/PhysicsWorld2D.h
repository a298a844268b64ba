#pragma once
#include <memory>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace mk {

class Collider2D;
class OverlapRegion;
class World;

// The World's 2D physics: one Box2D world stepped once per fixed step, right after every
// FixedUpdate. After the step dynamic bodies write their poses back to their transforms and
// the trigger contacts that began in it are delivered. Get it with World::System<PhysicsWorld2D>().
class PhysicsWorld2D : public FrameSystem {
public:
    SystemRank Rank() const override { return SystemRank::Physics; }
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    void PhysicsStep(float fixedDeltaTime) override;

    // See Physics2D.
    Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask);
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);
    // The same answers, from the shapes `region` found in the broad phase (see OverlapRegion).
    Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask, OverlapRegion& region);
    // Replaces the contents of `out`.
    void OverlapCircleAll(Vector2 point, float radius, LayerMask mask, OverlapRegion& region,
                          std::vector<Collider2D*>& out);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    Vector2 Gravity() const;

    // Bodies and colliders enabled since the last step or query take their places now
    // (steps and queries do this themselves).
    void Flush();
    // Box2D bodies in the world, the shared one of the level geometry included.
    int BodyCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
