/*
 * Enabling or disabling a layer advances the structureEpoch of its world's RenderRegistry;
 * disabling skips this when Find returns no registry.
 */
#include "platform/render/ParallaxLayer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"

namespace mk {

void ParallaxLayer::OnEnable() { ++RenderRegistry::Of(gameObject().world()).structureEpoch; }

void ParallaxLayer::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Find(gameObject().world())) ++registry->structureEpoch;
}

} // namespace mk
