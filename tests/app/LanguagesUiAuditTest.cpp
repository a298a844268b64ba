// The readable-screen audit of a whole play-through, once in each language the game ships:
// a longer translation must shrink or wrap, never run out of its box or under a neighbour.
#include "support/UiAuditPlaythrough.h"
#include "core/Calendar.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"

using namespace mk;
using namespace mk::test;

namespace {

// The parameter is the language code, which each test hands to UiGame and uses in the names of its
// games.
class EveryLanguage : public ::testing::TestWithParam<const char*> {};

// What the play-through leaves out: the dialogs and lines that only some players meet.
void TheRarerScreens(UiGame& g, AuditedScreens& a) {
    g.Prefs().SetInt(PrefKeys::kAdsCount, 3);
    g.Seconds(2.5);
    a.Click("btnOpenRate");
    g.Seconds(1);
    g.Find("linkFailed")->SetActive(true);  // as after a link no program would open
    a.Screen("rate us, the store page not opened");
    a.Click("btnCloseRate");
    g.Seconds(0.5);

    StartRace(g);
    // Jump is queued every twentieth frame until the win panel shows, for 3600 frames at most.
    // Running out of frames is not reported here; the wait for btnNewSkin below then fails
    // instead.
    for (int f = 0; f < 60 * 60 && !g.Shown("winMenu"); ++f) {
        if (f % 20 == 0) Input::QueueButtonDown("Jump");
        g.Frames(1);
    }
    // A failed ASSERT leaves only this helper. The test body goes on to check the faults gathered
    // so far, and the test still counts as failed.
    ASSERT_TRUE(g.Until([&] { return g.Shown("btnNewSkin"); }, 3));
    a.Click("btnNewSkin");
    ASSERT_TRUE(g.Ads().WatchVideo());
    g.Seconds(1);
    a.Screen("the special skin won");
    a.Click("btnCloseNewSkin");

    a.Click("btnStartLevel");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 2; }, 5));
    g.Seconds(0.5);
    a.Click("btnStartGame");
    // No jump is queued in this race, so the player is left to lose it.
    ASSERT_TRUE(g.Until([&] { return g.Shown("looseMenu"); }, 60));
    ASSERT_TRUE(g.Until([&] { return g.Find("btnNextLevelAds")->GetComponent<Button>()->interactable; }, 3));
    a.Click("btnNextLevelAds");
    ASSERT_TRUE(g.Ads().WatchVideo());
    g.Seconds(1);
    a.Screen("lose, the level skipped");

    // The level number is set before going back, so that the menu opens already past the last
    // level.
    g.Prefs().SetInt(PrefKeys::kCurLevel, 99);
    a.Click("btnGoStartMenu");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 0; }, 5));
    g.Seconds(1);
    a.Screen("menu, every level won");
}

// The level map with levels won, the daily race once its coins are won, the achievements, and
// the win panel of a level raced again.
void TheProgressScreens(UiGame& g, AuditedScreens& a) {
    // The progress is written straight into the preferences instead of being played: level 1 won
    // with three stars in 83456 ms, which is 1:23.456.
    g.Prefs().SetInt(PrefKeys::kCurLevel, 2);
    g.Prefs().SetInt(PrefKeys::LevelWon(1), 1);
    g.Prefs().SetInt(PrefKeys::LevelStars(1), 3);
    g.Prefs().SetInt(PrefKeys::BestTimeMs(1), 83456);
    // Taking the day from Calendar keeps the coins already won today whenever the test runs; a
    // fixed day would stop matching.
    g.Prefs().SetInt(PrefKeys::kDailyPaidDay, Calendar::Today());
    g.Prefs().SetInt(PrefKeys::kDailyStreak, 4);
    g.Seconds(2.5);
    a.Click("btnLevelMap");
    g.Seconds(1);
    a.Screen("level map");
    a.Click("btnCloseLevelMap");
    g.Seconds(0.5);
    a.Click("btnDailyRace");
    g.Seconds(1);
    a.Screen("daily race, today's coins won");
    a.Click("btnCloseDaily");
    g.Seconds(0.5);
    a.Click("btnAchievements");
    g.Seconds(1);
    a.Screen("achievements");
    a.Click("btnCloseAchievements");
    g.Seconds(0.5);

    a.Click("btnLevelMap");
    g.Seconds(1);
    a.Click("btnMapLevel1");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
    g.Seconds(1);
    a.Click("btnStartGame");
    // Level 1 was marked as won above, so this win counts as a repeat and brings up the panel of a
    // level raced again.
    for (int f = 0; f < 60 * 60 && !g.Shown("winMenu"); ++f) {
        if (f % 20 == 0) Input::QueueButtonDown("Jump");
        g.Frames(1);
    }
    g.Seconds(1);
    a.Screen("win, a level raced again");
}

// Each shipped level's start card (its title) and tutorial bubble (its hint).
void EveryLevelsStart(UiGame& g, AuditedScreens& a) {
    g.Seconds(2.5);
    // Scene 0 is the menu and level n is scene n, so the level count is one less than the scene
    // count. The check below it stops the audit when only a small set of levels is loaded.
    const int levels = SceneManager::sceneCountInBuildSettings() - 1;
    ASSERT_GT(levels, 20);
    // The map of every shipped level, the first few passed.
    for (int level = 1; level <= 3; ++level) {
        g.Prefs().SetInt(PrefKeys::LevelWon(level), 1);
        // Using the level as its star count puts one, two and three stars on the map together. The
        // times, 599999 ms down to 599997 ms, stay just under ten minutes.
        g.Prefs().SetInt(PrefKeys::LevelStars(level), level);
        g.Prefs().SetInt(PrefKeys::BestTimeMs(level), 600000 - level);
    }
    g.Prefs().SetInt(PrefKeys::kCurLevel, 4);
    a.Click("btnLevelMap");
    g.Seconds(1);
    a.Screen("level map, every shipped level");
    a.Click("btnCloseLevelMap");
    g.Seconds(0.5);
    for (int level = 1; level <= levels; ++level) {
        // Setting the current level makes the menu's start button open it, so no level has to be
        // won to reach the next.
        g.Prefs().SetInt(PrefKeys::kCurLevel, level);
        a.Click("btnStartLevel");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == level; }, 5));
        g.Seconds(1);
        a.Screen("level " + std::to_string(level) + ", before the start");
        // The race is left through the pause dialog before it starts; the next round needs the
        // menu back, as it clicks btnStartLevel there.
        a.Click("btnOpenPanelMenu");
        g.Seconds(0.5);
        a.Click("btnOtvetYes");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 0; }, 5));
        g.Seconds(0.5);
    }
}

TEST_P(EveryLanguage, EveryScreenReadsClearly) {
    const std::string language = GetParam();
    {
        // Each block closes its game before the next one opens, and each game has its own name,
        // made from the pass and the language.
        UiGame g("ui-audit-" + language, 4, kPlayThroughLevels, language);
        // Without this check, a game that came up in another language could pass the audit
        // unnoticed.
        ASSERT_EQ(Translation::Current(), language);
        AuditedScreens a(g);
        a.PlayThrough();
        // EXPECT lets the remaining passes run after a fault, so one run reports the faults of
        // every pass.
        EXPECT_TRUE(a.faults.empty()) << a.Report();
    }
    {
        UiGame g("ui-audit-tutorial-" + language, 4, {}, language);
        AuditedScreens a(g);
        a.FirstLevel();
        EXPECT_TRUE(a.faults.empty()) << a.Report();
    }
    {
        UiGame g("ui-audit-levels-" + language, 4, {}, language);
        AuditedScreens a(g);
        EveryLevelsStart(g, a);
        EXPECT_TRUE(a.faults.empty()) << a.Report();
    }
    {
        UiGame g("ui-audit-progress-" + language, 4, kPlayThroughLevels, language);
        AuditedScreens a(g);
        TheProgressScreens(g, a);
        EXPECT_TRUE(a.faults.empty()) << a.Report();
    }
    {
        UiGame g("ui-audit-rare-" + language, 4, kPlayThroughLevels, language);
        AuditedScreens a(g);
        TheRarerScreens(g, a);
        EXPECT_TRUE(a.faults.empty()) << a.Report();
    }
}

// The last argument names each case after its language. Googletest takes only letters, digits and
// underscores there, which pt_BR fits and a hyphen would not.
INSTANTIATE_TEST_SUITE_P(ContentUiAudit, EveryLanguage, ::testing::Values("en", "ru", "es", "pt_BR", "de", "fr"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
