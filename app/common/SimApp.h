#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/SimReport.h"

namespace mk {

// maneken-sim: headless races over a level set, a report, and an exit status that fails
// when a race does not end.
int RunSimulator(int argc, char** argv);

using RaceObserver = std::function<void(const LevelRaces&, const RaceResult&)>;

// `races` races on one level file with seeds seed, seed + 1, ...; `onRace` hears each race as
// it ends. A file the reader refuses adds its fault lines to `faults` and gives nothing.
std::optional<LevelRaces> SimulateLevelFile(const std::string& file, int number, int races, std::uint64_t seed,
                                           std::vector<std::string>& faults, const RaceObserver& onRace = {});

// A level file and its place in the set (0 for a file given on its own).
struct LevelChoice {
    int number = 0;
    std::string path;
};

// What a run over several levels and player models gave.
struct SetRaces {
    std::vector<LevelRaces> levels;    // per level, one entry per model in the order given
    std::vector<std::string> refused;  // fault lines of the files the reader refused
    RunTiming timing;
    std::string error;                 // a race worker failed; the races are incomplete

    bool Failed() const;               // a file refused, a worker failed, a race did not end
};

// `races` races per level and model with seeds seed, seed + 1, ..., the same seeds for every
// model, `jobs` at a time (see RunRaces); `onRace` hears them in that order.
SetRaces SimulateLevelSet(const std::vector<LevelChoice>& choices, const std::vector<PlayerModel>& players, int races,
                          std::uint64_t seed, int jobs, const RaceObserver& onRace = {});

} // namespace mk
