#include "play/race/NextOutTracker.h"

#include <algorithm>

#include "core/EventAggregator.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOut.h"
#include "play/runner/Movement.h"

namespace mk {

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(NextOutTracker& self) {
    return {
        {BusEvents::kFinish, Listener::Of(&self, &NextOutTracker::Refresh)},
    };
}

} // namespace

void NextOutTracker::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void NextOutTracker::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void NextOutTracker::LateUpdate() { Refresh(); }

void NextOutTracker::Refresh() {
    if (!levelManager) levelManager = FindObjectOfType<LevelManager>();
    if (levelManager != seenManager_) {
        // A new race: last race's knock-outs are no news here.
        seenManager_ = levelManager;
        out_.clear();
        knockedOutName.clear();
        knockedOutTime = -1;
    }
    nextOut = nullptr;
    LevelManager* manager = levelManager.get();
    if (!manager) return;

    const std::vector<Ref<Movement>>& runners = manager->movementsBot;
    std::vector<RaceStanding> standings;
    standings.reserve(runners.size());
    for (const Ref<Movement>& r : runners) {
        const Movement* m = r.get();
        standings.push_back(m ? StandingOf(*m) : RaceStanding{0, false, 0});
        // Out without having won: knocked out (a bot's last lap marks it both).
        if (m && m->loose && !m->win && std::find(out_.begin(), out_.end(), r) == out_.end()) {
            out_.push_back(r);
            knockedOutName = Movement::ShownName(m->namePlayer);
            knockedOutTime = Time::Get().time;
            ++knockOuts;
        }
    }
    // A warning only means something while the race runs: not before the start, not once decided.
    const Movement* player = manager->curMov.get();
    if (manager->Decided() || !player || player->start) return;
    if (auto next = NextOut(standings, manager->maxLapsPlayer)) nextOut = runners[*next];
}

} // namespace mk
