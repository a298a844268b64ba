#pragma once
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
    std::vector<RaceResult> races;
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

// Text: one block per race, then a table with a line per level.
std::string RaceText(const LevelRaces& level, const RaceResult& race);
std::string SummaryText(const std::vector<LevelRaces>& levels);

nlohmann::json RaceJson(const RaceResult& race);
// {"levels": [{number, file, title, races: [...], summary: {...}}], "ok": bool}
nlohmann::json ReportJson(const std::vector<LevelRaces>& levels);

} // namespace mk
