/*
 * Builds the same canvas in a menu scene and a level scene, and checks which panels are active
 * once a scene has run, what the pause dialog's two answers do, and that the tap counter starts
 * again with a new load. The scene builders run inside the world's load and hand their objects to
 * the tests through file-level pointers, so the fixture publishes its layout before a scene is
 * loaded. After a second load the pointers refer to the new scene's objects, and a test may read
 * them only once that load has taken place.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "play/race/PauseLevel.h"
#include "play/race/Training.h"
#include "play/race/UIChanger.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

// The layout shared by the menu and the levels, built in the form the other scene wants, so
// every object has to be switched.
struct SharedLayout {
    GameObject* menu = nullptr;
    GameObject* money = nullptr;
    GameObject* level = nullptr;
};

// BuildLayout writes through this pointer, so it has to be set before the first load; it is
// cleared afterwards because the layout it points at dies with the fixture.
SharedLayout* g_layout = nullptr;
Button* g_yes = nullptr;
Button* g_no = nullptr;
GameObject* g_dialog = nullptr;
training* g_training = nullptr;

void BuildLayout(World& w, bool menuScene) {
    GameObject* canvas = w.CreateObject("Canvas");
    g_layout->menu = w.CreateObject("UIMenu", &canvas->transform());
    g_layout->money = w.CreateObject("panelMoney", &canvas->transform());
    g_layout->level = w.CreateObject("UILevel", &canvas->transform());
    // Starting in the opposite form means that a switch that never ran fails all three panel
    // checks instead of passing by chance.
    g_layout->menu->SetActive(!menuScene);
    g_layout->money->SetActive(!menuScene);
    g_layout->level->SetActive(menuScene);
    auto* changer = canvas->AddComponent<UIChanger>();
    changer->UIMenu = g_layout->menu;
    changer->panelMoney = g_layout->money;
    changer->UILevel = g_layout->level;
    if (menuScene) return;

    g_dialog = w.CreateObject("pausePanel", &g_layout->level->transform());
    // The listeners hold a copy of this reference and test it before calling, so a click with an
    // empty reference does nothing.
    Ref<PauseLevel> pause = g_dialog->AddComponent<PauseLevel>();
    g_yes = w.CreateObject("btnOtvetYes", &g_dialog->transform())->AddComponent<Button>();
    g_yes->AddListener([pause] { if (pause) pause->OtvetYes(); });
    g_no = w.CreateObject("btnOtvetNo", &g_dialog->transform())->AddComponent<Button>();
    g_no->AddListener([pause] { if (pause) pause->OtvetNo(); });
    g_training = w.CreateObject("train", &g_layout->level->transform())->AddComponent<training>();
}

struct LevelPanelsTest : ::testing::Test {
    World world;
    SharedLayout layout;

    void SetUp() override {
        g_layout = &layout;
        world.SetSceneList({{"menu", nullptr, [](World& w, const SceneData*) { BuildLayout(w, true); }},
                            {"level", nullptr, [](World& w, const SceneData*) { BuildLayout(w, false); }}});
    }
    void TearDown() override { g_layout = nullptr; }

    void ExpectMenuForm() const {
        EXPECT_TRUE(layout.menu->activeSelf());
        EXPECT_TRUE(layout.money->activeSelf());
        EXPECT_FALSE(layout.level->activeSelf());
    }
    void ExpectLevelForm() const {
        EXPECT_FALSE(layout.menu->activeSelf());
        EXPECT_FALSE(layout.money->activeSelf());
        EXPECT_TRUE(layout.level->activeSelf());
    }
};

} // namespace

TEST_F(LevelPanelsTest, TheSharedLayoutTakesTheFormOfItsSceneOnceOnItsFirstFrame) {
    ASSERT_TRUE(world.LoadSceneNow(0));
    world.Frame(kFrame);
    ExpectMenuForm();
    // Later changes belong to the menus.
    layout.level->SetActive(true);
    world.Frame(kFrame);
    EXPECT_TRUE(layout.level->activeSelf());

    SceneManager::LoadScene(1);
    world.Frame(kFrame);  // the switch
    world.Frame(kFrame);  // the level's first frame
    ExpectLevelForm();

    // The return trip builds the panels in the wrong form again, which shows that the switch
    // happens once per load, not once per run.
    SceneManager::LoadScene(0);
    world.Frame(kFrame);
    world.Frame(kFrame);
    ExpectMenuForm();
}

TEST_F(LevelPanelsTest, PauseAnswersReturnToTheMenuWithTheLevelUnchangedOrCloseTheDialog) {
    PlayerPrefs::SetInt(PrefKeys::kCurLevel, 4);
    PlayerPrefs::SetInt(PrefKeys::kCoins, 120);
    ASSERT_TRUE(world.LoadSceneNow(1));
    world.Frame(kFrame);

    ASSERT_TRUE(g_no->Click());
    EXPECT_FALSE(g_dialog->activeSelf());
    EXPECT_TRUE(layout.level->activeSelf());
    // A requested scene switch would take place in this frame, so an index still at 1 shows that
    // No asked for none.
    world.Frame(kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);

    g_dialog->SetActive(true);
    // Comparing the whole store as JSON catches a write to any key, not just to the level number
    // checked below.
    const auto before = world.Preferences().ToJson();
    ASSERT_TRUE(g_yes->Click());
    world.Frame(kFrame);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    EXPECT_EQ(world.Preferences().ToJson(), before);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kCurLevel), 4);
}

TEST_F(LevelPanelsTest, TrainingCountsTapsFromZeroInEveryLoadOfItsScene) {
    ASSERT_TRUE(world.LoadSceneNow(1));
    for (int i = 0; i < 3; ++i) g_training->AddJump();
    EXPECT_EQ(g_training->countTap, 3);
    // At the top of the range one more tap leaves 2147483647 in place; the count must not wrap to
    // a negative number.
    g_training->countTap = INT32_MAX;
    g_training->AddJump();
    EXPECT_EQ(g_training->countTap, INT32_MAX);

    ASSERT_TRUE(world.LoadSceneNow(1));
    EXPECT_EQ(g_training->countTap, 0);
}
