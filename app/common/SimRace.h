#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assembly/PlayerModels.h"
#include "platform/Math.h"

namespace mk {

struct LevelData;

// How a simulated race ended.
enum class RaceOutcome {
    PlayerWon,         // the player's runner completed its laps first ("WinLevel")
    BotWon,            // a bot completed its laps first ("LooseLevel")
    PlayerKnockedOut,  // the player's runner was knocked out ("LooseLevel")
    Stuck,             // a runner still racing made no progress for too long
    Timeout,           // no outcome within the game-time limit
};

const char* OutcomeName(RaceOutcome outcome);

struct SimLimits {
    double maxRaceSeconds = 600;    // game seconds from the start signal
    double stuckSeconds = 20;       // racing seconds without progress
    float stuckDistance = 0.5f;     // less movement than this is no progress
    double settleSeconds = 0.5;     // before the start signal: the runners land on the track
};

struct RunnerResult {
    std::string name;
    bool player = false;
    std::vector<double> lapTimes;  // game seconds of each completed lap
    bool finished = false;         // completed every lap
    std::optional<double> knockedOutAt;  // race seconds
    std::optional<double> stuckAt;       // race seconds at which it was found stuck
    int lapsLeft = 0;
    Vector2 position;              // where it was when the race ended
};

struct RaceResult {
    std::uint64_t seed = 0;
    std::string player;            // the player model that tapped for the player's runner
    RaceOutcome outcome = RaceOutcome::Timeout;
    std::string winner;            // the runner that completed its laps first; empty if none
    double gameSeconds = 0;        // from the start signal to the end
    double wallSeconds = 0;
    std::vector<RunnerResult> runners;  // the player's first, then the bots in race order
    std::vector<std::string> errors;    // error lines the game logged during the race
    int announcedOutcomes = 0;          // "WinLevel" and "LooseLevel" heard; one for a decided race
    int knockOuts = 0;                  // before and at the decision
    int knockOutsForeseen = 0;          // of those, the runner the NEXT OUT badge marked

    // The race ended with a result; a stuck runner or the time limit make it a failure.
    bool Ended() const { return outcome != RaceOutcome::Stuck && outcome != RaceOutcome::Timeout; }
};

// One headless race on `level` in a world of its own, seeded with `seed`: the roster with the
// game's character templates, the level as the game builds it, the start signal as the start
// control gives it, frames of 1/60 s until the outcome is known. The player's runner stays the
// player's (its finish wins, its knock-out loses); `player` taps its jump button (see
// PlayerModels.h), by default exactly where a bot would jump, with a bot's reaction delay.
RaceResult SimulateRace(const LevelData& level, std::uint64_t seed, const SimLimits& limits = {},
                        const PlayerModel& player = BotPlayer());

} // namespace mk
