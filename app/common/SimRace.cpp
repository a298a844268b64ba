#include "common/SimRace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "assembly/RaceWorld.h"
#include "core/BusEvents.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "level/LevelFile.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOutTracker.h"
#include "play/runner/Movement.h"

namespace mk {

namespace {

constexpr double kFrame = Time::kFrameSeconds;

// Counts the announcements of an outcome: a race gives one, whatever crosses the line after.
class SimReferee : public Component {
public:
    int announcements = 0;

    void OnEnable() override { EventAggregator::StartListening(Subscriptions()); }
    void OnDisable() override { EventAggregator::StopListening(Subscriptions()); }
    EventAggregator::Subscriptions Subscriptions() {
        return {{BusEvents::kWinLevel, Listener::Of(this, &SimReferee::Heard)},
                {BusEvents::kLooseLevel, Listener::Of(this, &SimReferee::Heard)}};
    }
    void Heard() { ++announcements; }
};

// Per runner: lap crossings and progress, read after every frame.
struct Watch {
    Ref<Movement> runner;
    RunnerResult result;
    int lastLaps = 0;
    double lastCrossing = 0;
    Vector2 anchor;        // where it last made progress
    double anchorTime = 0;
};

Vector2 PositionOf(const Movement& runner) { return runner.transform().GetPosition().xy(); }

// The world of one race as the game has it when the start prompt shows, with the referee on
// the object that pilots the player's runner as `player` would. Null when the level placed no
// race manager.
LevelManager* BuildSimRace(World& world, const LevelData& level, const SimLimits& limits, const PlayerModel& player,
                           std::uint64_t seed, SimReferee*& referee) {
    RaceOptions options;
    options.pilot = player;
    options.pilotSeed = seed;
    options.driver = [&](GameObject& o) { referee = o.AddComponent<SimReferee>(); };
    options.settleFrames = std::max(1, static_cast<int>(std::lround(limits.settleSeconds / kFrame)));
    options.start = false;
    LevelManager* manager = BuildRace(world, level, options).manager;
    return manager;
}

// The player's runner first, then the bots in the race manager's order.
std::vector<Watch> WatchRunners(const LevelManager& manager) {
    std::vector<Watch> watches;
    Movement* player = manager.curMov.get();
    if (player) watches.push_back(Watch{player, {}, 0, 0, {}, 0});
    for (const Ref<Movement>& m : manager.movementsBot)
        if (m && m.get() != player) watches.push_back(Watch{m, {}, 0, 0, {}, 0});
    for (Watch& w : watches) {
        w.result.name = w.runner->namePlayer;
        w.result.player = !w.runner->isBot;
        w.lastLaps = w.runner->laps;
        w.anchor = PositionOf(*w.runner);
    }
    return watches;
}

// Takes in what a runner did in the last frame. True when it is stuck: still racing and
// within `stuckDistance` of one place for `stuckSeconds`.
bool Observe(Watch& w, double now, const SimLimits& limits) {
    const Movement* m = w.runner.get();
    if (!m) return false;
    if (m->laps < w.lastLaps) {
        w.result.lapTimes.push_back(now - w.lastCrossing);
        w.lastCrossing = now;
        w.lastLaps = m->laps;
    }
    // Knocked out: stopped with laps to go.
    if (m->loose && !m->win && !w.result.knockedOutAt) w.result.knockedOutAt = now;
    w.result.finished = m->win;
    if (m->win || m->loose) return false;

    const Vector2 at = PositionOf(*m);
    if ((at - w.anchor).SqrMagnitude() >= limits.stuckDistance * limits.stuckDistance) {
        w.anchor = at;
        w.anchorTime = now;
        return false;
    }
    if (now - w.anchorTime < limits.stuckSeconds) return false;
    w.result.stuckAt = now;
    return true;
}

// The race manager's one outcome, as the report names it.
RaceOutcome OutcomeOf(const LevelManager& manager, std::string& winner) {
    const Movement* by = manager.winner.get();
    winner = by ? by->namePlayer : "";
    if (manager.outcome == LevelManager::Outcome::Won) return RaceOutcome::PlayerWon;
    return by ? RaceOutcome::BotWon : RaceOutcome::PlayerKnockedOut;
}

} // namespace

const char* OutcomeName(RaceOutcome outcome) {
    switch (outcome) {
        case RaceOutcome::PlayerWon: return "player won";
        case RaceOutcome::BotWon: return "bot won";
        case RaceOutcome::PlayerKnockedOut: return "player knocked out";
        case RaceOutcome::Stuck: return "stuck";
        case RaceOutcome::Timeout: return "timeout";
    }
    return "?";
}

RaceResult SimulateRace(const LevelData& level, std::uint64_t seed, const SimLimits& limits,
                        const PlayerModel& player) {
    const auto wallStart = std::chrono::steady_clock::now();
    RaceResult race;
    race.seed = seed;
    race.player = player.name;

    LogCapture log;
    {
        World world(seed);
        SimReferee* referee = nullptr;
        LevelManager* manager = BuildSimRace(world, level, limits, player, seed, referee);
        std::vector<Watch> watches = manager ? WatchRunners(*manager) : std::vector<Watch>{};

        if (manager) manager->StartGame();
        const double startTime = world.Clock().time;
        double now = 0;
        race.outcome = RaceOutcome::Timeout;
        // A level that places no runner cannot be raced; it times out at once.
        const NextOutTracker* badge = world.FindObjectOfType<NextOutTracker>();
        while (!watches.empty()) {
            // What the NEXT OUT badge showed when the frame began, against whom the frame takes.
            const Ref<Movement> marked = badge->nextOut;
            world.Frame(kFrame);
            now = world.Clock().time - startTime;
            bool stuck = false;
            for (Watch& w : watches) {
                const bool wasOut = w.result.knockedOutAt.has_value();
                stuck = Observe(w, now, limits) || stuck;
                if (wasOut || !w.result.knockedOutAt) continue;
                ++race.knockOuts;
                if (marked == w.runner) ++race.knockOutsForeseen;
            }
            if (stuck) {
                race.outcome = RaceOutcome::Stuck;
                break;
            }
            if (manager->Decided()) {
                race.outcome = OutcomeOf(*manager, race.winner);
                break;
            }
            if (now >= limits.maxRaceSeconds) break;
        }
        race.gameSeconds = now;
        race.announcedOutcomes = referee->announcements;
        for (Watch& w : watches) {
            if (const Movement* m = w.runner.get()) {
                w.result.lapsLeft = m->laps;
                w.result.position = PositionOf(*m);
            }
            race.runners.push_back(std::move(w.result));
        }
    }
    for (const LogCapture::Line& line : log.Lines())
        if (line.level == LogLevel::Error) race.errors.push_back(line.text);
    race.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return race;
}

} // namespace mk
