// Whole races through the interface, on small levels whose outcome the player decides: on
// "Hurdle" the bots cannot jump, so a player who taps wins; on "Bots Jump" the bots jump the
// hurdle, so a player who never taps loses.
#include <string>

#include "support/ContentUiFixture.h"
#include "core/PrefKeys.h"
#include "play/menus/MenuManager.h"
#include "play/menus/WinMenu.h"
#include "platform/Input.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Widgets.h"
#include "platform/window/WindowInput.h"
#include "play/race/LevelManager.h"
#include "play/race/RunnerColors.h"
#include "play/runner/Movement.h"

using namespace mk;
using namespace mk::test;

namespace {

// The folder is a string literal supplied by the build, joined to the rest at compile time.
const std::string kLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

// Runs the race, tapping every `tapEvery` frames (0: never), until an end panel is up.
bool RaceToTheEnd(UiGame& g, int tapEvery) {
    // The limit of 3600 frames turns a race that never ends into a false result instead of a hang.
    for (int f = 0; f < 60 * 60; ++f) {
        // The test for a positive interval comes first, since a remainder by 0 is undefined. With
        // 20, taps fall on frames 0, 20, 40 and so on, each queued before the frame that is to
        // read it.
        if (tapEvery > 0 && f % tapEvery == 0) Input::QueueButtonDown("Jump");
        g.Frames(1);
        // Either panel ends the wait, so true says only that the race was decided; the caller
        // checks who won.
        if (g.Shown("winMenu") || g.Shown("looseMenu")) return true;
    }
    return false;
}

// Unlike a search through the children, this needs the text on the named object itself. The marker
// carries the name, so a failed comparison tells which label was missing.
std::string LabelOf(UiGame& g, const std::string& name) {
    GameObject* o = g.Find(name);
    mk::Text* t = o ? o->GetComponent<mk::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

// A missing text gives a default colour and no failure of its own; it shows up only as a colour
// that doesn't match.
Color TextColor(UiGame& g, const std::string& name) {
    GameObject* o = g.Find(name);
    mk::Text* t = o ? o->GetComponent<mk::Text>() : nullptr;
    return t ? t->color : Color{};
}

// False for a missing button as well as a greyed one, which lets Until poll it before the button
// is there.
bool Interactable(UiGame& g, const std::string& name) {
    GameObject* o = g.Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->interactable;
}

} // namespace

// The money runs from 50 through the win's 50 to 100, and the video then adds twice the reward,
// 100 more, so that the race has paid 150 in total.
TEST(ContentUiFlow, AWonRaceShowsTheStandingsAndPaysThreeTimesForAVideo) {
    UiGame g("ui-flow-win", 7, kLevels);
    g.Frames(2);
    const std::string player = g.Prefs().GetString(PrefKeys::kNamePlayer);
    StartRace(g);
    ASSERT_TRUE(RaceToTheEnd(g, 20));
    ASSERT_TRUE(g.Shown("winMenu"));
    EXPECT_FALSE(g.Shown("looseMenu"));
    EXPECT_TRUE(g.Shown("leadersMenu"));
    EXPECT_FALSE(g.Shown("btnJump"));
    EXPECT_FALSE(g.Shown("raceStandings")) << "the results card replaces the race readouts";

    // The final order, names in the runners' colours, the player's row marked.
    EXPECT_EQ(LabelOf(g, "finishPlayer1"), player);
    EXPECT_EQ(TextColor(g, "finishPlayer1"), RunnerColors::kPlayer);
    EXPECT_EQ(TextColor(g, "finishPlayer2"), RunnerColors::kOpponent1);
    EXPECT_EQ(TextColor(g, "finishPlayer3"), RunnerColors::kOpponent2);
    // Despite its name the list holds all three runners, the player among them. Index 1 is the
    // opponent expected in the second row.
    auto bots = g.W().FindObjectsOfType<Movement>();
    ASSERT_EQ(bots.size(), 3u);
    EXPECT_EQ(LabelOf(g, "finishPlayer2"), bots[1]->namePlayer);

    EXPECT_EQ(LabelOf(g, "textStage"), "STAGE 1");
    EXPECT_EQ(LabelOf(g, "curLevelWniText"), "Hurdle");
    EXPECT_EQ(LabelOf(g, "rewardText"), "Reward +50");
    EXPECT_TRUE(g.Shown("PanelMoney")) << "the payout shows on the coin panel";
    EXPECT_EQ(LabelOf(g, "text_coins"), "100");
    EXPECT_FALSE(g.Shown("btnRevardX3")) << "no x3 without a video";
    EXPECT_FALSE(g.Shown("btnNewSkin")) << "the offer waits for three videos watched";

    // The panel can be up before the video is ready, so the button is awaited rather than pressed
    // at once.
    ASSERT_TRUE(g.Until([&] { return Interactable(g, "btnRewardX3"); }, 3));
    EXPECT_EQ(g.Click("btnRewardX3"), "");
    ASSERT_TRUE(g.Ads().WatchVideo());
    g.Frames(2);
    EXPECT_EQ(LabelOf(g, "text_coins"), "200");
    EXPECT_FALSE(g.Shown("btnRewardX3"));
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCurLevel), 2);

    // Next level: through the loading panel again.
    EXPECT_EQ(g.Click("btnStartLevel"), "");
    EXPECT_TRUE(g.Shown("PanelLoadder"));
    EXPECT_FALSE(g.Shown("PanelMoney"));
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 2; }, 5));
}

TEST(ContentUiFlow, TheNewSkinOfferGrantsTheRewardSkin) {
    UiGame g("ui-flow-skin", 7, kLevels);
    // Stored before the test's first frame, so the offer's condition of three videos is already
    // met when the race is won.
    g.Prefs().SetInt(PrefKeys::kAdsCount, 3);
    g.Frames(2);
    StartRace(g);
    ASSERT_TRUE(RaceToTheEnd(g, 20));
    ASSERT_TRUE(g.Until([&] { return g.Shown("btnNewSkin"); }, 3));
    EXPECT_EQ(g.Click("btnNewSkin"), "");
    EXPECT_EQ(g.trace.Count("analytics", "NewSkin"), 1);
    ASSERT_TRUE(g.Ads().WatchVideo());
    g.Frames(2);
    // The video both gives the skin and puts it on: 10 becomes the active one and is marked as
    // owned.
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kActiveManeken), 10);
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::ManekenOwned(10)), 1);
    EXPECT_FALSE(g.Shown("btnNewSkin")) << "a skin won is not offered again";
    EXPECT_EQ(LabelOf(g, "text_coins"), "100") << "the skin video pays no coins";
    // Confirmed on screen, and put away with OK.
    ASSERT_TRUE(g.Shown("panelNewSkin"));
    EXPECT_EQ(LabelOf(g, "message"), "Champion is yours!");
    OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
    // The audit must find no fault with the dialog up. The second call runs only on failure, to
    // print what was found.
    EXPECT_TRUE(offscreen.Audit(g.W()).empty()) << ::testing::PrintToString(offscreen.Audit(g.W()));
    EXPECT_EQ(g.Click("btnCloseNewSkin"), "");
    EXPECT_FALSE(g.Shown("panelNewSkin"));
    EXPECT_TRUE(g.Shown("winMenu"));
    // The back key puts it away too, and no further: the win panel stays.
    g.W().FindObjectOfType<MenuManager>()->panelNewSkin->SetActive(true);
    WindowInput(g.W()).KeyDown(WindowKey::Escape, false, false);
    g.Frames(2);
    EXPECT_FALSE(g.Shown("panelNewSkin"));
    EXPECT_TRUE(g.Shown("winMenu"));
    // Still in the level. Without this dialog on top, Escape over the win panel would have gone to
    // the menu, scene 0.
    EXPECT_EQ(g.Scene(), 1);
}

TEST(ContentUiFlow, ALostRaceOffersARetryAndASkipByVideo) {
    UiGame g("ui-flow-lose", 7, kLevels);
    // Level 2 is the one whose bots jump the hurdle, so a player who never taps is sure to lose
    // it.
    g.Prefs().SetInt(PrefKeys::kCurLevel, 2);
    g.Frames(2);
    StartRace(g);
    ASSERT_TRUE(RaceToTheEnd(g, 0));
    ASSERT_TRUE(g.Shown("looseMenu"));
    EXPECT_FALSE(g.Shown("winMenu"));
    EXPECT_EQ(LabelOf(g, "curLevelLooseText"), "STAGE 2");
    EXPECT_EQ(LabelOf(g, "finishPlayer3"), g.Prefs().GetString(PrefKeys::kNamePlayer)) << "the player is out, last";
    EXPECT_TRUE(g.Shown("btnAgain"));
    EXPECT_FALSE(g.Shown("btnNextLevel"));

    // Again replays the same level.
    EXPECT_EQ(g.Click("btnAgain"), "");
    // Counts loads in the trace, because the current scene index is 2 both before and after a
    // replay and couldn't show that the level was loaded again. The defaults keep lines without a
    // kind or an index from matching.
    auto loadsOfLevel2 = [&] {
        int n = 0;
        for (const auto& line : g.trace.lines) n += line.value("kind", "") == "scene" && line.value("index", -1) == 2;
        return n;
    };
    // Pressing the button does not load at once: the count is still 1 here and reaches 2 some
    // frames later.
    ASSERT_EQ(loadsOfLevel2(), 1);
    ASSERT_TRUE(g.Until([&] { return loadsOfLevel2() == 2; }, 5));
    g.Seconds(0.5);
    // The replay lands in the level itself, so the race is begun by that scene's own start button.
    ASSERT_EQ(g.Click("btnStartGame"), "");
    ASSERT_TRUE(RaceToTheEnd(g, 0));
    ASSERT_TRUE(g.Shown("looseMenu"));

    ASSERT_TRUE(g.Until([&] { return Interactable(g, "btnNextLevelAds"); }, 3));
    EXPECT_EQ(g.Click("btnNextLevelAds"), "");
    ASSERT_TRUE(g.Ads().WatchVideo());
    g.Frames(2);
    // The skip raises the stored level at once, while the scene stays until the next-level button
    // is pressed.
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCurLevel), 3);
    EXPECT_FALSE(g.Shown("btnAgain"));
    EXPECT_FALSE(g.Shown("btnNextLevelAds"));
    EXPECT_TRUE(g.Shown("btnNextLevel"));
    EXPECT_EQ(LabelOf(g, "text_coins"), "50") << "a skip pays nothing";
    EXPECT_EQ(g.Click("btnNextLevel"), "");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 3; }, 5));
}

TEST(ContentUiFlow, WithoutAVideoTheVideoButtonsAreGreyedOut) {
    UiGame g("ui-flow-noads", 7, kLevels);
    // The network is made to offer nothing before the test runs a frame, so no video gets the
    // chance to become ready.
    g.Ads().Network().SetMode(AdNetworkMode::NoFill);
    g.Prefs().SetInt(PrefKeys::kCurLevel, 2);
    g.Frames(2);
    StartRace(g);
    ASSERT_TRUE(RaceToTheEnd(g, 0));
    g.Seconds(1);
    EXPECT_FALSE(Interactable(g, "btnNextLevelAds"));
    // Click returns an empty string on success and otherwise the reason the press was refused.
    EXPECT_EQ(g.Click("btnNextLevelAds"), "not interactable");
    EXPECT_FALSE(g.Shown("btnSkipLevel"));
    EXPECT_EQ(g.Click("btnGoStartMenu"), "");
    g.Frames(1);
    EXPECT_EQ(g.Scene(), 0);
    EXPECT_FALSE(g.Shown("btnAds2"));
}

// A name changed in the menu is the name of the next race, without a restart.
TEST(ContentUiFlow, ARenamedPlayerRacesUnderTheNewName) {
    UiGame g("ui-flow-rename", 7, kLevels);
    g.Frames(2);
    GameObject* field = g.Find("text_Name");
    ASSERT_NE(field, nullptr);
    // Changing the text is enough to rename the player: the test neither confirms the entry nor
    // writes the preference.
    field->GetComponent<InputField>()->SetText("Renamed Runner");
    g.Frames(1);
    StartRace(g);
    std::string playerName;
    // The player is picked by the bot flag, not by place in the list. If no such runner existed,
    // the name would stay empty and the comparison would fail.
    for (Movement* m : g.W().FindObjectsOfType<Movement>())
        if (!m->isBot) playerName = m->namePlayer;
    EXPECT_EQ(playerName, "Renamed Runner");
}
