/*
 * Builds one Replay per race from what the world shows in each frame. OnLoadLevel closes a race
 * still open, fills the header and resets the counters; from then on Update counts held frames and
 * LateUpdate adds laps, jumps, poses and hashes. Finish seals the recording and hands over a copy.
 * The recording_ flag gates the per-frame work, and lastFrame_ dates both the pauses and the end.
 */
#include "replay/RaceRecorder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/BusEvents.h"
#include "core/EventAggregator.h"
#include "core/RaceChoice.h"
#include "platform/BuildSettings.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "play/runner/CharacterController2D.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"
#include "replay/RaceStateHash.h"

namespace mk {
namespace {

EventAggregator::Subscriptions Subscriptions(RaceRecorder& self) {
    return {
        {BusEvents::kOnLoadLevel, Listener::Of(&self, &RaceRecorder::OnLoadLevel)},
        {BusEvents::kStartGame, Listener::Of(&self, &RaceRecorder::OnStartGame)},
        {BusEvents::kRewardVideo, Listener::Of(&self, &RaceRecorder::OnRewardVideo)},
    };
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// The animator parameters the runner's blended states follow.
constexpr const char* kClimb = "VelocityY";
constexpr const char* kSwing = "SwingX";

// Hundredths, cut toward zero: 3.456 gives 345. A NaN would pass through the clamp and has no
// integer value, so it becomes 0. The clamp's ends give 999900 either way, within the 1000000 the
// reader takes.
std::int32_t Centi(float v) { return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v, -9999.f, 9999.f) * 100.f) : 0; }

Replay::Runner RunnerOf(const PlayersLevel::dataBot& bot) { return {bot.name, bot.id}; }

} // namespace

void RaceRecorder::OnEnable() { EventAggregator::StartListening(Subscriptions(*this)); }

void RaceRecorder::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
    // The game closing mid-race still keeps the race.
    if (recording_) Finish(skipped_ ? "skipped" : "quit");
}

std::int64_t RaceRecorder::Frame() const { return World::Get().Clock().gameFrameCount - base_; }

void RaceRecorder::OnLoadLevel() {
    // A race still open is closed while replay_ still holds it; the assignment below wipes it.
    if (recording_) Finish(skipped_ ? "skipped" : "quit");
    World& world = World::Get();
    LevelManager* manager = world.FindObjectOfType<LevelManager>();
    if (!manager) return;
    Random::Generator& generator = world.RandomGenerator();
    // Done before the header is filled, so that the seed, draws and clock read below are the
    // restored ones.
    if (restoreFrom) {
        generator.Restore(restoreFrom->seed, restoreFrom->draws);
        world.SetGameClock(restoreFrom->gameTime, static_cast<float>(restoreFrom->frameTime), restoreFrom->physicsLag);
    }
    replay_ = Replay{};
    replay_.gameVersion = std::string(GameVersion());
    replay_.levelFile = manager->levelFile;
    replay_.levelSha256 = manager->levelSha256;
    replay_.levelNumber = std::max(0, world.ActiveSceneIndex());
    replay_.seed = generator.SeedValue();
    replay_.draws = generator.Draws();
    replay_.gameTime = world.Clock().time;
    replay_.frameTime = world.Clock().deltaTime;
    replay_.physicsLag = world.PhysicsLag();
    replay_.recordedAt = UtcNow();
    if (const PlayersLevel* roster = world.FindObjectOfType<PlayersLevel>()) {
        replay_.player = RunnerOf(roster->player);
        replay_.opponents = {RunnerOf(roster->opponent1), RunnerOf(roster->opponent2)};
    }
    if (RaceChoice::KindOfThisRace() == RaceChoice::Kind::Daily)
        if (const RaceChoice* choice = RaceChoice::Find()) {
            replay_.dailyDay = choice->day;
            replay_.dailySeed = choice->seed;
        }
    manager_ = manager;
    runners_.clear();
    laps_.clear();
    jumps_ = 0;
    skipped_ = false;
    inPause_ = false;
    // Makes Frame() 0 for the present frame; lastFrame_ at -1 then lets frame 0 through
    // LateUpdate's repeat check.
    base_ = world.Clock().gameFrameCount;
    lastFrame_ = -1;
    recording_ = true;
}

void RaceRecorder::OnStartGame() {
    // The start control acts between frames: the race runs from the next one.
    if (recording_ && replay_.startFrame < 0) replay_.startFrame = Frame() + 1;
}

// Only sets a mark: "skipped" is written when the level is left. A race that is decided after all
// still ends as won or lost.
void RaceRecorder::OnRewardVideo() {
    if (recording_ && manager_ && !manager_->Decided()) skipped_ = true;
}

void RaceRecorder::Update() {
    if (!recording_) return;
    if (!manager_) {
        Finish(skipped_ ? "skipped" : "quit");
        return;
    }
    const bool held = World::Get().GameTimeHeld();
    // A pause is opened once, on the first held update, and dated by the last recorded frame. With
    // 30 held updates after frame 120 it ends as frame 120, held 30. While inPause_ is set an
    // entry exists, so back() below has one to count on.
    if (held && !inPause_) replay_.pauses.push_back({std::max<std::int64_t>(0, lastFrame_), 0});
    if (held) ++replay_.pauses.back().heldFrames;
    inPause_ = held;
}

void RaceRecorder::LateUpdate() {
    if (!recording_ || !manager_ || World::Get().GameTimeHeld()) return;
    const std::int64_t frame = Frame();
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    if (runners_.empty()) {
        // The first ranking has listed the runners by now.
        Movement* player = manager_->curMov.get();
        // The player goes in first and is left out of the loop, so index 0 means the player in
        // runners_, laps_ and replay_.laps alike.
        runners_.push_back(player);
        for (const Ref<Movement>& m : manager_->movementsBot)
            if (m.get() != player) runners_.push_back(m);
        replay_.laps.assign(runners_.size(), {});
        for (const Ref<Movement>& m : runners_) laps_.push_back(m ? m->laps : 0);
        replay_.opponents.resize(runners_.size() - 1);
    }
    for (std::size_t i = 0; i < runners_.size(); ++i) {
        const Movement* m = runners_[i].get();
        // The count of laps runs down, so a drop is a crossing: from 3 to 2 at frame 900 adds 900.
        // A runner that is gone keeps its slot and adds nothing.
        if (m && m->laps < laps_[i]) replay_.laps[i].push_back(frame);
        if (m) laps_[i] = m->laps;
    }
    // Compares totals, so two jumps within one frame add that frame once and the list stays
    // strictly rising, as the reader asks.
    if (const Movement* player = runners_.front().get(); player && player->jumpsTaken != jumps_) {
        jumps_ = player->jumpsTaken;
        replay_.jumps.push_back(frame);
    }
    if (frame % Replay::kPoseInterval == 0) NotePose(runners_.front().get());
    if (frame > 0 && frame % Replay::kHashInterval == 0)
        replay_.hashes.push_back(RaceStateHash(runners_, World::Get().RandomGenerator()));
    // Checked last, so the deciding frame's laps, jump, pose and hash are already in.
    if (manager_->Decided()) Finish(manager_->outcome == LevelManager::Outcome::Won ? "won" : "lost");
}

void RaceRecorder::NotePose(const Movement* player) {
    Replay::Pose pose;
    if (player) {
        const Vector3 at = player->transform().GetPosition();
        pose.xMm = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::llround(at.x * 1000.f), -ReplayLimits::kMaxPoseMm, ReplayLimits::kMaxPoseMm));
        pose.yMm = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::llround(at.y * 1000.f), -ReplayLimits::kMaxPoseMm, ReplayLimits::kMaxPoseMm));
        if (const CharacterController2D* c = player->characterController2D.get())
            pose.right = c->transform().GetLocalScale().x >= 0;
        if (const Animator* a = player->animator.get()) {
            const std::string& state = a->GetCurrentStateName(0);
            auto it = std::find(replay_.poseStates.begin(), replay_.poseStates.end(), state);
            // A new state is added while the table has room; once it is full, the iterator stays
            // at end() and the pose keeps its default state.
            if (it == replay_.poseStates.end() && replay_.poseStates.size() < ReplayLimits::kMaxPoseStates)
                it = replay_.poseStates.insert(it, state);
            if (it != replay_.poseStates.end()) pose.state = static_cast<std::int32_t>(it - replay_.poseStates.begin());
            const double t = a->GetCurrentStateNormalizedTime(0);
            pose.timeMilli = std::isfinite(t) ? static_cast<std::int32_t>(std::clamp(t, 0.0, 1000.0) * 1000.0) : 0;
            pose.climbCenti = Centi(a->GetFloat(kClimb));
            pose.swingCenti = Centi(a->GetFloat(kSwing));
        }
    }
    // Poses name their state by index, so the table needs an entry even when no animator has given
    // one.
    if (replay_.poseStates.empty()) replay_.poseStates.push_back("");
    replay_.poses.push_back(pose);
}

void RaceRecorder::Finish(const char* result) {
    recording_ = false;
    replay_.result = result;
    replay_.endFrame = std::max<std::int64_t>(0, lastFrame_);
    // The race ended before LateUpdate listed the runners: an empty lap list for the player and
    // for each opponent keeps the shape the reader checks.
    if (replay_.laps.empty()) replay_.laps.assign(replay_.opponents.size() + 1, {});
    manager_ = nullptr;
    runners_.clear();
    if (onFinished) {
        // A copy goes out, so Current() still shows the finished race.
        Replay done = replay_;
        onFinished(std::move(done));
    }
}

} // namespace mk
