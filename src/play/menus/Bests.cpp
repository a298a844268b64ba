/*
 * Follows the player's race through bus events and turns it into saved results once it is decided.
 * The start sets the clock, each drop in the player's laps closes a lap and compares the standing
 * with runners still racing, and a win or loss passes it all to Settle. Crossings before the start
 * is heard, or after the race is settled, are ignored.
 */
#include "play/menus/Bests.h"

#include "core/Achievements.h"
#include "core/Calendar.h"
#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOut.h"
#include "play/runner/Movement.h"

namespace mk {

namespace {

EventAggregator::Subscriptions Subscriptions(RaceBests& self) {
    return {
        {BusEvents::kStartGame, Listener::Of(&self, &RaceBests::OnStartGame)},
        {BusEvents::kFinish, Listener::Of(&self, &RaceBests::OnFinish)},
        {BusEvents::kWinLevel, Listener::Of(&self, &RaceBests::OnWin)},
        {BusEvents::kLooseLevel, Listener::Of(&self, &RaceBests::OnLoss)},
    };
}

} // namespace

void RaceBests::OnEnable() { EventAggregator::StartListening(Subscriptions(*this)); }
void RaceBests::OnDisable() { EventAggregator::StopListening(Subscriptions(*this)); }

Movement* RaceBests::Player() {
    LevelManager* race = FindObjectOfType<LevelManager>();
    return race ? race->curMov.get() : nullptr;
}

void RaceBests::OnStartGame() {
    // A repeated start event must not reset the clock in the middle of a race.
    if (startTime_ >= 0) return;
    startTime_ = lastCrossing_ = Time::Get().time;
    if (const Movement* player = Player()) lastLaps_ = player->laps;
}

void RaceBests::OnFinish() {
    const Movement* player = Player();
    // The laps count down, so only a value below the last one is the player's own crossing: 3 to 2
    // goes on, still 3 returns.
    if (settled || startTime_ < 0 || !player || player->laps >= lastLaps_) return;
    // The player just crossed the line.
    lastLaps_ = player->laps;
    // Started at 10 with crossings at 12, 40 and 66, the 2 is skipped and 28, then 26, becomes the
    // best lap.
    const double now = Time::Get().time;
    const double lap = now - lastCrossing_;
    lastCrossing_ = now;
    // The start is short of the line: the run up to the first crossing is no whole lap.
    if (crossings_++ > 0 && lap > 0 && (bestLap_ <= 0 || lap < bestLap_)) bestLap_ = lap;

    const RaceStanding mine = StandingOf(*player);
    bool behindAll = true;
    int others = 0;
    LevelManager* race = FindObjectOfType<LevelManager>();
    for (const Ref<Movement>& r : race->movementsBot) {
        const Movement* m = r.get();
        if (!m || m == player || m->win || m->loose) continue;
        ++others;
        behindAll = behindAll && RanksAhead(StandingOf(*m), mine);
    }
    // With no other runner left behindAll is still true, so others must be counted too. Once set,
    // everLast_ stays set.
    if (others > 0 && behindAll) everLast_ = true;
}

void RaceBests::Settle(bool playerWon) {
    if (settled) return;
    settled = true;
    won = playerWon;
    kind = RaceChoice::KindOfThisRace();
    // After a loss, or when no start was heard, seconds stays 0.
    if (won && startTime_ >= 0) seconds = Time::Get().time - startTime_;
    const int today = Calendar::Today();
    if (kind == RaceChoice::Kind::Daily) {
        const RaceChoice* choice = RaceChoice::Find();
        // The choice's own day goes first, so a daily race decided after midnight still counts for
        // the day it was chosen for.
        daily = DailyRace::Add(choice ? choice->day : today, won, LevelRecords::ToMs(seconds));
    } else {
        const int level = SceneManager::GetActiveScene().buildIndex;
        LevelRecords::Race race{won, seconds, bestLap_, everLast_, parSeconds, today};
        gain = LevelRecords::Add(level, race);
        if (kind == RaceChoice::Kind::Replay)
            PlayerPrefs::SetInt(PrefKeys::kReplays, SaturatingAdd(PlayerPrefs::GetInt(PrefKeys::kReplays, 0), 1));
    }
    const int levels = SceneManager::sceneCountInBuildSettings() - 1;
    // Runs after the result is added, so that this race counts towards the achievements.
    for (const Achievements::Entry* e : Achievements::MarkReached(Achievements::Shipped(), levels))
        achievements.push_back(e->title);
    PlayerPrefs::Save();
}

} // namespace mk
