#pragma once

namespace mk {

class World;
struct Interface;
struct LevelWorld;

// The race widgets of a level scene, under the interface's "UILevel": the start prompt and
// control, the lap counter, the standings readouts, the skip-level button and the jump
// button's handlers, with the race manager's widget fields pointing at them; and the
// training hint over the level's training area.
void BuildLevelHud(World& world, Interface& ui, LevelWorld& level);

} // namespace mk
