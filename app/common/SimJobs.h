#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assembly/PlayerModels.h"
#include "common/SimRace.h"

namespace mk {

struct LevelData;

// One race to run: a level, a seed and the model that plays the player's runner.
struct RaceTask {
    const LevelData* level = nullptr;
    std::uint64_t seed = 0;
    PlayerModel player;
};

using RaceDone = std::function<void(std::size_t task, const RaceResult& race)>;

// Runs every task and gives the results in task order. With `jobs` above 1 the races run on
// that many threads at once, each taking the next task left: every thread has its own current
// world, and a race depends on nothing but its task, so the results are those of `jobs` 1 (only
// the wall times differ). Without threads (a browser page) they run one after another.
// `onDone` hears the races on the calling thread, in task order, as soon as each and all before
// it have ended. False with `error` set when a race failed; `results` then holds what ended.
bool RunRaces(const std::vector<RaceTask>& tasks, int jobs, const SimLimits& limits, std::vector<RaceResult>& results,
              std::string& error, const RaceDone& onDone = {});

} // namespace mk
