/*
 * Reaches a world's registry: Of gives a reference, Find a pointer that callers test for null.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/World.h"

namespace mk {

RenderRegistry& RenderRegistry::Of(World& world) { return world.System<RenderRegistry>(); }
RenderRegistry* RenderRegistry::Find(World& world) { return world.FindSystem<RenderRegistry>(); }

} // namespace mk
