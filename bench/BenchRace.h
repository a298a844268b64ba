#pragma once
// A race as the game sets it up, for the benchmarks: the world the simulator races in, with the
// start signal given, and the shipped levels read once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/LevelList.h"
#include "assembly/RaceWorld.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"

namespace mk::bench {

inline constexpr double kFrame = mk::Time::kFrameSeconds;

// Every benchmark races shipped levels: without them there is nothing to measure, so the run
// stops with the reason instead of racing an empty level.
inline const std::vector<LevelData>& ShippedLevels() {
    static const std::vector<LevelData> levels = [] {
        std::string error;
        if (ShippedLevelFiles(&error).empty()) {
            std::fprintf(stderr, "maneken_bench: no shipped levels: %s\n", error.c_str());
            std::exit(2);
        }
        std::vector<std::string> faults;
        std::vector<LevelData> read = ReadShippedLevels(&faults);
        for (const std::string& fault : faults) std::fprintf(stderr, "maneken_bench: %s\n", fault.c_str());
        if (read.empty()) std::exit(2);
        return read;
    }();
    return levels;
}

inline const LevelData& ShippedLevel(std::size_t index) { return ShippedLevels().at(index); }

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
