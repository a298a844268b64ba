#pragma once

namespace mk {

class World;

// What the menu scene holds besides the interface: the services kept for the whole run (the
// ad service, the roster with every character template) and the analytics login; and the
// meadow behind the menu with the player's figure dancing on a podium.
void BuildMenuServices(World& world);
void BuildMenuWorld(World& world);

} // namespace mk
