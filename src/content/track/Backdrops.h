#pragma once
#include "content/art/Themes.h"
#include "platform/GameObject.h"
#include "level/LevelFile.h"

namespace mk {

class World;

// The level's backdrop behind the track: a sky that stays put on screen (the map's own
// background colour tints it when the level sets one), a sun or a moon and stars, drifting
// clouds and two rows of hills that slide by slower than the track. `cameraStart` is where
// the race camera begins, so the far layers are laid out around what it first sees.
GameObject* BuildBackdrop(World& world, const LevelData& level, const Theme& theme, Vector2 cameraStart);

} // namespace mk
