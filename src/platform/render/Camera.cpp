/*
 * Works out how much of the world a camera shows and which camera is the main one. Cameras enter
 * the world's RenderRegistry when enabled and leave it when disabled, and MainOf searches that
 * list.
 */
#include "platform/render/Camera.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"

namespace mk {

float Camera::VisibleHeight() const {
    float height = orthographicSize > 0 ? 2 * orthographicSize
                                        : 2 * std::abs(transform().GetPosition().z) *
                                              static_cast<float>(std::tan(std::numbers::pi / 6));
    // A camera on the drawing plane would see nothing at all; show a sensible slice instead.
    if (!std::isfinite(height) || height < 1e-3f) height = 10;
    return height;
}

Camera* Camera::Main() {
    World* world = World::Current();
    return world ? MainOf(*world) : nullptr;
}

Camera* Camera::MainOf(World& world) {
    RenderRegistry* registry = RenderRegistry::Find(world);
    if (!registry) return nullptr;
    Camera* best = nullptr;
    // The lowest drawSequence wins, not the list position, because a camera that is enabled again
    // goes to the back of the list.
    for (Camera* c : registry->cameras)
        if (c->IsActiveAndEnabled() && c->gameObject().tag == "MainCamera" && (!best || c->drawSequence < best->drawSequence))
            best = c;
    return best;
}

void Camera::OnEnable() {
    RenderRegistry& registry = RenderRegistry::Of(gameObject().world());
    // Zero means not numbered yet. The number survives a disable, so a camera switched off and on
    // keeps its rank in MainOf.
    if (drawSequence == 0) drawSequence = registry.NextSequence();
    registry.cameras.push_back(this);
}

void Camera::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Find(gameObject().world())) RenderRegistry::Remove(registry->cameras, this);
}

} // namespace mk
