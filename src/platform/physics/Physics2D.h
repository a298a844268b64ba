#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/physics/LayerMask.h"

namespace mk {

class Collider2D;

// Queries and settings of the current World's physics.
class Physics2D {
public:
    // Colliders (triggers included) on the masked layers whose shapes really overlap the
    // circle, in the physics engine's own deterministic order.
    static Collider2D* OverlapCircle(Vector2 point, float radius, LayerMask mask);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, LayerMask mask);

    // The 32×32 collision matrix (every pair collides by default).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vector2 gravity();  // (0, -9.81)
};

} // namespace mk
