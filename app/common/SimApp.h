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

} // namespace mk
