#include "assembly/PlayerPilot.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/JumpPointReach.h"
#include "play/runner/Movement.h"
#include "play/track/TrackMarkers.h"

namespace mk {

void PlayerPilot::Configure(const PlayerModel& model, std::uint64_t seed) {
    model_ = model;
    // Apart from the world's own generator, which the same seed starts.
    random_.Seed(seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull);
}

void PlayerPilot::Tap() {
    if (LevelManager* manager = levelManager_.get()) manager->JumpLevel();
    ++taps_;
}

double PlayerPilot::NextStrayInterval() {
    // Taps at random moments come as a Poisson stream: intervals drawn from an exponential.
    const double u = std::min(static_cast<double>(Draw(0, 1)), 0.999999);
    return -static_cast<double>(model_.strayTapEvery) * std::log(1 - u);
}

void PlayerPilot::WatchJumpPoints(double now) {
    Movement* runner = levelManager_->curMov.get();
    GameObject* point = runner->jumpTransform.get();
    // The runner takes a point again once it let go of it a second later; each take is an entry.
    const bool entered = point && point != lastPoint_.get();
    lastPoint_ = point;
    if (!entered) return;
    const JumpBot* marker = point->GetComponent<JumpBot>();
    const CharacterController2D* controller = runner->characterController2D.get();
    if (!marker || !controller || !CanJumpAt(*marker, *controller)) return;
    if (model_.missChance > 0 && Draw(0, 1) < model_.missChance) return;
    tapsDue_.push_back(now + static_cast<double>(Draw(model_.reactionMin, model_.reactionMax)));
}

void PlayerPilot::LateUpdate() {
    LevelManager* manager = levelManager_.get();
    if (!manager) {
        levelManager_ = FindObjectOfType<LevelManager>();
        manager = levelManager_.get();
        if (!manager) return;
    }
    Movement* runner = manager->curMov.get();
    if (!runner) return;
    runner->exactPresses = true;  // the models' timing is the whole of their skill
    if (runner->start) return;
    // A person's reactions run on the wall clock, whatever the level's time scale.
    const double now = Time::Get().unscaledTime;

    // Taps closer together than a frame are one press of the button.
    bool press = false;
    if (model_.followsBotDecision && runner->jumpingBot) {
        runner->jumpingBot = false;
        press = true;
    }
    if (model_.jumpsAtPoints) WatchJumpPoints(now);
    if (model_.strayTapEvery > 0) {
        if (nextStrayTap_ < 0) nextStrayTap_ = now + NextStrayInterval();
        if (now >= nextStrayTap_) press = true;
        while (nextStrayTap_ <= now) nextStrayTap_ += NextStrayInterval();
    }
    if (model_.beatEvery > 0) {
        // The first beat falls at a moment of its own in every race; a person's beat then
        // holds within a few hundredths of a second.
        const float beat = model_.beatEvery;
        if (nextBeat_ < 0) nextBeat_ = now + static_cast<double>(Draw(0, beat));
        if (now >= nextBeat_) press = true;
        while (nextBeat_ <= now) nextBeat_ += static_cast<double>(Draw(beat * 0.95f, beat * 1.05f));
    }
    const auto due = std::remove_if(tapsDue_.begin(), tapsDue_.end(), [now](double at) { return at <= now; });
    if (due != tapsDue_.end()) {
        tapsDue_.erase(due, tapsDue_.end());
        press = true;
    }
    if (press) Tap();
}

} // namespace mk
