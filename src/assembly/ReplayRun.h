#pragma once
#include <cstdint>
#include <string>

#include "assembly/RaceWorld.h"
#include "replay/Replay.h"

namespace mk {

class PlayersLevel;
class RaceRecorder;
struct LevelData;

// What running a replay again found.
struct ReplayCheck {
    enum class Verdict { Verified, Differs, OtherEdition, OtherLevel };
    Verdict verdict = Verdict::Verified;
    std::int64_t frame = 0;  // Differs: the first frame found to differ
    std::string line;        // one line for a person: "verified (won in 1826 frames)"
    bool Verified() const { return verdict == Verdict::Verified; }
};

// Gives the replay's start and jumps at their frames to the race manager and the player's
// runner of the world it is added to; the recorder counts the frames.
void AddReplayInput(World& world, const Replay& replay, RaceRecorder& recorder);

// A race built to run `replay` again (see BuildRace), with a recorder that puts the generator
// where the replay found it and records the race anew; `recorder` points at it.
RaceWorld BuildReplayRace(World& world, const LevelData& level, const Replay& replay, RaceRecorder*& recorder,
                          RaceOptions options = {});

// Runs `replay` again headless on `level` (the file it names) and compares every state hash,
// lap crossing and the result.
ReplayCheck VerifyReplay(const Replay& replay, const LevelData& level);
// What a run of a replay recorded (`again`) says of the replay: the same race or where it parts.
ReplayCheck CompareRuns(const Replay& replay, const Replay& again);

// The replay's runners in the roster, for the level about to start.
void SetRoster(PlayersLevel& roster, const Replay& replay);

} // namespace mk
