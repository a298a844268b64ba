// Whole races through the interface, for what makes a race fair to the player: one outcome
// whatever crosses the line after it, a pause that holds the world, a back key that goes back,
// and a tap on the play field that jumps.
#include <string>
#include <vector>

#include "support/ContentUiFixture.h"
#include "core/PrefKeys.h"
#include "play/menus/MenuManager.h"
#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"
#include "platform/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowInput.h"

using namespace mk;
using namespace mk::test;

namespace {

const std::string kLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

LevelManager& Race(UiGame& g) { return *g.W().FindObjectOfType<LevelManager>(); }
MenuManager& Menu(UiGame& g) { return *g.W().FindObjectOfType<MenuManager>(); }
// The player's runner, then the bots, in the race manager's order.
Movement& Runner(UiGame& g, std::size_t i) { return *Race(g).movementsBot.at(i); }

// Crossings as the finish line reports them, one a frame.
void Cross(UiGame& g, std::size_t runner, int times) {
    for (int i = 0; i < times; ++i) {
        Runner(g, runner).SkipFinish();
        g.Frames(1);
    }
}

struct Snapshot {
    std::vector<Vector3> at;
    std::vector<int> laps;
    double time = 0;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(UiGame& g) {
    Snapshot s;
    for (const Ref<Movement>& m : Race(g).movementsBot) {
        s.at.push_back(m->transform().GetPosition());
        s.laps.push_back(m->laps);
    }
    s.time = g.W().Clock().time;
    return s;
}

} // namespace

// However far ahead the first finisher is, the race has one outcome: one announcement, one
// payout (or none), one panel, and nothing the others do afterwards changes it.
TEST(ContentRaceFairness, ALopsidedRaceHasOneOutcomeOnePayoutAndOnePanel) {
    struct Case {
        const char* what;
        std::size_t finisher;  // runs all three laps while the others run none
        bool won;
    };
    const Case cases[] = {{"a bot finishes with the others three laps behind", 1, false},
                          {"the player wins three laps ahead of both bots", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiGame g(std::string("fair-lopsided-") + (c.won ? "win" : "loss"), 7, kLevels);
        g.Frames(2);
        StartRace(g);
        ASSERT_TRUE(g.Until([&] { return g.Shown("btnSkipLevel"); }, 3)) << "a video is ready";

        Cross(g, c.finisher, 3);
        LevelManager& race = Race(g);
        EXPECT_EQ(race.outcome, c.won ? LevelManager::Outcome::Won : LevelManager::Outcome::Lost);
        EXPECT_EQ(race.winner.get(), &Runner(g, c.finisher));
        EXPECT_FALSE(g.Shown("btnSkipLevel")) << "no skipping the level after this one";

        // Everybody else comes home later, and runs on for a while.
        for (std::size_t other = 0; other < 3; ++other)
            if (other != c.finisher) Cross(g, other, 3);
        g.Seconds(20);

        EXPECT_EQ(g.trace.Count("bus", "WinLevel"), c.won ? 1 : 0);
        EXPECT_EQ(g.trace.Count("bus", "LooseLevel"), c.won ? 0 : 1);
        EXPECT_EQ(g.trace.Count("analytics", "WonLevel_1"), c.won ? 1 : 0);
        EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCurLevel, 1), c.won ? 2 : 1);
        EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCoins, 50), c.won ? 100 : 50);
        EXPECT_EQ(g.Shown("winMenu"), c.won);
        EXPECT_EQ(g.Shown("looseMenu"), !c.won);
        EXPECT_FALSE(g.Shown("btnSkipLevel"));
        for (std::size_t other = 0; other < 3; ++other) {
            if (other == c.finisher) continue;
            EXPECT_EQ(Runner(g, other).laps, 3) << "a crossing after the decision counts nothing";
            EXPECT_FALSE(Runner(g, other).win);
        }
        EXPECT_FALSE(Runner(g, 0).Racing()) << "the player's race is over either way";
    }
}

TEST(ContentRaceFairness, ThePauseDialogHoldsTheRaceAndRaceResumesWhereItStopped) {
    // Two games on one seed: one pauses for five seconds, the other never does.
    UiGame paused("fair-pause", 11, kLevels);
    paused.Frames(2);
    StartRace(paused);
    paused.Seconds(3);

    ASSERT_EQ(paused.Click("btnOpenPanelMenu"), "");
    ASSERT_TRUE(paused.Shown("panelPause"));
    const Snapshot before = Take(paused);
    paused.Seconds(5);
    EXPECT_TRUE(Take(paused) == before) << "no runner moved, no game time passed";
    // Settings opened from the dialog keep the hold.
    ASSERT_EQ(paused.Click("btnOpenSettings"), "");
    paused.Seconds(1);
    EXPECT_TRUE(Take(paused) == before);
    ASSERT_EQ(paused.Click("btnCloseSettings"), "");
    ASSERT_EQ(paused.Click("btnOtvetNo"), "");
    paused.Seconds(2);
    const Snapshot after = Take(paused);
    EXPECT_FALSE(after == before) << "the race goes on";

    UiGame straight("fair-no-pause", 11, kLevels);
    straight.Frames(2);
    StartRace(straight);
    straight.Seconds(3);
    straight.Seconds(2);
    const Snapshot twin = Take(straight);
    // Whatever the pause did, the paused race is where the one that never paused is.
    ASSERT_EQ(twin.at.size(), after.at.size());
    for (std::size_t i = 0; i < twin.at.size(); ++i) EXPECT_EQ(after.at[i], twin.at[i]) << i;
    EXPECT_EQ(after.time, twin.time);
}

TEST(ContentRaceFairness, TheBackKeyPausesResumesAndClosesWhatIsOpen) {
    UiGame g("fair-back", 7, kLevels);
    g.Frames(2);

    // In the menu it closes the panel that is open.
    for (const char* open : {"btnOpenShop", "btnOpenSettings"}) {
        SCOPED_TRACE(open);
        ASSERT_EQ(g.Click(open), "");
        g.Frames(1);
        Menu(g).OnBackKey();
        g.Frames(1);
        EXPECT_FALSE(g.Shown("shopPanel"));
        EXPECT_FALSE(g.Shown("settingsPanel"));
        EXPECT_TRUE(g.Shown("btnStartLevel"));
    }
    Menu(g).OnBackKey();  // nothing open: nothing happens
    EXPECT_EQ(g.Scene(), 0);

    StartRace(g);
    g.Seconds(1);
    Menu(g).OnBackKey();
    EXPECT_TRUE(g.Shown("panelPause"));
    EXPECT_TRUE(g.W().GameTimeHeld());
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    Menu(g).OnBackKey();
    EXPECT_FALSE(g.Shown("settingsPanel"));
    EXPECT_TRUE(g.Shown("panelPause")) << "back from the settings to the dialog, still held";
    EXPECT_TRUE(g.W().GameTimeHeld());
    Menu(g).OnBackKey();
    EXPECT_FALSE(g.Shown("panelPause"));
    EXPECT_FALSE(g.W().GameTimeHeld());

    // Over a decided race neither the back key nor coming back to the window pauses.
    Cross(g, 1, 3);
    for (double wait : {0.0, 2.0}) {
        g.Seconds(wait);
        Menu(g).OnBackKey();
        Menu(g).OpenPauseIfRacing();
        EXPECT_FALSE(g.Shown("panelPause")) << wait;
    }
    EXPECT_TRUE(g.Shown("looseMenu"));
}

// An end panel's home button is its back action: the back key over it goes to the menu, from
// the keys and from the menus alike, and never opens the pause.
TEST(ContentRaceFairness, OverAnEndPanelTheBackKeyGoesToTheMenu) {
    struct Case {
        const char* panel;
        std::size_t finisher;
        bool keys;  // Escape through the window's keys, else the menus' back key
    };
    const Case cases[] = {{"winMenu", 0, true}, {"winMenu", 0, false}, {"looseMenu", 1, true}, {"looseMenu", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + (c.keys ? " by Escape" : " by the menus' back key"));
        UiGame g(std::string("fair-back-end-") + c.panel, 7, kLevels);
        g.Frames(2);
        StartRace(g);
        g.Seconds(1);
        Cross(g, c.finisher, 3);
        ASSERT_TRUE(g.Until([&] { return g.Shown(c.panel); }, 5));
        if (c.keys) WindowInput(g.W()).KeyDown(WindowKey::Escape, false, false);
        else Menu(g).OnBackKey();
        g.Frames(2);
        EXPECT_FALSE(g.Shown("panelPause"));
        EXPECT_EQ(g.Scene(), 0);
    }
}

TEST(ContentRaceFairness, APressOnThePlayFieldJumpsAndAPressOnAWidgetDoesNot) {
    UiGame g("fair-tap", 7, kLevels);
    g.Frames(2);
    StartRace(g);
    Movement& player = Runner(g, 0);
    UiPointer& pointer = UiPointer::Of(g.W());
    const Vector2 field{RectTransform::kReferenceWidth * 0.5f, RectTransform::kReferenceHeight * 0.4f};
    ASSERT_EQ(pointer.HitTest(field).object, nullptr) << "nothing covers the play field";
    ASSERT_TRUE(g.Until([&] { return player.characterController2D->m_Grounded && !player.jumpAnim; }, 3));

    // A widget takes its own press.
    GameObject* pause = g.Find("btnOpenPanelMenu");
    ASSERT_NE(pause, nullptr);
    pointer.PointerDown(pause->GetComponent<RectTransform>()->WorldRect().Center());
    g.Frames(1);
    EXPECT_FALSE(player.jumpAnim);
    pointer.PointerCancel();

    pointer.PointerDown(field);
    g.Frames(1);
    pointer.PointerUp(field);
    EXPECT_TRUE(player.jumpAnim) << "the press jumped";
}
