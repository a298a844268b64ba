/*
 * Plays a recorded race back and checks that it comes out the same. A replay race is an ordinary
 * race without a pilot, in which a frame system feeds the start signal and the jumps at their
 * recorded frames while a recorder records the run anew. Verification steps such a world up to the
 * replay's last frame, then compares the new recording with the old one and reports the earliest
 * frame where they part.
 */
#include "assembly/ReplayRun.h"

#include <algorithm>
#include <memory>

#include "level/LevelFile.h"
#include "platform/FrameSystem.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"
#include "replay/RaceRecorder.h"

namespace mk {
namespace {

// The player's input as the replay has it, given between frames as the player gave it.
class ReplayInput : public FrameSystem {
public:
    ReplayInput(const Replay& replay, RaceRecorder& recorder) : replay_(replay), recorder_(&recorder) {}

    void BeforeGameStep() override {
        RaceRecorder* recorder = recorder_.get();
        if (!recorder || !recorder->Recording()) return;
        // The input is given ahead of the step, so it belongs to the frame after the recorder's
        // current one.
        const std::int64_t frame = recorder->Frame() + 1;
        if (frame == given_) return;  // a held frame does not run the race on
        given_ = frame;
        // The replay's taps are the only ones: someone watching cannot change the race.
        std::erase(World::Get().InputState().down, std::string("Jump"));
        if (!manager_) manager_ = World::Get().FindObjectOfType<LevelManager>();
        LevelManager* manager = manager_.get();
        if (!manager) return;
        if (frame == replay_.startFrame) manager->StartGame();
        while (nextJump_ < replay_.jumps.size() && replay_.jumps[nextJump_] < frame) ++nextJump_;
        // The cursor only moves forward, so the recorded jumps must be in ascending order. With
        // jumps at 12 and 40, frame 12 taps, frame 13 moves the cursor on to 40, and nothing taps
        // until then.
        const bool jumps = nextJump_ < replay_.jumps.size() && replay_.jumps[nextJump_] == frame;
        if (Movement* player = manager->curMov.get()) {
            // Each recorded frame is a wish that was taken, forgiven ones included: replayed as is.
            player->exactPresses = true;
            // Written on frames without a jump too, so a press left over from elsewhere is
            // cleared.
            player->jumpMob = jumps;
        }
    }

private:
    Replay replay_;
    Ref<RaceRecorder> recorder_;
    Ref<LevelManager> manager_;  // the level's; found again once a new level replaces it
    std::int64_t given_ = -1;
    std::size_t nextJump_ = 0;
};

std::string FramesText(std::int64_t frames) { return std::to_string(frames) + " frames"; }

// The first frame at which two lists of frames part, or -1.
std::int64_t FirstDifference(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b) {
    // Both lists ascend, so at the first unequal pair the smaller value is the frame where one run
    // had an event and the other had none: {10, 20} against {10, 25} gives 20. When one list is a
    // prefix of the other, the first extra entry is the answer.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return std::min(a[i], b[i]);
    if (a.size() == b.size()) return -1;
    return a.size() > n ? a[n] : b[n];
}

} // namespace

void AddReplayInput(World& world, const Replay& replay, RaceRecorder& recorder) {
    world.AddSystem(std::make_unique<ReplayInput>(replay, recorder));
}

RaceWorld BuildReplayRace(World& world, const LevelData& level, const Replay& replay, RaceRecorder*& recorder,
                          RaceOptions options) {
    options.playerName = replay.player.name;
    options.pilot.reset();
    // No settling frames and no start signal here: the race must not run before the recorded
    // roster and the input system are in place, and the start comes from the replay's startFrame.
    options.settleFrames = 0;
    options.start = false;
    // Copied out first, because the lambda below replaces options.driver and would otherwise call
    // itself.
    auto driver = options.driver;
    options.driver = [&](GameObject& o) {
        recorder = o.AddComponent<RaceRecorder>();
        recorder->restoreFrom = replay;
        if (driver) driver(o);
    };
    RaceWorld race = BuildRace(world, level, options);
    // Overwrites the opponents drawn during BuildRace, before the level's first frame has run.
    if (race.roster) SetRoster(*race.roster, replay);
    if (recorder) AddReplayInput(world, replay, *recorder);
    return race;
}

ReplayCheck VerifyReplay(const Replay& replay, const LevelData& level) {
    ReplayCheck check;
    // Both mismatches are settled before anything is simulated, since a run under other physics or
    // on another level says nothing about the replay.
    if (replay.physicsEdition != kPhysicsEdition) {
        check.verdict = ReplayCheck::Verdict::OtherEdition;
        check.line = "cannot be checked: recorded with physics edition " + std::to_string(replay.physicsEdition) +
                     " (game " + replay.gameVersion + "), this game has edition " + std::to_string(kPhysicsEdition);
        return check;
    }
    if (replay.levelSha256 != level.sha256) {
        check.verdict = ReplayCheck::Verdict::OtherLevel;
        check.line = "cannot be checked: recorded on another version of the level file " + replay.levelFile;
        return check;
    }
    World world(1);
    RaceRecorder* recorder = nullptr;
    BuildReplayRace(world, level, replay, recorder);
    if (!recorder) return check;  // BuildRace always adds the driver
    for (std::int64_t frame = 0; frame <= replay.endFrame; ++frame) {
        world.Frame(Time::kFrameSeconds);
        if (!recorder->Recording()) break;
    }
    return CompareRuns(replay, recorder->Current());
}

ReplayCheck CompareRuns(const Replay& replay, const Replay& again) {
    ReplayCheck check;
    std::int64_t differs = -1;
    auto note = [&](std::int64_t frame) {
        // Keeps the earliest frame noted; the -1 that FirstDifference returns for equal lists is
        // ignored.
        if (frame >= 0 && (differs < 0 || frame < differs)) differs = frame;
    };
    const std::size_t hashes = std::min(again.hashes.size(), replay.hashes.size());
    for (std::size_t i = 0; i < hashes; ++i)
        if (again.hashes[i] != replay.hashes[i]) {
            // Hash i stands for frame (i + 1) * kHashInterval, so this is the end of the interval
            // in which the runs parted; a lap or jump noted below may give an earlier frame.
            note(static_cast<std::int64_t>(i + 1) * Replay::kHashInterval);
            break;
        }
    const std::size_t runners = std::min(again.laps.size(), replay.laps.size());
    for (std::size_t i = 0; i < runners; ++i) note(FirstDifference(again.laps[i], replay.laps[i]));
    note(FirstDifference(again.jumps, replay.jumps));
    // An undecided replay (quit, skipped) ends where it was left; a decided one where it was decided.
    const bool decided = replay.result == "won" || replay.result == "lost";
    const bool againDecided = again.result == "won" || again.result == "lost";
    // The end frame counts only for a decided replay; an undecided one differs here only if the
    // new run was decided.
    if (decided != againDecided || (decided && again.result != replay.result) || (decided && again.endFrame != replay.endFrame))
        note(std::min(again.endFrame, replay.endFrame));
    if (differs >= 0) {
        check.verdict = ReplayCheck::Verdict::Differs;
        check.frame = differs;
        check.line = "differs at frame " + std::to_string(differs);
        return check;
    }
    check.line = "verified (" + replay.result + (decided ? " in " : " after ") + FramesText(replay.RaceFrames()) + ")";
    return check;
}

void SetRoster(PlayersLevel& roster, const Replay& replay) {
    roster.player = {replay.player.skin, replay.player.name};
    PlayersLevel::dataBot* opponents[] = {&roster.opponent1, &roster.opponent2};
    // An opponent the replay does not have leaves the roster's own entry in place.
    for (std::size_t i = 0; i < 2 && i < replay.opponents.size(); ++i)
        *opponents[i] = {replay.opponents[i].skin, replay.opponents[i].name};
}

} // namespace mk
