/*
 * Forwards queries and layer settings to the physics system of the current World, which is looked
 * up anew on each call. Without a current World a query finds nothing, a layer pair reads as not
 * ignored, and a setting is dropped.
 */
#include "platform/physics/Physics2D.h"

#include "platform/World.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace mk {
namespace {
PhysicsWorld2D* CurrentPhysics() {
    World* world = World::Current();
    return world ? &world->System<PhysicsWorld2D>() : nullptr;
}
} // namespace

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, LayerMask mask) {
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics ? physics->OverlapCircle(point, radius, mask) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, LayerMask mask) {
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics ? physics->OverlapCircleAll(point, radius, mask) : std::vector<Collider2D*>{};
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld2D* physics = CurrentPhysics()) physics->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld2D* physics = CurrentPhysics();
    return physics && physics->GetIgnoreLayerCollision(layerA, layerB);
}

// A constant that needs no World, unlike the calls above.
Vector2 Physics2D::gravity() { return {0, -9.81f}; }

} // namespace mk
