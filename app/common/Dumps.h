#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace mk {

class World;

// The `dump` script command's payloads.
nlohmann::json DumpPrefs(World& world);
// Objects under a canvas that are active in the hierarchy, in hierarchy order.
nlohmann::json DumpUi(World& world);
nlohmann::json DumpRunners(World& world);
nlohmann::json DumpScene(World& world);
nlohmann::json Dump(World& world, std::string_view what);

} // namespace mk
