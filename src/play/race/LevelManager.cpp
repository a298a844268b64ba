#include "play/race/LevelManager.h"

#include <algorithm>

#include "core/EventAggregator.h"
#include "core/Progress.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "play/race/CameraFollow.h"
#include "play/race/NextOut.h"
#include "play/race/PlayersLevel.h"
#include "core/RaceChoice.h"
#include "play/race/RunnerColors.h"
#include "play/runner/Movement.h"
#include "services/AdMobScropt.h"
#include "services/AnalyticsEvents.h"

namespace mk {

namespace {
void Write(const Ref<Text>& readout, const Ref<Movement>& runner) {
    Text* text = readout.get();
    const Movement* m = runner.get();
    if (text && m) text->text = Movement::ShownName(m->namePlayer);
}

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(LevelManager& self) {
    return {
        {BusEvents::kFinish, Listener::Of(&self, &LevelManager::FinishBot)},
        {BusEvents::kWinLevel, Listener::Of(&self, &LevelManager::FinishBot)},
        {BusEvents::kLooseLevel, Listener::Of(&self, &LevelManager::LooseLevel)},
    };
}

} // namespace

void LevelManager::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void LevelManager::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void LevelManager::Start() {
    admob = FindObjectOfType<AdMobScropt>();
    if (GameObject* start = World::Get().FindWithTag(kStartPoseTag)) startPosPlayer1 = &start->transform();
    SetPlayersOnStart();
    Show(textStart, true);
    EventAggregator::TriggerEvent(BusEvents::kOnLoadLevel);
    // Ranked before the laps are handed out: the first ranking sees the templates' own counts.
    UpdatePositionsUI();
    setsBotsLaps();
    for (const Ref<Movement>& runner : movementsBot)
        if (runner && !runner->isBot) curMov = runner;
    StartCoroutine(SkipLevelBtnEnebled());
}

void LevelManager::Update() {
    Time& clock = Time::Get();
    // Re-applied every frame: whatever the menus or anyone else set, the level runs at its rate.
    clock.timeScale = timeScale;
    deltaTime += (clock.unscaledDeltaTime - deltaTime) * kFrameTimeSmoothing;
}

void LevelManager::StartGame() {
    EventAggregator::TriggerEvent(BusEvents::kStartGame);
    Show(textStart, false);
}

void LevelManager::JumpLevel() {
    if (Movement* player = curMov.get()) player->jumpMob = true;
}

void LevelManager::ShowAdSkipLevel() {
    Analytics::LogEvent(AnalyticsEvents::kShowAdSkipLevel);
    // What the video grants is decided by the menus' reward handler.
    if (AdMobScropt* ads = admob.get()) ads->ShowRewardedVideo();
}

void LevelManager::WinLevel() {
    Show(train, false);
    Show(rewiewM, true);
}

bool LevelManager::DecideRace(Outcome result, Movement* by) {
    if (Decided() || result == Outcome::Undecided) return false;
    outcome = result;
    winner = by;
    // Skipping now would skip the level after this one: the panels offer their own skip.
    Show(btnSkipLevel, false);
    return true;
}

void LevelManager::SetPlayersOnStart() {
    PlayersLevel* roster = PlayersLevel::instance.get();
    Transform* start = startPosPlayer1.get();
    if (!roster) {
        Log::Error("no roster: the level starts without runners");
        return;
    }
    if (!start) {
        Log::Error(std::string("no object tagged ") + kStartPoseTag + ": the level starts without runners");
        return;
    }
    roster->ReadPlayerName();
    SetPlayerOnStart(roster->GetManekenTemplate(roster->player.id), start, false, -1, RunnerColors::kPlayer,
                     roster->player.name);
    SetPlayerOnStart(roster->GetManekenTemplate(roster->opponent1.id), start, true, 0, RunnerColors::kOpponent1,
                     roster->opponent1.name);
    SetPlayerOnStart(roster->GetManekenTemplate(roster->opponent2.id), start, true, 1, RunnerColors::kOpponent2,
                     roster->opponent2.name);
}

void LevelManager::SetPlayerOnStart(const ObjectTemplate* maneken, Transform* pos, bool isBot, float zPos,
                                    Color colorName, const std::string& nametxt) {
    if (!maneken || !pos) return;
    GameObject* instance = Instantiate(*maneken, pos->GetPosition() + Vector3{0, 0, zPos});
    if (!instance) return;
    // Set before the runner's first frame, which relies on them.
    if (Movement* runner = instance->GetComponent<Movement>()) {
        runner->colorArrow = colorName;
        runner->zPos = zPos;
        runner->isBot = isBot;
        runner->namePlayer = nametxt;
        runner->race = this;
    }
    if (isBot) return;
    if (GameObject* camera = World::Get().FindWithTag("MainCamera"))
        if (auto* follow = camera->GetComponent<CameraFollow>()) follow->target = &instance->transform();
}

void LevelManager::FinishBot() { UpdatePositionsUI(); }

void LevelManager::LooseLevel() { Show(train, false); }

void LevelManager::UpdatePositionsUI() {
    if (movementsBot.empty())
        for (Movement* runner : FindObjectsOfType<Movement>()) movementsBot.emplace_back(runner);

    // The winner stays in the ranking, first: the readouts keep showing who won.
    std::vector<Ref<Movement>> active;
    for (const Ref<Movement>& runner : movementsBot)
        if (runner && (runner == winner || (!runner->win && !runner->loose))) active.push_back(runner);
    // Ties on laps go to the runner further along its lap; full ties keep the list's order.
    std::stable_sort(active.begin(), active.end(), [](const Ref<Movement>& a, const Ref<Movement>& b) {
        return RanksAhead(StandingOf(*a), StandingOf(*b));
    });

    int atThreshold = 0;
    std::int32_t place = 1;
    for (const Ref<Movement>& runner : active) {
        runner->position = place++;
        if (runner->laps >= maxLapsPlayer) ++atThreshold;
    }
    // Knock-outs belong to a race still running, and to the crossing that decides it (its
    // winner is marked only after this ranking); none come after.
    const bool ruleApplies = !Decided() || (winner && !winner->win);
    if (atThreshold == 1 && ruleApplies && active.back() != winner) {
        // The knock-out's listeners (a lost race for the player) run before the readouts change.
        if (Movement* last = active.back().get()) last->LooseLevel();
        maxLapsPlayer = SaturatingAdd(maxLapsPlayer, -1);
    }

    if (active.empty()) return;
    Write(pos1text, active[0]);
    if (active.size() >= 2) Write(pos2text, active[1]);
    if (active.size() >= 3) Write(pos3text, active[2]);
}

void LevelManager::setsBotsLaps() {
    for (Movement* runner : FindObjectsOfType<Movement>()) runner->laps = laps;
}

Coroutine LevelManager::SkipLevelBtnEnebled() {
    for (;;) {
        co_await WaitForSeconds{kSkipButtonPeriod};
        if (AdMobScropt* ads = admob.get()) {
            // Skipping is for the level the player is stuck on, not one raced again.
            Show(btnSkipLevel, ads->RewardedVideoEnter() && !Decided() && RaceChoice::ThisRaceIsCurrent());
        } else {
            admob = FindObjectOfType<AdMobScropt>();
        }
    }
}

Coroutine LevelManager::ShowFPS() {
    co_await WaitForSeconds{kFpsProbeDelay};
    fps = deltaTime > 0 ? 1 / deltaTime : 0;
    Analytics::LogEvent(AnalyticsEvents::FpsEvent(fps));
}

} // namespace mk
