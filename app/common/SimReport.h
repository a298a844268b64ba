#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/SimRace.h"

namespace mk {

// The races of one level, as the simulator reports them.
struct LevelRaces {
    int number = 0;        // place in the level set (1 is the first); 0 for a single file
    std::string file;
    std::string title;
    std::string player;    // the player model of these races
    std::vector<RaceResult> races;
};

// How a run went as a whole: `races` ran `jobs` at a time in `wallSeconds`, start to end.
// Racing side by side makes each race slower, so the races' own wall times, summed, say
// nothing of the speed-up; that is the ratio of two runs' wall times (bench/SimBench.cpp).
// What one run does show is whether its workers sat idle.
struct RunTiming {
    int jobs = 1;
    int races = 0;
    double wallSeconds = 0;
    double raceWallSeconds = 0;  // summed over the races: what the workers spent racing

    // The share of the workers' time spent racing.
    double Busy() const {
        const int workers = std::min(jobs, races);
        return wallSeconds > 0 && workers > 0 ? std::min(1.0, raceWallSeconds / (workers * wallSeconds)) : 0;
    }
};

// Figures over the races of one level.
struct LevelSummary {
    int races = 0;
    int playerWins = 0;
    int botWins = 0;
    int playerKnockedOut = 0;
    int stuck = 0;
    int timeouts = 0;
    int laps = 0;              // laps completed by any runner
    double lapMean = 0;
    double lapMin = 0;
    double lapMax = 0;
    double raceMean = 0;       // game seconds per race
    double gameSeconds = 0;
    double wallSeconds = 0;
    int knockOuts = 0;
    int knockOutsForeseen = 0;  // the NEXT OUT badge marked the runner that went out
    int doubleOutcomes = 0;     // decided races that announced other than one outcome

    double PlayerWinRate() const { return races > 0 ? static_cast<double>(playerWins) / races : 0; }
    // Simulated seconds per wall-clock second.
    double Speed() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
    double BadgeAccuracy() const { return knockOuts > 0 ? static_cast<double>(knockOutsForeseen) / knockOuts : 1; }
    bool Failed() const { return stuck > 0 || timeouts > 0 || doubleOutcomes > 0; }
};

LevelSummary Summarize(const LevelRaces& level);

// The player's win rate on each level for each model, levels in set order, models in the order
// first raced.
struct WinRates {
    std::vector<std::string> models;
    struct Level {
        int number = 0;
        std::string file;
        std::string title;
        std::vector<double> rates;  // per model; -1 where the model did not race the level
    };
    std::vector<Level> levels;
};
WinRates WinRatesOf(const std::vector<LevelRaces>& levels);

// Text: one block per race, then a table with a line per level and model, the win rates per
// model when more than one raced, and the run's timing.
std::string RaceText(const LevelRaces& level, const RaceResult& race);
std::string SummaryText(const std::vector<LevelRaces>& levels, const RunTiming& timing = {});

nlohmann::json RaceJson(const RaceResult& race);
// {"levels": [{number, file, title, player, races: [...], summary: {...}}],
//  "winRates": {"models": [...], "levels": [{number, file, title, rates: {model: rate}}]},
//  "run": {jobs, races, wallSeconds, raceWallSeconds, busy}, "ok": bool}
nlohmann::json ReportJson(const std::vector<LevelRaces>& levels, const RunTiming& timing = {});

} // namespace mk
