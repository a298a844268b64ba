#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SimJobs.h"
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

// What `maneken-sim --jobs N` gains: the same races (two per shipped level) run on one thread
// and on N, and the ratio of the two wall times; efficiency is that speed-up over N. Races run
// side by side each take longer, so only wall times show the gain.
void BM_SimJobs(benchmark::State& state) {
    mk::Log::SetEchoToStderr(false);
    std::vector<mk::LevelData> levels;
    for (const std::string& file : mk::ShippedLevelFiles()) {
        mk::LevelReadResult read = mk::ReadLevelFile(file);
        if (!read.Ok()) {
            state.SkipWithError("level refused");
            return;
        }
        levels.push_back(std::move(*read.level));
    }
    std::vector<mk::RaceTask> tasks;
    for (const mk::LevelData& level : levels)
        for (std::uint64_t seed = 1; seed <= 2; ++seed) tasks.push_back({&level, seed, mk::BotPlayer()});
    const int jobs = static_cast<int>(state.range(0));
    const auto wallOf = [&](int n) {
        std::vector<mk::RaceResult> results;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        mk::RunRaces(tasks, n, mk::SimLimits{}, results, error);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double one = 0, many = 0;
    for (auto _ : state) {
        one += wallOf(1);
        many += wallOf(jobs);
    }
    const double speedUp = many > 0 ? one / many : 0;
    state.counters["speed_up"] = speedUp;
    state.counters["efficiency"] = speedUp / jobs;
}
BENCHMARK(BM_SimJobs)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(2);

// One benchmark per level file found at start-up.
const bool kRegistered = [] {
    for (const std::string& file : mk::ShippedLevelFiles()) {
        const std::string name = "BM_SimulatedRace/" + std::filesystem::path(file).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_SimulatedRace, file)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
