#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/ObjectTemplate.h"
#include "platform/Transform.h"

namespace mk {

class World;

namespace effects {

// The name tag a player runner makes on its first frame (`arrowPlayer`): a world-space canvas
// with CanvasName, its text `textName` and the arrow `arrow`, floating over the runner's head.
const ObjectTemplate& NameTag();

// The victory effects a level may name ("confetti", "stars", "fireworks"); empty is the
// default one. Null for a name no effect has.
const ObjectTemplate* WinExplosion(std::string_view name);
const ObjectTemplate& DefaultWinExplosion();
std::vector<std::string> WinExplosionNames();

// The runner's dust object `goSmoke` under `parent`, hidden until the controller shows it.
GameObject* BuildDust(World& world, Transform* parent, Vector3 localPosition);

} // namespace effects
} // namespace mk
