/*
 * Lists a canvas in its world's RenderRegistry while it is enabled, and raises structureEpoch on
 * both changes.
 */
#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/RenderRegistry.h"

namespace mk {

void Canvas::OnEnable() {
    RenderRegistry& registry = RenderRegistry::Of(gameObject().world());
    // Zero means not numbered yet; a canvas enabled again keeps its number and its place.
    if (drawSequence == 0) drawSequence = registry.NextSequence();
    registry.canvases.push_back(this);
    ++registry.structureEpoch;
}

void Canvas::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Find(gameObject().world())) {
        RenderRegistry::Remove(registry->canvases, this);
        ++registry->structureEpoch;
    }
}

} // namespace mk
