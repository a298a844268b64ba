/*
 * Runs the menu and the end-of-race side of a scene. A race starts with RaceChoice recording what
 * is raced and RaceLevel loading it; WinLevel or LooseLevel then settles it once, guarded by
 * raceEnded_, and a coroutine opens the panel after a pause. Rewarded videos are paid later, in
 * RewardVideoComplete, which decides by the panel shown at that moment, so changing when a panel
 * is shown can change what a video pays. Level and coins live in the preference store and are read
 * from there when needed.
 */
#include "play/menus/MenuManager.h"

#include <string>

#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "play/menus/Shop.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/UiFocus.h"
#include "play/race/LevelLoader.h"
#include "play/race/LevelManager.h"
#include "core/RaceChoice.h"
#include "play/menus/Bests.h"
#include "play/runner/Movement.h"
#include "services/AdMobScropt.h"
#include "services/AnalyticsEvents.h"
#include "platform/Translation.h"

namespace mk {

namespace {

// Null counts as not shown, so callers need no check of their own.
bool IsShown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}

std::vector<Ref<Movement>> RunnersOfScene() {
    std::vector<Ref<Movement>> out;
    for (Movement* m : FindObjectsOfType<Movement>()) out.emplace_back(m);
    return out;
}

} // namespace

// ---- progress properties ----

const std::string& MenuManager::GetNamePlayer() { return Progress::ReadNamePlayer(namePlayer); }
void MenuManager::SetNamePlayer(const std::string& value) { Progress::WriteNamePlayer(namePlayer, value); }
int MenuManager::GetCurLevel() const { return Progress::ReadCurLevel(); }
void MenuManager::SetCurLevel(int value) { Progress::WriteCurLevel(value); }
int MenuManager::GetCoins() const { return Progress::ReadCoins(); }

// Coin changes in this class go through here, so the label keeps up with the store.
void MenuManager::SetCoins(int value) {
    Progress::WriteCoins(value);
    if (text_coins) text_coins->text = std::to_string(value);
}

// ---- lifecycle ----

namespace {

// What this component hears on the bus, added when enabled and removed when disabled.
EventAggregator::Subscriptions Subscriptions(MenuManager& self) {
    // Built anew for each call, so OnEnable and OnDisable name the same events and handlers; an
    // event added here is also removed.
    return {
        {BusEvents::kOnLoadLevel, Listener::Of(&self, &MenuManager::OnLoadLevel)},
        {BusEvents::kWinLevel, Listener::Of(&self, &MenuManager::WinLevel)},
        {BusEvents::kLooseLevel, Listener::Of(&self, &MenuManager::LooseLevel)},
        {BusEvents::kRewardVideo, Listener::Of(&self, &MenuManager::RewardVideoComplete)},
        {BusEvents::kRewardVideoSkin, Listener::Of(&self, &MenuManager::RewardVideoCompleteSkin)},
    };
}

} // namespace

void MenuManager::OnEnable() {
    EventAggregator::StartListening(Subscriptions(*this));
}

void MenuManager::OnDisable() {
    EventAggregator::StopListening(Subscriptions(*this));
}

void MenuManager::Start() {
    Time::Get().targetFrameRate = -1;
    if (text_coins) text_coins->text = std::to_string(GetCoins());
    if (text_curLevel) {
        // Past the last level there is no level to name: every one is won.
        const bool allWon = GetCurLevel() >= SceneManager::sceneCountInBuildSettings();
        // With 11 scenes (the menu and 10 levels) level 10 is still named, and 11 reads as all
        // won.
        text_curLevel->text = allWon ? Tr("All\r\nwon!") : Tr("Level\r\n%d", {std::to_string(GetCurLevel())});
    }
    Time::Get().timeScale = timeScale;
    Show(btnJump, SceneManager::GetActiveScene().buildIndex != 0);
    adMobScript = FindObjectOfType<AdMobScropt>();
    levelLoader = FindObjectOfType<LevelLoader>();
    // Filled without notifying, so showing the stored name does not count as the player editing
    // it.
    if (InputField* field = text_Name.get()) field->SetTextWithoutNotify(GetNamePlayer());
    StartCoroutine(RewardedVideoEnter());
    if (GetCurLevel() == 1) Show(hand, true);
}

// The scene decides the button's first state; from then on it follows readiness.
Coroutine MenuManager::RewardedVideoEnter() {
    for (;;) {
        // The wait comes first, so the button keeps the scene's state for two seconds. While no ad
        // service is found it is left as it is.
        co_await WaitForSeconds{kRewardedVideoCheckSeconds};
        if (!adMobScript) adMobScript = FindObjectOfType<AdMobScropt>();
        if (AdMobScropt* ads = adMobScript.get()) Show(btnAds2, ads->RewardedVideoEnter());
    }
}

AdMobScropt* MenuManager::AdService() {
    if (!adMobScript) adMobScript = FindObjectOfType<AdMobScropt>();
    return adMobScript.get();
}

// ---- main menu ----

void MenuManager::ChangedName() {
    if (InputField* field = text_Name.get()) SetNamePlayer(field->GetText());
}

void MenuManager::StartLevel() {
    const int level = GetCurLevel();
    // A level's number is its scene index, so the scene count is the first number with nothing to
    // load.
    if (level >= SceneManager::sceneCountInBuildSettings()) {
        Show(developPanel, true);
        Analytics::LogEvent(AnalyticsEvents::kInDevelop);
        return;
    }
    if (RaceChoice* choice = RaceChoice::Find()) choice->Choose(RaceChoice::Kind::Current, level);
    RaceLevel(level);
}

void MenuManager::RaceLevel(int level) {
    Analytics::LogEvent(AnalyticsEvents::StartLevelEvent(level));
    Show(winMenu, false);
    Show(leadersMenu, false);
    Show(looseMenu, false);
    Show(mainMenu, false);
    Show(PanelMoney, false);
    if (!levelLoader) levelLoader = FindObjectOfType<LevelLoader>();
    if (LevelLoader* loader = levelLoader.get()) {
        loader->LoadLevel(level);
    } else {
        // Without a loader the menus would be gone and nothing would come: load it plainly.
        SceneManager::LoadScene(level);
    }
    // Gathered here and again in OnLoadLevel, so the list is renewed once the load is announced.
    manekens = RunnersOfScene();
}

void MenuManager::RetryLevel() {
    RaceChoice* choice = RaceChoice::Find();
    if (!choice || RaceChoice::ThisRaceIsCurrent()) {
        StartLevel();
        return;
    }
    // Choosing again with the choice's own values keeps kind, level, seed and day for the next
    // load. StartLevel would race the current level instead.
    choice->Choose(choice->kind, choice->level, choice->seed, choice->day);
    RaceLevel(choice->level);
}

void MenuManager::GoStartMenu() { SceneManager::LoadScene(0); }

void MenuManager::OnLoadLevel() { manekens = RunnersOfScene(); }

void MenuManager::OpenRate() {
    Show(reviewM, true);
    // Set when the panel opens, not when the player rates, so OpenWinMenu does not open it again
    // after a plain close.
    PlayerPrefs::SetInt(PrefKeys::kRate3, 1);
}

void MenuManager::CloseRate() {
    Analytics::LogEvent(AnalyticsEvents::kCloseRate);
    Show(reviewM, false);
}

void MenuManager::OnClickRateUs() {
    Analytics::LogEvent(AnalyticsEvents::kClickRate);
    Application::OpenURL("market://details?id=" + Application::identifier());
}

void MenuManager::OpenPanelMenu() { Show(panelPause, true); }

void MenuManager::OnBackKey() {
    if (UiFocus::Of(gameObject().world()).Command(NavCommand::Back)) return;
    OpenPauseIfRacing();
}

void MenuManager::OpenPauseIfRacing() {
    if (SceneManager::GetActiveScene().buildIndex == 0 || IsShown(panelPause)) return;
    const LevelManager* race = FindObjectOfType<LevelManager>();
    // A decided race is left to the win or lose panel, which opens only after a pause.
    if (race && race->Decided()) return;
    OpenPanelMenu();
}

void MenuManager::ShowRewardedVideo() {
    if (AdMobScropt* ads = FindObjectOfType<AdMobScropt>()) ads->ShowRewardedVideo();
}

void MenuManager::ShowAdSkipLevel() {
    // The pause panel has to be up when the reward arrives: RewardVideoComplete takes it as the
    // sign of a level skip. Without it the video would pay the menu's coins.
    OpenPanelMenu();
    Analytics::LogEvent(AnalyticsEvents::kShowAdSkipLevel);
    if (AdMobScropt* ads = AdService()) ads->ShowRewardedVideo();
}

void MenuManager::AddCoin(int addCoin) { SetCoins(SaturatingAdd(GetCoins(), addCoin)); }

void MenuManager::FirebaseLogEven(const std::string& eventF) { Analytics::LogEvent(eventF); }

// ---- end of the race ----

int MenuManager::XThreeBonus() const { return SaturatingAdd(RacePay(), RacePay()); }

void MenuManager::WinLevel() {
    // The flag is shared with LooseLevel, so whichever result comes first stands and the other is
    // ignored.
    if (raceEnded_) return;
    raceEnded_ = true;
    if (RaceChoice::ThisRaceIsCurrent()) {
        // Read before the level moves on, so the event names the level that was won.
        const int won = GetCurLevel();
        Analytics::LogEvent(AnalyticsEvents::WonLevelEvent(won));
        SetCurLevel(SaturatingAdd(won, 1));
        SetCoins(SaturatingAdd(GetCoins(), revardLevel));
    } else {
        // A level passed before, or the daily race: the level stays, the pay is smaller.
        RaceBests* bests = FindObjectOfType<RaceBests>();
        // Settle comes before the pay is worked out, because the daily pay is read from
        // bests->daily just below.
        if (bests) bests->Settle(true);
        const bool daily = RaceChoice::KindOfThisRace() == RaceChoice::Kind::Daily;
        // Setting racePay_ makes RacePay and the x3 bonus follow this smaller pay. After a win of
        // the current level it stays at -1 and they use revardLevel.
        racePay_ = daily ? (bests ? bests->daily.coins : 0) : kReplayCoins;
        SetCoins(SaturatingAdd(GetCoins(), racePay_));
        if (rewardText) rewardText->text = Tr("Reward +%d", {std::to_string(racePay_)});
        // Nothing to triple.
        if (racePay_ == 0) Show(btnRewardX3, false);
    }
    UpdateLeadersMenu();
    StartCoroutine(OpenWinMenu());
}

Coroutine MenuManager::OpenWinMenu() {
    co_await WaitForSeconds{kEndOfRacePauseSeconds};
    Show(leadersMenu, true);
    Show(winMenu, true);
    Show(btnJump, false);
    // WinLevel has already moved the level on, so 3 here means level 2 was just won, or that
    // another race was won while level 3 is current.
    if (GetCurLevel() == kRateLevel && PlayerPrefs::GetInt(PrefKeys::kRate3, 0) == 0) OpenRate();
}

void MenuManager::LooseLevel() {
    if (raceEnded_) return;
    raceEnded_ = true;
    // Skipping is for the level the player is stuck on.
    if (!RaceChoice::ThisRaceIsCurrent()) Show(btnNextLevelAds, false);
    UpdateLeadersMenu();
    StartCoroutine(OpenLooseMenu());
}

Coroutine MenuManager::OpenLooseMenu() {
    co_await WaitForSeconds{kEndOfRacePauseSeconds};
    Show(leadersMenu, true);
    Show(looseMenu, true);
    Show(btnJump, false);
}

// Asks for the video and pays nothing itself; the coins come from RewardVideoComplete once the
// reward event arrives.
void MenuManager::RewardX3() {
    AdMobScropt* ads = AdService();
    if (ads && ads->RewardedVideoEnter()) ads->ShowRewardedVideo();
}

// Makes the same request as RewardX3. With the lose panel up, RewardVideoComplete turns the reward
// into a level skip.
void MenuManager::NextLevel() {
    AdMobScropt* ads = AdService();
    if (ads && ads->RewardedVideoEnter()) ads->ShowRewardedVideo();
}

void MenuManager::NewSkin() {
    AdMobScropt* ads = AdService();
    // Returning before the event is logged keeps presses without a ready video out of the count.
    if (!ads || !ads->RewardedVideoEnter()) return;
    Analytics::LogEvent(AnalyticsEvents::kNewSkin);
    ads->ShowRewardedVideoSkin();
}

void MenuManager::getRevardx3() {
    // The win has already paid once, so two more pays make it triple: after 50 coins this adds
    // 100, and the label reads 150.
    SetCoins(SaturatingAdd(GetCoins(), XThreeBonus()));
    ShowTripledReward();
    Show(btnRevardX3, false);
}

void MenuManager::ShowTripledReward() {
    if (rewardText) rewardText->text = Tr("Reward +%d", {std::to_string(SaturatingAdd(XThreeBonus(), RacePay()))});
}

// Pays by the panel that is shown when the reward arrives.
void MenuManager::RewardVideoComplete() {
    // Read once for the tests below. They run in order: the lose panel is tried first, then the
    // win panel, then pause, and with none of them shown the video counts as the menu's own.
    const bool current = RaceChoice::ThisRaceIsCurrent();
    if (IsShown(looseMenu) && current) {
        // The level is saved at once, so the next-level button revealed below needs only to start
        // the current level.
        SetCurLevel(SaturatingAdd(GetCurLevel(), 1));
        Show(btnAgain, false);
        Show(btnNextLevelAds, false);
        Show(btnNextLevel, true);
    } else if (IsShown(winMenu)) {
        SetCoins(SaturatingAdd(GetCoins(), XThreeBonus()));
        // The panel names what the win paid in all, as the direct x3 does.
        ShowTripledReward();
        Show(btnRewardX3, false);
    } else if (IsShown(panelPause) && current) {
        // Moved on before the menu scene loads, so that scene's Start shows the new level.
        SetCurLevel(SaturatingAdd(GetCurLevel(), 1));
        Show(panelPause, false);
        GoStartMenu();
    } else if (IsShown(looseMenu) || IsShown(panelPause)) {
        // A skip for a level raced again or the daily race grants nothing: it is no menu video.
    } else {
        SetCoins(SaturatingAdd(GetCoins(), kMenuVideoCoins));
    }
}

void MenuManager::RewardVideoCompleteSkin() {
    // Both keys are needed: one makes the skin active, the other marks it owned. The event follows
    // the writes, so a listener that reads the store finds the new skin.
    PlayerPrefs::SetInt(PrefKeys::kActiveManeken, kRewardSkin);
    PlayerPrefs::SetInt(PrefKeys::ManekenOwned(kRewardSkin), 1);
    EventAggregator::TriggerEvent(BusEvents::kUpdantePlayer);
    // A reward the player waited a video for is confirmed, not just applied.
    Show(panelNewSkin, true);
}

void MenuManager::CloseNewSkin() { Show(panelNewSkin, false); }

void MenuManager::UpdateLeadersMenu() {
    // The race manager keeps the standings labels; there is nothing to write here.
    (void)FindObjectsOfType<Movement>();
}

// ---- shop ----

void MenuManager::OpenShop() {
    Show(shopPanel, true);
    if (GameObject* panel = shopPanel.get()) {
        if (Shop* shop = panel->GetComponent<Shop>()) shop->FillShop();
    }
    Show(PanelMoney, true);
    Analytics::LogEvent(AnalyticsEvents::kOpenShop);
}

void MenuManager::CloseShop() {
    Show(shopPanel, false);
    // The money panel is shared with the main menu, so it stays while that is up.
    if (!IsShown(mainMenu)) Show(PanelMoney, false);
}

} // namespace mk
