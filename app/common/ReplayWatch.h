#pragma once
#include <string>

#include "content/scenes/GameScenes.h"
#include "replay/Replay.h"

namespace mk {

class GameSession;
class RaceRecorder;

// `maneken --replay FILE`: the started session loads the replay's level with its runners and
// plays the replay's start and taps at their frames, the race shown as the game shows any race.
// The session's recorder runs along and records nothing to disk; `recorder` points at it, so
// whoever runs the frames knows when the race is over. False with a message when the replay
// cannot be shown (its level file is not in the level set, or is another version of it, or the
// replay is of another physics edition).
bool StartWatching(GameSession& session, const LevelSource& levels, const Replay& replay, RaceRecorder*& recorder,
                   std::string& error);

} // namespace mk
