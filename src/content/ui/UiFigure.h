#pragma once
#include "platform/GameObject.h"

namespace mk {

class World;

namespace ui {

// A character model of skin `skinId` standing on its parent's origin (scaled by `scale`),
// drawn and animated but without a runner, so it never races and no shop or panel takes it
// for one. `dance` >= 0 plays that victory dance; otherwise the figure idles.
GameObject* BuildFigure(World& world, GameObject* parent, int skinId, int dance, float scale);

} // namespace ui
} // namespace mk
