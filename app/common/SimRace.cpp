#include "common/SimRace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "assembly/RaceWorld.h"
#include "common/SimPilot.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "level/LevelFile.h"
#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"

namespace mk {

namespace {

constexpr double kFrame = 1.0 / 60;

// Hears the announcements that end a race for the player and keeps the first: more runners
// may cross the line in the frame that decides the race, and the menus act on the first too.
class SimReferee : public Component {
public:
    std::optional<RaceOutcome> outcome;
    std::string winner;
    // The player's runner was knocked out, whatever it did later in the same frame.
    bool playerKnockedOut = false;
    Ref<LevelManager> levelManager;

    void OnEnable() override { EventAggregator::StartListening(Subscriptions()); }
    void OnDisable() override { EventAggregator::StopListening(Subscriptions()); }
    EventAggregator::Subscriptions Subscriptions() {
        return {{BusEvents::kWinLevel, Listener::Of(this, &SimReferee::WinLevel)},
                {BusEvents::kLooseLevel, Listener::Of(this, &SimReferee::LooseLevel)}};
    }
    void WinLevel() {
        if (outcome) return;
        outcome = RaceOutcome::PlayerWon;
        if (LevelManager* m = levelManager.get())
            if (Movement* player = m->curMov.get()) winner = player->namePlayer;
    }
    // A bot that completes its laps is marked the winner before it announces the loss; without
    // one the player's runner was knocked out.
    void LooseLevel() {
        LevelManager* manager = levelManager.get();
        if (manager)
            if (Movement* player = manager->curMov.get()) playerKnockedOut = playerKnockedOut || (player->loose && !player->win);
        if (outcome) return;
        outcome = RaceOutcome::PlayerKnockedOut;
        if (LevelManager* m = manager) {
            for (const Ref<Movement>& runner : m->movementsBot) {
                if (runner && runner->isBot && runner->win) {
                    outcome = RaceOutcome::BotWon;
                    winner = runner->namePlayer;
                }
            }
        }
    }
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
    options.driver = [&](GameObject& o) {
        o.AddComponent<SimPilot>()->Configure(player, seed);
        referee = o.AddComponent<SimReferee>();
    };
    options.settleFrames = std::max(1, static_cast<int>(std::lround(limits.settleSeconds / kFrame)));
    options.start = false;
    LevelManager* manager = BuildRace(world, level, options).manager;
    referee->levelManager = manager;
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
bool Observe(Watch& w, const SimReferee& referee, double now, const SimLimits& limits) {
    const Movement* m = w.runner.get();
    if (!m) return false;
    if (m->laps < w.lastLaps) {
        w.result.lapTimes.push_back(now - w.lastCrossing);
        w.lastCrossing = now;
        w.lastLaps = m->laps;
    }
    // Knocked out: stopped with laps to go. A runner may still cross the line in the step that
    // knocked it out; that crossing does not make it a finisher.
    const bool knockedOut = w.result.player ? referee.playerKnockedOut : m->loose && !m->win;
    if (knockedOut && !w.result.knockedOutAt) w.result.knockedOutAt = now;
    w.result.finished = m->win && !w.result.knockedOutAt;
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

// The outcome the referee heard. A bot's last crossing knocks out the runner still behind
// before the bot counts as the winner; that is reported as the bot's win, and the knock-out
// stays on the runner's line.
RaceOutcome Decide(const SimReferee& referee, const std::vector<Watch>& watches, std::string& winner) {
    winner = referee.winner;
    if (*referee.outcome != RaceOutcome::PlayerKnockedOut) return *referee.outcome;
    for (const Watch& w : watches) {
        const Movement* m = w.runner.get();
        if (m && m->isBot && m->win) {
            winner = m->namePlayer;
            return RaceOutcome::BotWon;
        }
    }
    return RaceOutcome::PlayerKnockedOut;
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
        while (!watches.empty()) {
            world.Frame(kFrame);
            now = world.Clock().time - startTime;
            bool stuck = false;
            for (Watch& w : watches) stuck = Observe(w, *referee, now, limits) || stuck;
            if (stuck) {
                race.outcome = RaceOutcome::Stuck;
                break;
            }
            if (referee->outcome) {
                race.outcome = Decide(*referee, watches, race.winner);
                break;
            }
            if (now >= limits.maxRaceSeconds) break;
        }
        race.gameSeconds = now;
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
