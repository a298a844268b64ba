#include "play/track/PhysicsLayers.h"

#include "platform/physics/Physics2D.h"

namespace mk::layers {

void ApplyCollisionMatrix() {
    Physics2D::IgnoreLayerCollision(kRunner, kRunner);
    for (int probedOnly : {kWater, kSpring, kRope, kSling, kStairHorizontal, kSwing, kBotJump})
        Physics2D::IgnoreLayerCollision(kRunner, probedOnly);
    // Display copies stand in panels; nothing may push them or report them.
    for (int other = 0; other < 32; ++other) {
        Physics2D::IgnoreLayerCollision(kUiModels, other);
        Physics2D::IgnoreLayerCollision(kShopPreview, other);
    }
}

} // namespace mk::layers
