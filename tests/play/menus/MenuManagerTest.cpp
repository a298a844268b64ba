/*
 * Enters the start menu and level scenes with chosen preferences and checks what the menu
 * controller shows, stores, logs and loads. Values are put in the preferences before a scene is
 * entered, since the controller reads them as it starts. Its handlers are then called as the
 * buttons would call them, and frames or game seconds are run so that scene changes, ad loading
 * and the timed button check can take effect. Analytics, the event bus and the ad network are
 * watched from outside to see what the controller passed on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/MenuFixture.h"
#include "core/EventAggregator.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/Trace.h"

using namespace mk;
using namespace mk::test;

namespace {

using Names = std::vector<std::string>;

TEST(MenuManager, FreshStoreShowsDefaultsNameAndHint) {
    MenuGame g;
    // A rate other than the expected one is set first, so the -1 below proves that entering the
    // menu resets it.
    g.world.Clock().targetFrameRate = 30;
    g.Enter(0);
    EXPECT_EQ(g.ui.text_coins->text, "50");
    EXPECT_EQ(g.ui.text_curLevel->text, "Level\r\n1");
    const std::string name = g.ui.text_Name->GetText();
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix and leaves the generated rest open.
    EXPECT_EQ(name.rfind("Player ", 0), 0u) << name;
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), name);
    EXPECT_TRUE(g.ui.hand->activeSelf());
    EXPECT_FLOAT_EQ(g.world.Clock().timeScale, 1.2f);
    EXPECT_EQ(g.world.Clock().targetFrameRate, -1);
    // The first frame only shows: nothing is stored but the generated name.
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CurLevel"));
}

TEST(MenuManager, HintOnlyOnTheFirstLevelAndStoredValuesShown) {
    MenuGame g;
    PlayerPrefs::SetInt("CurLevel", 2);
    PlayerPrefs::SetInt("Coins", 730);
    PlayerPrefs::SetString("NamePlayer", "Zoë");
    g.Enter(0);
    EXPECT_FALSE(g.ui.hand->activeSelf());
    EXPECT_EQ(g.ui.text_curLevel->text, "Level\r\n2");
    EXPECT_EQ(g.ui.text_coins->text, "730");
    EXPECT_EQ(g.ui.text_Name->GetText(), "Zoë");
}

// Three levels: the last one is still named; once it is won the badge says so instead of
// naming a level that does not exist.
TEST(MenuManager, TheBadgeSaysAllWonPastTheLastLevel) {
    // With three levels, 3 is the last that exists. 4 is the first past the end, and 40 shows that
    // any larger stored value is treated the same way.
    const std::pair<int, const char*> cases[] = {{3, "Level\r\n3"}, {4, "All\r\nwon!"}, {40, "All\r\nwon!"}};
    for (const auto& [level, badge] : cases) {
        SCOPED_TRACE(level);
        MenuGame g(3);
        PlayerPrefs::SetInt("CurLevel", level);
        g.Enter(0);
        EXPECT_EQ(g.ui.text_curLevel->text, badge);
    }
}

TEST(MenuManager, ANameClearedInTheFieldStaysEmpty) {
    MenuGame g;
    g.Enter(0);
    ASSERT_FALSE(g.ui.text_Name->GetText().empty());
    g.ui.text_Name->SetText("");
    // The default "x" comes back only when the key is missing, so this tells a stored name from no
    // name at all.
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer", "x"), "");

    // A name is generated only when none is stored, so entering again must leave the player's own
    // choice alone.
    g.Enter(0);  // the next launch of the menu
    EXPECT_EQ(g.ui.text_Name->GetText(), "");
    EXPECT_EQ(g.ui.menu->GetNamePlayer(), "");
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer", "x"), "");

    g.ui.text_Name->SetText("Ann");
    EXPECT_EQ(PlayerPrefs::GetString("NamePlayer"), "Ann");
}

TEST(MenuManager, LevelEqualToSceneCountOpensDevelopPanelAndLoadsNothing) {
    MenuGame g(2);  // scenes 0..2
    // Two levels and the menu make three scenes with indices 0 to 2, so level 3 equals the scene
    // count and has no scene to load.
    PlayerPrefs::SetInt("CurLevel", 3);
    g.Enter(0);
    g.analytics.events.clear();
    g.ui.menu->StartLevel();
    EXPECT_TRUE(g.ui.developPanel->activeSelf());
    EXPECT_EQ(g.analytics.Names(), Names{"InDevelop"});
    EXPECT_TRUE(g.ui.mainMenu->activeSelf()) << "the menu stays";
    // The wait is longer than the 2 s in which other tests expect a level to be loaded, so a load
    // started by mistake would show up here.
    g.GameSeconds(3);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 0);
    EXPECT_EQ(g.builtScenes, (std::vector<int>{0}));
    EXPECT_FALSE(g.ui.panelLoadder->activeSelf());
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 3);
    // Checked again after the wait, as a late level start would have logged its own events.
    EXPECT_EQ(g.analytics.Names(), Names{"InDevelop"});

    g.ui.developPanel->GetComponent<DevelopPanel>()->CloseDevelopPanel();
    EXPECT_FALSE(g.ui.developPanel->activeSelf());
}

TEST(MenuManager, StartLevelLogsHidesMenusAndLoadsTheLevelBehindTheLoader) {
    MenuGame g(3);
    PlayerPrefs::SetInt("CurLevel", 2);
    g.Enter(0);
    g.analytics.events.clear();
    g.ui.menu->StartLevel();
    // The scene is still the menu at this point: both events are logged when the button is
    // pressed, not when the level has loaded.
    EXPECT_EQ(g.analytics.Names(), (Names{"StartLevel_2", "level_start"}));
    EXPECT_FALSE(g.ui.mainMenu->activeSelf());
    EXPECT_FALSE(g.ui.PanelMoney->activeSelf());
    EXPECT_TRUE(g.ui.panelLoadder->activeSelf());
    g.GameSeconds(2);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 2);
}

TEST(MenuManager, StartLevelWithoutALoaderStillLoadsTheLevel) {
    MenuGame g(2);
    g.Enter(0);
    // No frame runs before StartLevel, so the controller meets a loader that has only just been
    // destroyed.
    g.world.Destroy(&g.ui.loader->gameObject());
    g.ui.menu->StartLevel();
    // One frame is enough here, because without a loader there is no loading time to wait for.
    g.world.Frame(kFrame);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 1);
}

TEST(MenuManager, JumpButtonHiddenInTheMenuShownInLevels) {
    MenuGame g(2);
    g.Enter(0);
    EXPECT_FALSE(g.ui.btnJump->activeSelf());
    // Each entry builds the scene anew, so the button has to be shown in the second level as well
    // as in the first.
    for (int level : {1, 2}) {
        g.Enter(level);
        EXPECT_TRUE(g.ui.btnJump->activeSelf()) << level;
    }
}

// The ad loads 1 s after start-up; the button only follows it from the 2 s check on.
TEST(MenuManager, VideoButtonKeepsSceneStateFor2sThenFollowsReadiness) {
    for (const bool shownAtStart : {false, true}) {
        SCOPED_TRACE(shownAtStart);
        MenuGame g;
        g.btnAds2ShownAtStart = shownAtStart;
        // Readiness is made the opposite of the starting state: a hidden button gets a video and a
        // shown one gets none. The first check must then flip the button in both runs.
        if (shownAtStart) g.Network().SetMode(AdNetworkMode::NoFill);
        g.Enter(0);
        const double t0 = g.world.Clock().time;
        // The loop stops just short of 2 s and tests each frame, so a video that is ready after 1
        // s must not change the button early. The 0.1 s that follows carries the time past the
        // check.
        while (g.world.Clock().time - t0 < 1.95) {
            g.world.Frame(kFrame);
            ASSERT_EQ(g.ui.btnAds2->activeSelf(), shownAtStart) << g.world.Clock().time - t0;
        }
        g.GameSeconds(0.1);
        EXPECT_EQ(g.ui.btnAds2->activeSelf(), !shownAtStart);
    }
}

TEST(MenuManager, VideoButtonFollowsReadinessEvery2s) {
    MenuGame g;
    g.Enter(0);
    g.GameSeconds(2.05);
    ASSERT_TRUE(g.ui.btnAds2->activeSelf());
    g.ui.menu->ShowRewardedVideo();  // the shown ad is used up; the next needs the network
    // This has to come before the video is watched, or a replacement could load and keep the
    // button shown.
    g.Network().SetMode(AdNetworkMode::NoFill);
    g.Watch();
    // Slightly more than one full interval is run, so at least one check falls inside it wherever
    // the timer stands.
    g.GameSeconds(2.05);
    EXPECT_FALSE(g.ui.btnAds2->activeSelf());
    g.Network().SetMode(AdNetworkMode::Fill);
    g.WaitForVideo();
    g.GameSeconds(2.05);
    EXPECT_TRUE(g.ui.btnAds2->activeSelf());
}

TEST(MenuManager, WithoutAdServiceTheVideoButtonIsLeftAlone) {
    MenuGame g(1, /*withAds=*/false);
    g.btnAds2ShownAtStart = true;
    g.Enter(0);
    // Two checks of the 2 s timer would fall into this time, and neither may hide the button.
    g.GameSeconds(4.5);
    EXPECT_TRUE(g.ui.btnAds2->activeSelf());
    g.ui.menu->ShowRewardedVideo();
    g.ui.menu->ShowAdSkipLevel();  // still opens the dialog and logs
    EXPECT_TRUE(g.ui.panelPause->activeSelf());
}

TEST(MenuManager, MenuVideoPays100Coins) {
    MenuGame g;
    g.Enter(0);
    g.WaitForVideo();
    g.ui.menu->ShowRewardedVideo();
    g.Watch();
    // The fresh store's 50 coins and the 100 from the video.
    EXPECT_EQ(g.ui.menu->GetCoins(), 150);
    EXPECT_EQ(g.ui.text_coins->text, "150");
    EXPECT_EQ(PlayerPrefs::GetInt("AdsCount"), 1);
}

TEST(MenuManager, RateUsPanel) {
    MenuGame g;
    g.Enter(0);
    g.analytics.events.clear();
    std::vector<std::string> urls;
    // The sink keeps a reference to the local list, so it has to be removed before the test
    // returns.
    const int sink = Trace::AddSink([&](const nlohmann::json& line) {
        if (line["kind"] == "url") urls.push_back(line["url"]);
    });
    g.ui.menu->OpenRate();
    EXPECT_TRUE(g.ui.reviewM->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Rate_3"), 1);
    g.ui.menu->OnClickRateUs();
    EXPECT_EQ(urls, std::vector<std::string>{"market://details?id=" + Application::identifier()});
    EXPECT_TRUE(g.ui.reviewM->activeSelf()) << "stays open";
    g.ui.menu->CloseRate();
    EXPECT_FALSE(g.ui.reviewM->activeSelf());
    // Opening the panel logs nothing; only the click and the closing do.
    EXPECT_EQ(g.analytics.Names(), (Names{"ClickRate", "CloseRate"}));
    Trace::RemoveSink(sink);

    // Without a panel the prompt still counts as opened.
    PlayerPrefs::SetInt("Rate_3", 0);
    // The mark was set back to 0 just before, so finding 1 afterwards shows that it is stored even
    // with no panel to open.
    g.world.Destroy(g.ui.reviewM.get());
    g.ui.menu->OpenRate();
    EXPECT_EQ(PlayerPrefs::GetInt("Rate_3"), 1);
}

TEST(MenuManager, SkipLevelVideoFromThePauseDialog) {
    MenuGame g(3);
    g.Enter(1);
    g.analytics.events.clear();

    g.Network().SetMode(AdNetworkMode::NoFill);
    g.ui.menu->ShowAdSkipLevel();  // nothing ready: still opens and logs
    EXPECT_TRUE(g.ui.panelPause->activeSelf());
    EXPECT_EQ(g.analytics.Names(), Names{"ShowAdSkipLevel"});
    // The dialog is closed again so that the second call has to open it for the video's reward to
    // count as a skip.
    g.ui.panelPause->SetActive(false);

    g.Network().SetMode(AdNetworkMode::Fill);
    g.WaitForVideo();
    g.ui.menu->ShowAdSkipLevel();
    g.Watch();  // the reward arrives and the menu scene replaces the level in the same frame
    EXPECT_EQ(g.world.ActiveSceneIndex(), 0);
    // The skip raises the level from 1 to 2, and the value is read through the new menu scene's
    // controller.
    EXPECT_EQ(g.ui.menu->GetCurLevel(), 2);
}

TEST(MenuManager, AddCoinGoStartMenuFirebaseAndRunners) {
    MenuGame g(2);
    g.Enter(1);
    g.ui.menu->AddCoin(25);
    EXPECT_EQ(g.ui.menu->GetCoins(), 75);
    g.ui.menu->AddCoin(-80);
    // 75 less 80 gives -5: the balance is not stopped at zero.
    EXPECT_EQ(g.ui.menu->GetCoins(), -5);
    g.ui.menu->SetCoins(INT_MAX - 10);
    // Adding 100 to INT_MAX - 10 would overflow by 90, so the sum stops at INT_MAX.
    g.ui.menu->AddCoin(100);
    EXPECT_EQ(g.ui.menu->GetCoins(), INT_MAX);

    g.analytics.events.clear();
    g.ui.menu->FirebaseLogEven("Tap_Settings");
    EXPECT_EQ(g.analytics.Names(), Names{"Tap_Settings"});

    // Runners placed by the race are collected when it announces the loaded level.
    g.world.Instantiate(*g.characters[0], Vector3{});
    // Placing the runners does not register them; the list is filled when the event is triggered.
    g.world.Instantiate(*g.characters[1], Vector3{});
    EventAggregator::TriggerEvent("OnLoadLevel");
    EXPECT_EQ(g.ui.menu->manekens.size(), 2u);

    g.ui.menu->GoStartMenu();
    EXPECT_EQ(g.world.ActiveSceneIndex(), 1) << "at the end of the frame";
    g.world.Frame(kFrame);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 0);
    // The last scene built is the menu, so it was loaded anew and not just made current.
    EXPECT_EQ(g.builtScenes.back(), 0);
}

// The kept services listen to some of these too: the menu's share is what its disabling takes.
TEST(MenuManager, ListenersGoWithTheComponent) {
    MenuGame g(2);
    g.Enter(1);
    auto* bus = EventAggregator::instance();
    const std::vector<std::string> events{"OnLoadLevel", "WinLevel", "LooseLevel", "RewardVideo", "RewardVideoSkin"};
    std::vector<int> withMenu;
    // Counts are taken with the menu enabled and compared as differences, so the test does not
    // depend on how many other services listen.
    for (const std::string& e : events) withMenu.push_back(bus->ListenerCount(e));
    g.ui.menu->SetEnabled(false);
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(bus->ListenerCount(events[i]), withMenu[i] - 1) << events[i];
    // Listening is restored first, so that the old controller has something to give up when its
    // scene is replaced.
    g.ui.menu->SetEnabled(true);
    g.Enter(2);  // the old scene's controller leaves, the new one listens once
    // Counts equal to those at the start mean one controller left and one joined; a listener left
    // behind would make them one higher.
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(bus->ListenerCount(events[i]), withMenu[i]) << events[i];
}

} // namespace
