#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "replay/Replay.h"

namespace mk {

class LevelManager;
class Movement;

// Records every race of its world as a Replay: from the level's first frame ("OnLoadLevel"),
// counting only the logical frames in which game time runs, it notes where the generator stood,
// who races, the start, each jump the player's runner takes, pauses, lap crossings and a state
// hash every Replay::kHashInterval frames, and hands the replay on when the race is decided or
// its level is left undecided (quit, or skipped by a rewarded video). Runs after the runners in
// each frame step (it reads what their Update did in LateUpdate).
class RaceRecorder : public Component {
public:
    // Gets each finished recording.
    std::function<void(Replay&&)> onFinished;
    // Set when the race is a replay being run again: at the level's first frame the generator
    // and the game clock are put where the replay found them instead of being read.
    std::optional<Replay> restoreFrom;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    bool Recording() const { return recording_; }
    // The race so far (or the last one, once finished).
    const Replay& Current() const { return replay_; }
    // Frames of the race run so far (the current frame's number once its LateUpdate ran).
    std::int64_t Frame() const;

    void OnLoadLevel();
    void OnStartGame();
    void OnRewardVideo();

private:
    void Finish(const char* result);
    void NotePose(const Movement* player);

    Replay replay_;
    bool recording_ = false;
    bool skipped_ = false;
    long long base_ = 0;  // the world's game-frame count at frame 0
    std::int64_t lastFrame_ = -1;
    Ref<LevelManager> manager_;
    std::vector<Ref<Movement>> runners_;  // the player's first, then the opponents
    std::vector<std::int32_t> laps_;
    std::uint32_t jumps_ = 0;
    bool inPause_ = false;
};

} // namespace mk
