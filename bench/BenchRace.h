#pragma once
// A race as the game sets it up, for the benchmarks: the world the simulator races in, with the
// start signal given, and the shipped levels read once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "assembly/LevelList.h"
#include "assembly/RaceWorld.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"

namespace mk::bench {

inline constexpr double kFrame = 1.0 / 60;

inline const std::vector<LevelData>& ShippedLevels() {
    static const std::vector<LevelData> levels = ReadShippedLevels();
    return levels;
}

inline const LevelData& ShippedLevel(std::size_t index) {
    static const LevelData none;
    return index < ShippedLevels().size() ? ShippedLevels()[index] : none;
}

inline std::size_t ShippedLevelCount() { return ShippedLevels().size(); }

struct RaceWorld {
    std::unique_ptr<World> world;
    Ref<LevelManager> manager;

    // `early` runs on the empty World, before anything creates a system.
    RaceWorld(const LevelData& level, std::uint64_t seed, const std::function<void(World&)>& early = {})
        : world(std::make_unique<World>(seed)) {
        RaceOptions options;
        options.early = early;
        manager = BuildRace(*world, level, options).manager;
    }
};

} // namespace mk::bench
