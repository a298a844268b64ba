#include "platform/Presentation.h"

#include "platform/World.h"

namespace mk {

Presentation& Presentation::Of(World& world) { return world.System<Presentation>(); }

} // namespace mk
