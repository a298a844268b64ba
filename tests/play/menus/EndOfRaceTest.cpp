/*
 * Plays the end of a race through the menus: a test enters a level scene, announces WinLevel,
 * LooseLevel or RewardVideo through the EventAggregator, lets game time run, then reads panels,
 * coins, level and stored keys. Coins, level and analytics change at the announcement, while the
 * panels open only after the pause, so a test that needs a panel first goes past the pause or
 * switches the panel on itself. Tests that pay by video call WaitForVideo to have one loaded and
 * Watch to bring it to its reward. A fresh store holds 50 coins, the base of the totals expected
 * here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDirs.h"
#include "support/MenuFixture.h"
#include "core/EventAggregator.h"
#include "core/RaceChoice.h"
#include "platform/PreferenceStore.h"

using namespace mk;
using namespace mk::test;

namespace {

using Names = std::vector<std::string>;

// A level scene whose first frame has run, at `level`.
struct LevelGame : MenuGame {
    // CurLevel is stored before Enter, so the scene's first frame already finds it. The same
    // number is used as scene index and current level, which makes a win here a first win. Events
    // logged while entering are dropped, leaving a test only those it causes itself.
    explicit LevelGame(int level = 1, int levels = 3) : MenuGame(levels) {
        PlayerPrefs::SetInt("CurLevel", level);
        Enter(level);
        analytics.events.clear();
    }
    // Just past the 1.8 s pause.
    void PastPause() { GameSeconds(MenuManager::kEndOfRacePauseSeconds + 0.02); }
};

TEST(EndOfRace, WinningLevel1PaysRaisesAndShowsStageAfterThePause) {
    LevelGame g(1);
    EventAggregator::TriggerEvent("WinLevel");
    // All of this is checked before any time passes: the win is logged, the level raised and 50
    // coins added to the first 50 at the announcement itself, not when the panel opens.
    EXPECT_EQ(g.analytics.Names(), Names{"WonLevel_1"});
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 2);
    EXPECT_EQ(g.ui.menu->GetCoins(), 100);
    EXPECT_EQ(g.ui.text_coins->text, "100");

    // The pause is pinned from both sides: 0.05 s before its end no panel is open and the jump
    // button is still up, and the next 0.07 s lands 0.02 s past it.
    g.GameSeconds(MenuManager::kEndOfRacePauseSeconds - 0.05);
    EXPECT_FALSE(g.ui.winMenu->activeSelf());
    EXPECT_FALSE(g.ui.leadersMenu->activeSelf());
    EXPECT_TRUE(g.ui.btnJump->activeSelf());
    g.GameSeconds(0.07);
    EXPECT_TRUE(g.ui.leadersMenu->activeSelf());
    EXPECT_TRUE(g.ui.winMenu->activeSelf());
    EXPECT_FALSE(g.ui.btnJump->activeSelf());
    // The text names the race just won, although the current level is already 2.
    EXPECT_EQ(g.ui.textStage->text, "STAGE 1");
    EXPECT_FALSE(g.ui.reviewM->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Rate_3"));
}

TEST(EndOfRace, AWinAndItsCoinsReachTheDiskInOneWrite) {
    LevelGame g(1);
    const std::string path = mk::test::FreshDir("end-of-race") + "/prefs.json";
    // The store is swapped after the scene was entered, so the file is written by this test's
    // changes alone.
    g.world.SetPreferences(std::make_unique<PreferenceStore>(path));
    // Opens the file anew on each call, so it sees what was written out rather than what is held
    // in memory. A file that does not exist yet reads as an empty object, which lets contains and
    // value work before the first write.
    auto onDisk = [&] {
        std::ifstream in(path);
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    };
    EventAggregator::TriggerEvent("WinLevel");
    // A kill now must lose the whole win, never keep the level without its coins.
    EXPECT_FALSE(onDisk().contains("CurLevel")) << onDisk().dump();
    // Changed preferences go to the file at a frame, not at each SetInt, which is what puts level
    // and coins into the same write.
    g.world.Frame(kFrame);
    EXPECT_EQ(onDisk().value("CurLevel", 0), 2);
    EXPECT_EQ(onDisk().value("Coins", 0), 100);
}

TEST(EndOfRace, WinningLevel2OpensTheRatePromptOnceEver) {
    LevelGame g(2);
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    EXPECT_TRUE(g.ui.winMenu->activeSelf());
    EXPECT_TRUE(g.ui.reviewM->activeSelf());
    // The stored key, not the state of the scene, is what remembers the prompt; the second half of
    // the test relies on it outliving a new Enter.
    EXPECT_EQ(PlayerPrefs::GetInt("Rate_3"), 1);
    EXPECT_EQ(g.ui.textStage->text, "STAGE 2");
    g.ui.menu->CloseRate();

    // Level 2 won again (a store that went back, or a replay): no second prompt.
    PlayerPrefs::SetInt("CurLevel", 2);
    // The first win had moved the level on, so CurLevel was put back to 2 and the scene is built
    // again. Only Rate_3 now tells this win from the first one.
    g.Enter(2);
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    EXPECT_TRUE(g.ui.winMenu->activeSelf());
    EXPECT_FALSE(g.ui.reviewM->activeSelf());
}

TEST(EndOfRace, ALossChangesNeitherLevelNorCoinsAndAgainReplays) {
    LevelGame g(2);
    EventAggregator::TriggerEvent("LooseLevel");
    g.GameSeconds(MenuManager::kEndOfRacePauseSeconds - 0.05);
    EXPECT_FALSE(g.ui.looseMenu->activeSelf());
    g.GameSeconds(0.07);
    EXPECT_TRUE(g.ui.leadersMenu->activeSelf());
    EXPECT_TRUE(g.ui.looseMenu->activeSelf());
    EXPECT_FALSE(g.ui.winMenu->activeSelf());
    EXPECT_FALSE(g.ui.btnJump->activeSelf());
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 2);
    // Still the 50 coins of a fresh store: a loss neither pays nor costs anything.
    EXPECT_EQ(g.ui.menu->GetCoins(), 50);
    EXPECT_TRUE(g.analytics.Names().empty());

    g.ui.menu->StartLevel();  // the again button
    EXPECT_FALSE(g.ui.looseMenu->activeSelf());
    g.GameSeconds(2);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 2);
    // The active index would be 2 even if nothing had been loaded, so the list of built scenes
    // proves the replay: once for Enter, once for the button.
    EXPECT_EQ(g.builtScenes, (std::vector<int>{2, 2}));
}

// Whatever else is announced after a race's end, the menus act on the first announcement only.
TEST(EndOfRace, OnlyTheFirstOutcomeAnnouncedPaysOrOpensAPanel) {
    // Each round announces three outcomes. After a first win, the contrary loss must not open its
    // panel and the second win must not pay again, which would show as 150 coins and a second
    // WonLevel_1. After a first loss, both wins must be ignored.
    for (const bool wonFirst : {true, false}) {
        SCOPED_TRACE(wonFirst);
        LevelGame g(1);
        EventAggregator::TriggerEvent(wonFirst ? "WinLevel" : "LooseLevel");
        EventAggregator::TriggerEvent(wonFirst ? "LooseLevel" : "WinLevel");
        EventAggregator::TriggerEvent("WinLevel");
        g.PastPause();
        EXPECT_EQ(g.analytics.Names(), wonFirst ? Names{"WonLevel_1"} : Names{});
        EXPECT_EQ(g.ui.menu->GetCurLevel(), wonFirst ? 2 : 1);
        EXPECT_EQ(g.ui.menu->GetCoins(), wonFirst ? 100 : 50);
        EXPECT_EQ(g.ui.winMenu->activeSelf(), wonFirst);
        EXPECT_EQ(g.ui.looseMenu->activeSelf(), !wonFirst);
    }
}

// Which panels are shown when the reward arrives decides what it pays; the first match wins.
TEST(EndOfRace, RewardVideoPaysByThePanelShown) {
    struct Case {
        const char* name;
        bool loose, win, pause;
        int levelAfter, coinsAfter;
        bool nextLevelShown, x3Hidden, pauseHidden, toMenu;
    };
    // Each case starts at level 2 with 50 coins. A skip goes to level 3 and pays nothing, while
    // the other rewards keep level 2 and add 100 coins, giving 150. The rows with several panels
    // on fix the order of the checks: lose, then win, then pause.
    const Case cases[] = {
        {"lose panel: skip the level", true, false, false, 3, 50, true, false, false, false},
        {"lose before win", true, true, true, 3, 50, true, false, false, false},
        {"win panel: x3 bonus", false, true, false, 2, 150, false, true, false, false},
        {"win before pause", false, true, true, 2, 150, false, true, false, false},
        {"pause dialog: skip, back to menu", false, false, true, 3, 50, false, false, true, true},
        {"nothing shown: plain video", false, false, false, 2, 150, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame g(2);
        // The panels are set by hand and no outcome is announced, so level and coins can change
        // only through the reward below.
        g.ui.looseMenu->SetActive(c.loose);
        g.ui.winMenu->SetActive(c.win);
        g.ui.panelPause->SetActive(c.pause);
        // The win panel names what the win paid in all once the video tripled it.
        const std::string reward = c.x3Hidden ? "Reward +150" : g.ui.rewardText->text;
        EventAggregator::TriggerEvent("RewardVideo");
        EXPECT_EQ(g.ui.menu->GetCurLevel(), c.levelAfter);
        EXPECT_EQ(g.ui.menu->GetCoins(), c.coinsAfter);
        EXPECT_EQ(g.ui.btnNextLevel->activeSelf(), c.nextLevelShown);
        EXPECT_EQ(g.ui.btnAgain->activeSelf(), !c.nextLevelShown);
        EXPECT_EQ(g.ui.btnNextLevelAds->activeSelf(), !c.nextLevelShown);
        EXPECT_EQ(g.ui.btnRewardX3->activeSelf(), !c.x3Hidden);
        EXPECT_EQ(g.ui.panelPause->activeSelf(), c.pause && !c.pauseHidden);
        EXPECT_EQ(g.ui.rewardText->text, reward);
        // A scene change asked for by the reward is seen after a frame. Only the pause dialog's
        // skip leaves for scene 0; the other cases stay in scene 2.
        g.world.Frame(kFrame);
        EXPECT_EQ(g.world.ActiveSceneIndex(), c.toMenu ? 0 : 2);
    }
}

TEST(EndOfRace, X3ByVideoPays100MoreAndSaysSo) {
    LevelGame g(1);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    ASSERT_TRUE(g.ui.btnAdsWin->interactable);
    // The win has already paid the single 50, so the video adds the two missing shares, 100, while
    // the text names the whole 150.
    g.ui.menu->RewardX3();
    g.Watch();
    EXPECT_EQ(g.ui.menu->GetCoins(), 200);  // 50 + 50 + 100
    EXPECT_FALSE(g.ui.btnRewardX3->activeSelf());
    EXPECT_EQ(g.ui.rewardText->text, "Reward +150");
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 2);
}

TEST(EndOfRace, DirectX3ShowsReward150) {
    LevelGame g(1);
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    // Calls the payout itself, with no video in between, and must end in the same coins and text
    // as the video path.
    g.ui.menu->getRevardx3();
    EXPECT_EQ(g.ui.menu->GetCoins(), 200);
    EXPECT_EQ(g.ui.rewardText->text, "Reward +150");
    EXPECT_FALSE(g.ui.btnRevardX3->activeSelf());

    // A level reward from the scene that no longer fits in 32 bits saturates.
    g.ui.menu->revardLevel = INT_MAX / 2 + 10;
    g.ui.menu->getRevardx3();
    EXPECT_EQ(g.ui.menu->GetCoins(), INT_MAX);
    EXPECT_EQ(g.ui.rewardText->text, "Reward +" + std::to_string(INT_MAX));
}

TEST(EndOfRace, HandlersWithoutAReadyVideoDoNothing) {
    LevelGame g(1);
    g.Network().SetMode(AdNetworkMode::NoFill);
    g.GameSeconds(1.5);
    // Makes sure that no video is ready after 1.5 s without fill; otherwise the three calls below
    // would start one and the test would check something else.
    ASSERT_FALSE(g.ads->RewardedVideoEnter());
    g.ui.menu->RewardX3();
    g.ui.menu->NextLevel();
    g.ui.menu->NewSkin();
    EXPECT_FALSE(g.Network().IsShowing());
    // A refused press must leave no trace either: AdsCount is not even created, and the NewSkin
    // event is not logged.
    EXPECT_FALSE(PlayerPrefs::HasKey("AdsCount"));
    EXPECT_TRUE(g.analytics.Names().empty());
}

TEST(EndOfRace, SkipVideoOnTheLosePanel) {
    LevelGame g(2);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("LooseLevel");
    g.PastPause();
    // The skip is paid for by the video: the level goes from 2 to 3 with the coins left at 50, and
    // the panel trades its again and video buttons for the plain next button.
    g.ui.menu->NextLevel();
    g.Watch();
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 3);
    EXPECT_EQ(g.ui.menu->GetCoins(), 50);
    EXPECT_FALSE(g.ui.btnAgain->activeSelf());
    EXPECT_FALSE(g.ui.btnNextLevelAds->activeSelf());
    EXPECT_TRUE(g.ui.btnNextLevel->activeSelf());
    g.ui.menu->StartLevel();  // the next-level button
    g.GameSeconds(2);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 3);
}

// A level scene entered as the map enters it: `level` raced again, the current level further on.
struct ReplayGame : MenuGame {
    // The choice has to be made before Enter, because the race takes its kind from it. With
    // `current` above `level`, the tests can tell the raced level from the current one in every
    // result.
    explicit ReplayGame(int level, int current = 3) : MenuGame(3) {
        PlayerPrefs::SetInt("CurLevel", current);
        RaceChoice::Find()->Choose(RaceChoice::Kind::Replay, level);
        Enter(level);
        analytics.events.clear();
    }
    void PastPause() { GameSeconds(MenuManager::kEndOfRacePauseSeconds + 0.02); }
};

TEST(EndOfRace, ALevelRacedAgainPaysTheSmallerRewardAndKeepsTheLevel) {
    ReplayGame g(1);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("WinLevel");
    EXPECT_TRUE(g.analytics.Names().empty()) << "no level was won for the first time";
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 3);
    // Replays pay kReplayCoins, 10 by the text below, so the total is 60 here and 80 after the
    // video adds two more shares.
    EXPECT_EQ(g.ui.menu->GetCoins(), 50 + MenuManager::kReplayCoins);
    g.PastPause();
    EXPECT_EQ(g.ui.textStage->text, "STAGE 1");
    EXPECT_EQ(g.ui.rewardText->text, "Reward +10");
    g.ui.menu->RewardX3();
    g.Watch();
    EXPECT_EQ(g.ui.menu->GetCoins(), 50 + 3 * MenuManager::kReplayCoins);
    EXPECT_EQ(g.ui.rewardText->text, "Reward +30");
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 3);

    // The same call that goes on after a first win must lead to the current level 3 here, not to
    // level 2, which follows the raced one.
    g.ui.menu->StartLevel();  // NEXT: on with the current level
    g.GameSeconds(2);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 3);
}

TEST(EndOfRace, ALevelRacedAgainAndLostOffersNoSkipAndRetriesItself) {
    ReplayGame g(1);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("LooseLevel");
    g.PastPause();
    EXPECT_FALSE(g.ui.btnNextLevelAds->activeSelf()) << "skipping is for the current level";
    EXPECT_TRUE(g.ui.btnAgain->activeSelf());
    // A video that arrives anyway (the pause dialog's skip) cannot move the level, and pays
    // nothing as if it were the menu's video, whichever panel is up.
    const int coins = g.ui.menu->GetCoins();
    // The first video is shown while the lose panel is up, the second with the pause dialog
    // switched on as well. On a first race either would skip the level; here both must leave level
    // and coins alone.
    g.ads->ShowRewardedVideo();
    g.Watch();
    g.WaitForVideo();
    g.ui.panelPause->SetActive(true);
    g.ads->ShowRewardedVideo();
    g.Watch();
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 3);
    EXPECT_EQ(g.ui.menu->GetCoins(), coins);

    // RetryLevel goes back to the raced level 1, where StartLevel would go on to the current one.
    // The race must also still count as a replay, or a win in it would pay as a first win.
    g.ui.menu->RetryLevel();
    g.GameSeconds(2);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 1) << "again: the same level, not the current one";
    EXPECT_EQ(RaceChoice::KindOfThisRace(), RaceChoice::Kind::Replay);
}

TEST(EndOfRace, SkinRewardMakesSkin10OwnedAndWornForTheNextRace) {
    LevelGame g(1);
    // The offer needs more than two videos shown, so 3 is the smallest count that brings it up.
    PlayerPrefs::SetInt("AdsCount", 3);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    ASSERT_TRUE(g.ui.btnNewSkin->activeSelf());
    g.ui.menu->NewSkin();
    // NewSkin is logged at the press, before the video has been watched.
    EXPECT_EQ(g.analytics.Names(), (Names{"WonLevel_1", "NewSkin"}));
    g.Watch();
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveManeken"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Maneken10"), 1);
    // The roster's player must change along with the stored keys, since the next race is expected
    // to dress its runner in skin 10.
    EXPECT_EQ(g.roster->player.id, 10);
    EXPECT_EQ(g.ui.menu->GetCoins(), 100) << "no coins for the skin";
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 2);
    EXPECT_FALSE(g.ui.btnNewSkin->activeSelf()) << "the offer goes once the skin is won";

    // From here on scenes are built with runners, so the skin can be followed from the loading
    // panel into the race itself.
    g.withRace = true;
    g.ui.menu->StartLevel();  // next level: the loading panel presents skin 10 for the player
    ASSERT_EQ(g.ui.playerSlot->ChildCount(), 1);
    EXPECT_EQ(g.ui.playerSlot->GetChild(0)->gameObject().name, "maneken10");
    g.GameSeconds(2);
    ASSERT_EQ(g.world.ActiveSceneIndex(), 2);
    ASSERT_EQ(g.ui.menu->manekens.size(), 3u) << "the race announced its runners";
    // Bots may wear other skins, so only the runner that is not a bot is checked. The count guards
    // against a loop that passes because it found no player.
    int players = 0;
    for (const Ref<Movement>& runner : g.ui.menu->manekens) {
        if (runner->isBot) continue;
        ++players;
        EXPECT_EQ(runner->gameObject().name, "maneken10");
    }
    EXPECT_EQ(players, 1);
}

// The offer shows exactly while skin 10 is not owned, more than two videos were shown and one
// is ready, from the panel's first showing on.
TEST(EndOfRace, NewSkinOfferVisibility) {
    struct Case {
        int owned10;
        int adsCount;
        bool ready;
        bool shown;
    };
    // The second row shows that ownership means the value 1 exactly: a stored 2 still counts as
    // not owned. Counts 3 and 2 sit on either side of the limit.
    const Case cases[] = {
        {0, 3, true, true},  {2, 7, true, true},   {1, 3, true, false}, {0, 2, true, false},
        {0, 0, true, false}, {0, 3, false, false}, {1, 0, false, false},
    };
    for (const bool shownInScene : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "owned " << c.owned10 << " ads " << c.adsCount << " ready "
                                            << c.ready << " scene " << shownInScene);
            LevelGame g(1);
            g.newSkinShownAtStart = shownInScene;
            // The constructor has already entered the scene, so it is entered again for the flag
            // to take effect.
            g.Enter(1);
            // A zero is left unstored, so those rows test a missing key.
            if (c.owned10) PlayerPrefs::SetInt("Maneken10", c.owned10);
            PlayerPrefs::SetInt("AdsCount", c.adsCount);
            if (c.ready) g.WaitForVideo();
            else g.Network().SetMode(AdNetworkMode::NoFill);
            EventAggregator::TriggerEvent("WinLevel");
            g.PastPause();
            EXPECT_EQ(g.ui.btnNewSkin->activeSelf(), c.shown);
            // Checked before and after a frame: the button must be right as soon as the panel
            // shows, whatever the scene had set, and must stay right once the panel updates
            // itself.
            g.world.Frame(kFrame);
            EXPECT_EQ(g.ui.btnNewSkin->activeSelf(), c.shown);
        }
}

TEST(EndOfRace, NewSkinOfferFollowsChangesWhileShown) {
    LevelGame g(1);
    PlayerPrefs::SetInt("AdsCount", 5);
    g.WaitForVideo();
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    ASSERT_TRUE(g.ui.btnNewSkin->activeSelf());
    g.ads->ShowRewardedVideo();  // used up by another button: nothing ready any more
    // Fill is turned off before the video ends, so no new one can be loaded in its place and the
    // offer has to go.
    g.Network().SetMode(AdNetworkMode::NoFill);
    g.Watch();
    EXPECT_FALSE(g.ui.btnNewSkin->activeSelf());
    g.Network().SetMode(AdNetworkMode::Fill);
    g.WaitForVideo();
    g.world.Frame(kFrame);
    EXPECT_TRUE(g.ui.btnNewSkin->activeSelf());
}

TEST(EndOfRace, WinPanelVideoButtonFollowsReadinessEveryHalfSecond) {
    LevelGame g(1);
    g.Network().SetMode(AdNetworkMode::NoFill);
    EventAggregator::TriggerEvent("WinLevel");
    g.PastPause();
    g.world.Frame(kFrame);  // the panel's first frame
    EXPECT_FALSE(g.ui.btnAdsWin->interactable);
    g.Network().SetMode(AdNetworkMode::Fill);
    g.WaitForVideo();
    // Switched off by hand after the video is ready, so only the panel's own repeated check can
    // switch it on again.
    g.ui.btnAdsWin->interactable = false;
    g.GameSeconds(WinMenu::kAdsCheckSeconds + 0.02);
    EXPECT_TRUE(g.ui.btnAdsWin->interactable);
}

TEST(EndOfRace, StageTextNeedsAMenuController) {
    LevelGame g(4, 5);
    g.ui.textStage->text = "scene";
    // With the menu controller gone the panel has nobody to ask for the stage, so it must open
    // without failing and leave the scene's text as it was.
    g.world.Destroy(&g.ui.menu->gameObject());
    g.world.Frame(kFrame);
    g.ui.winMenu->SetActive(true);
    EXPECT_EQ(g.ui.textStage->text, "scene");
    g.ui.winMenu->SetActive(false);
}

} // namespace
