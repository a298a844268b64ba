#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/SimRace.h"
#include "assembly/LevelList.h"
#include "platform/Log.h"
#include "level/LevelFile.h"

namespace {

// Simulated seconds per wall-clock second of whole races (world, level, roster, every frame)
// on each shipped level; one race per iteration, each with its own seed.
void BM_SimulatedRace(benchmark::State& state, const std::string& file) {
    mk::Log::SetEchoToStderr(false);
    const mk::LevelReadResult read = mk::ReadLevelFile(file);
    if (!read.Ok()) {
        state.SkipWithError(read.faults.empty() ? "level refused" : read.faults[0].c_str());
        return;
    }
    double simulated = 0;
    double wall = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const mk::RaceResult race = mk::SimulateRace(*read.level, seed++);
        simulated += race.gameSeconds;
        wall += race.wallSeconds;
        benchmark::DoNotOptimize(race.outcome);
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["race_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}

// One benchmark per level file found at start-up.
const bool kRegistered = [] {
    for (const std::string& file : mk::ShippedLevelFiles()) {
        const std::string name = "BM_SimulatedRace/" + std::filesystem::path(file).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_SimulatedRace, file)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
