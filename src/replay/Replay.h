#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mk {

// Raised by every change that makes the same taps give another race (physics, the runner, the
// race rules, the clock). ReplayEditionTest fails when a fixed race changes while this stays.
inline constexpr int kPhysicsEdition = 1;
// 2 added the player's poses; a format 1 replay still verifies and shows no ghost.
inline constexpr int kReplayFormat = 2;

// One race as it was played, enough to run it again: where the game's generator stood when
// the level started, who raced, when the start was given and each jump the player took, all
// counted in the race's logical frames (frame 0 is the level's first). What it led to comes
// along to be checked: the result, every lap crossing and a hash of the race every
// kHashInterval frames.
struct Replay {
    static constexpr int kHashInterval = 60;

    struct Runner {
        std::string name;
        std::int32_t skin = 0;  // character id
    };
    struct Pause {
        std::int64_t frame = 0;       // the race frame it began after
        std::int64_t heldFrames = 0;  // logical frames the game stood still
    };

    int format = kReplayFormat;
    std::string gameVersion;
    int physicsEdition = kPhysicsEdition;
    std::string levelFile;    // the file's name, without its folder
    std::string levelSha256;
    int levelNumber = 0;      // the level's place in the game's list; 0 when raced alone
    std::uint64_t seed = 0;   // the game's generator at frame 0: its seed and the draws since
    std::uint64_t draws = 0;
    // The game clock at frame 0: its time, the frame's game seconds (the time scale of the scene
    // before may still hold) and the time run into the next fixed step.
    double gameTime = 0;
    double frameTime = 0;
    double physicsLag = 0;
    Runner player;
    std::vector<Runner> opponents;
    std::string recordedAt;   // UTC, "2027-01-03T14:05:00Z"
    std::int64_t startFrame = -1;   // the start was given right before this frame; -1: never
    std::vector<std::int64_t> jumps;  // frames in which the player's runner took a jump
    std::vector<Pause> pauses;
    std::string result;       // "won", "lost", "skipped" or "quit"
    std::int64_t endFrame = 0;  // the last frame recorded (the deciding one when decided)
    // Per runner, player first then the opponents: the frames of its lap crossings.
    std::vector<std::vector<std::int64_t>> laps;
    std::vector<std::uint64_t> hashes;  // after frames kHashInterval, 2 kHashInterval, ...

    // How the player's runner looked after frames 0, kPoseInterval, 2 kPoseInterval, ...: enough
    // to draw it again as a ghost without running the race. Positions in millimetres, the
    // animation as the state playing (an index into poseStates), its time in thousandths and
    // the two values its blends follow, in hundredths.
    static constexpr int kPoseInterval = 2;
    struct Pose {
        std::int32_t xMm = 0;
        std::int32_t yMm = 0;
        bool right = true;
        std::int32_t state = 0;
        std::int32_t timeMilli = 0;
        std::int32_t climbCenti = 0;  // what the blended states follow: vertical speed, swing
        std::int32_t swingCenti = 0;
    };
    std::vector<std::string> poseStates;
    std::vector<Pose> poses;
    // The daily race it was, by its day and seed; day 0: not a daily race.
    int dailyDay = 0;
    std::uint64_t dailySeed = 0;

    // Race frames from the start to the end: the time a won run took.
    std::int64_t RaceFrames() const { return startFrame < 0 ? endFrame : endFrame - startFrame; }
    bool Won() const { return result == "won"; }
};

// Limits a replay file must keep; a file past any of them is refused before anything of that
// size is made. An hour of racing is more than any level takes.
struct ReplayLimits {
    static constexpr std::size_t kMaxFileBytes = 4u << 20;
    static constexpr std::int64_t kMaxFrames = 60 * 60 * 60;
    static constexpr std::size_t kMaxJumps = 100000;
    static constexpr std::size_t kMaxPauses = 10000;
    static constexpr std::size_t kMaxLapsPerRunner = 1000;
    static constexpr std::size_t kMaxOpponents = 8;
    static constexpr std::size_t kMaxTextBytes = 256;
    static constexpr std::size_t kMaxPoses = kMaxFrames / Replay::kPoseInterval + 1;
    static constexpr std::size_t kMaxPoseStates = 256;
    static constexpr std::int64_t kMaxPoseMm = 1000000000;  // a thousand kilometres
};

std::string ReplayToJson(const Replay& replay);
// The replay in `text`, or false with why not in `fault` ("not JSON", "jumps out of order"...).
bool ParseReplay(const std::string& text, Replay& out, std::string& fault);
// Reads and parses one file; the fault also covers a file that cannot be read.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& fault);

} // namespace mk
