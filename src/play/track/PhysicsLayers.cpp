/*
 * Assigns layers to display models and switches collision pairs off in the physics world; no pair
 * is switched back on here.
 */
#include "play/track/PhysicsLayers.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/Physics2D.h"

namespace mk::layers {

// Reaches only the children present at the call, so the model must be assembled first.
void SetDisplayLayer(GameObject& model, int layer) {
    model.SetLayer(layer);
    for (Transform* child : model.transform().Children()) {
        child->gameObject().SetLayer(layer);
        for (Transform* grandchild : child->Children()) grandchild->gameObject().SetLayer(layer);
    }
}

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
