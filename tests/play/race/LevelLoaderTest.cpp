/*
 * Tests the loading panel that runs between the menu and a level: one call to LoadLevel starts a
 * timed sequence which fills three slots with runners, advances a bar and finally switches the
 * scene. LoaderGame supplies a two-scene list, builds the menu with the panel wired to the loader,
 * and records when the level is built. Tests then step the world and compare against moments in
 * game time: models at 0, 0.5 and 1.0 seconds, the scene request at 1.3. The roster is shared
 * between test and loader, so planted names show when opponents are drawn and when entries are
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/RaceFixture.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/race/LevelLoader.h"
#include "play/race/RunnerColors.h"
#include "play/track/PhysicsLayers.h"

using namespace mk;
using namespace mk::test;

namespace {

// The menu scene's loading panel and the level it loads, with the moments the level scene was
// built at.
struct LoaderGame : Game {
    LevelLoader* loader = nullptr;
    // A Ref, unlike the plain pointers beside it, turns empty when its object is destroyed, so a
    // test can ask whether the panel went with the menu scene.
    Ref<GameObject> panel;
    Transform* slots[3] = {};
    Text* names[3] = {};
    Slider* slider = nullptr;
    std::vector<double> levelBuiltAt;

    explicit LoaderGame(float menuTimeScale = 1) {
        // The builder runs again on every load of the menu and points loader, slots, names and
        // slider at the new objects. Pointers a test copied out earlier do not follow.
        world.SetSceneList({{"menu", nullptr, [this](World& w, const SceneData*) { BuildMenu(w); }},
                            {"level", nullptr, [this](World& w, const SceneData*) {
                                 levelBuiltAt.push_back(w.Clock().time);
                                 w.CreateObject("track");
                             }}});
        EXPECT_TRUE(world.LoadSceneNow(0));
        world.Frame(kFrame);
        // Set after the menu's first frame, so that frame runs at normal scale and the chosen
        // scale holds for the frames being measured.
        world.Clock().timeScale = menuTimeScale;
        SetRoster({0, "Hero"}, {1, "Bot1"}, {1, "Bot2"});
    }

    void BuildMenu(World& w) {
        GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* p = w.CreateObject("PanelLoadder", &canvas->transform());
        p->SetActive(false);
        panel = p;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            GameObject* slot = w.CreateObject("slot" + n, &p->transform());
            slot->transform().SetLocalPosition(Vector3{-5.f + 5.f * static_cast<float>(i), 0, 0});
            slots[i] = &slot->transform();
            names[i] = w.CreateObject("name" + n, &p->transform())->AddComponent<Text>();
        }
        slider = w.CreateObject("slider", &p->transform())->AddComponent<Slider>();
        loader = w.CreateObject("LevelLoader")->AddComponent<LevelLoader>();
        loader->PanelLoadder = p;
        loader->slot1 = slots[0];
        loader->slot2 = slots[1];
        loader->slot3 = slots[2];
        loader->name1 = names[0];
        loader->name2 = names[1];
        loader->name3 = names[2];
        loader->slider = slider;
    }

    // Gives null for an empty slot and also for one with more than one child, so a model added
    // twice fails a test instead of being overlooked.
    Movement* Model(int slot) const {
        Transform* s = slots[slot];
        return s->ChildCount() == 1 ? s->GetChild(0)->gameObject().GetComponent<Movement>() : nullptr;
    }
    int Models(int slot) const { return slots[slot]->ChildCount(); }
};

// Tells a name drawn from the game's list from one planted by a test, such as "stale" or "kept".
bool IsDrawnName(const std::string& name) {
    return std::find(PlayersLevel::kNames.begin(), PlayersLevel::kNames.end(), name) != PlayersLevel::kNames.end();
}

} // namespace

// Game time of every step of one start: at the menu's 1.2, and at frame times that do not
// divide the waits, where waiting tick after tick would fall behind.
TEST(LevelLoader, TimelineOfOneStartInGameTime) {
    struct Case {
        double frameSeconds;
        float scale;
    };
    for (const Case c : {Case{kFrame, 1.f}, Case{kFrame, 1.2f}, Case{1.0 / 45, 1.f}, Case{1.0 / 144, 1.3f}}) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames at " << c.scale);
        LoaderGame g(c.scale);
        // Game time that passes per frame, and so the largest delay a step may have. At 1/60 s and
        // scale 1.2 it is 0.02 s.
        const double frame = c.frameSeconds * c.scale;
        const double t0 = g.world.Clock().time;
        // Planted so that the check right after LoadLevel proves the opponents were drawn anew
        // within the call.
        g.roster->opponent1.name = "stale";
        g.loader->LoadLevel(1);

        // At 0: panel, new opponents, the player's model and the bar at 0, then the level-start event.
        ASSERT_TRUE(g.panel->activeSelf());
        EXPECT_TRUE(IsDrawnName(g.roster->opponent1.name));
        EXPECT_EQ(g.Models(0), 1);
        EXPECT_EQ(g.Models(1), 0);
        EXPECT_EQ(g.slider->value, 0.f);
        ASSERT_EQ(g.analytics.events.size(), 1u);
        EXPECT_EQ(g.analytics.events[0]["name"], "level_start");
        EXPECT_EQ(g.analytics.events[0]["params"]["level"], 1);

        // -1 stands for "not seen yet"; a step that never happens keeps it and fails the lower
        // bound below.
        double secondAt = -1, thirdAt = -1, loadedAt = -1;
        std::vector<std::pair<double, float>> bar{{0.0, g.slider->value}};
        // The limit of 3 seconds of game time ends the loop if the level never loads.
        while (loadedAt < 0 && g.world.Clock().time - t0 < 3) {
            g.world.Frame(c.frameSeconds);
            const double t = g.world.Clock().time - t0;
            // Must come before the slots and the slider are read: once the level is active, the
            // menu objects those pointers lead to are gone.
            if (g.world.ActiveSceneIndex() == 1) {
                loadedAt = g.levelBuiltAt.at(0) - t0;
                break;
            }
            if (secondAt < 0 && g.Models(1) == 1) secondAt = t;
            if (thirdAt < 0 && g.Models(2) == 1) thirdAt = t;
            // Records a value only when it differs from the last one, so each entry holds the
            // first frame at which a step was seen.
            if (g.slider->value != bar.back().second) bar.emplace_back(t, g.slider->value);
            // The flag needs both the third model and 1.3 s. The tiny margin absorbs rounding in
            // the summed frame times.
            EXPECT_EQ(g.loader->mansLoad, thirdAt >= 0 && t >= 1.3 - 1e-9) << t;
        }
        // Each step at the first frame at or after its moment, never before.
        EXPECT_GE(secondAt, 0.5);
        EXPECT_LT(secondAt, 0.5 + frame + 1e-6);
        EXPECT_GE(thirdAt, 1.0);
        EXPECT_LT(thirdAt, 1.0 + frame + 1e-6);
        ASSERT_GE(loadedAt, 1.3);
        EXPECT_LT(loadedAt, 1.3 + 2 * frame + 1e-6);  // requested at 1.3, switched a frame later

        // Steps at 0, 0.1 and so on up to 1.2 s make 13 entries. One more at 1.3 s may be seen or
        // not, depending on how the frames fall before the switch.
        ASSERT_GE(bar.size(), 13u);
        ASSERT_LE(bar.size(), 14u);
        for (std::size_t k = 0; k < bar.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(bar[k].second, static_cast<float>(k) / 12, 1e-5);
            EXPECT_GE(bar[k].first, 0.1 * static_cast<double>(k) - 1e-9);
            // The allowed delay is one frame for every k and does not grow. At 45 frames a second,
            // waiting 0.1 s anew each time would take 5 frames, or 0.111 s, so the twelfth step
            // would come at 1.33 s instead of 1.2 and fail.
            EXPECT_LT(bar[k].first, 0.1 * static_cast<double>(k) + frame + 1e-6);
        }
        EXPECT_FALSE(g.panel);  // gone with the menu scene
        EXPECT_EQ(g.levelBuiltAt.size(), 1u);
    }
}

TEST(LevelLoader, ModelsStandInTheirSlotsWithNamesAndColoursAndTheUiLayerTwoLevelsDown) {
    LoaderGame g;
    g.loader->LoadLevel(1);
    // Each entry is read when its model appears.
    g.roster->opponent2 = {0, "Late"};
    // Lands between the third model at 1.0 s and the scene request at 1.3 s, while the panel still
    // exists.
    g.Seconds(1.1);

    const std::string expectedNames[3] = {"Hero", g.roster->opponent1.name, "Late"};
    const Color colours[3] = {RunnerColors::kPlayer, RunnerColors::kOpponent1, RunnerColors::kOpponent2};
    // The first opponent's id is drawn at random, so its template has to be looked up; the other
    // two entries are known to have id 0.
    const std::string templates[3] = {"maneken0", g.characters.at(static_cast<std::size_t>(g.roster->opponent1.id))->Name(),
                                      "maneken0"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(g.Models(i), 1);
        GameObject& model = g.slots[i]->GetChild(0)->gameObject();
        EXPECT_EQ(model.name, templates[i]);
        EXPECT_EQ(model.transform().GetLocalPosition(), (Vector3{0.5f, -1, 0}));
        EXPECT_EQ(model.transform().GetLocalScale(), (Vector3{2, 2, 2}));

        Movement* runner = g.Model(i);
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ(runner->namePlayer, expectedNames[i]);
        EXPECT_EQ(runner->colorArrow, colours[i]);
        EXPECT_TRUE(runner->isMenu);
        EXPECT_EQ(g.names[i]->text, expectedNames[i]);
        EXPECT_EQ(g.names[i]->color, colours[i]);

        EXPECT_EQ(model.GetLayer(), layers::kUiModels);
        Transform* armature = model.transform().Find("armature");
        Transform* spine = armature->Find("spine");
        EXPECT_EQ(armature->gameObject().GetLayer(), layers::kUiModels);
        EXPECT_EQ(model.transform().Find("hat")->gameObject().GetLayer(), layers::kUiModels);
        EXPECT_EQ(spine->gameObject().GetLayer(), layers::kUiModels);
        // Three levels below the model's root, where the change of layer no longer reaches.
        EXPECT_EQ(spine->Find("hand")->gameObject().GetLayer(), kDeepLayer);
    }
    EXPECT_EQ(RunnerColors::kPlayer, (Color{1, 0.92156863f, 0.015686275f, 1}));
}

TEST(LevelLoader, ARetryFromTheMenuDrawsNewOpponentsBeforeThePanelShowsThem) {
    LoaderGame g;
    g.loader->LoadLevel(1);
    g.Seconds(1.5);
    ASSERT_EQ(g.world.ActiveSceneIndex(), 1);

    // Builds the menu afresh, so g.loader below is a new loader and not the one that ran the first
    // start.
    ASSERT_TRUE(g.world.LoadSceneNow(0));
    g.Frames(1);
    // Neither planted name is in the drawn list, so showing one would mean that the panel used the
    // old roster.
    g.roster->opponent1 = {1, "stale1"};
    g.roster->opponent2 = {1, "stale2"};
    g.loader->LoadLevel(1);
    g.Seconds(1.1);
    EXPECT_TRUE(IsDrawnName(g.names[1]->text)) << g.names[1]->text;
    EXPECT_TRUE(IsDrawnName(g.names[2]->text)) << g.names[2]->text;
    EXPECT_EQ(g.names[1]->text, g.roster->opponent1.name);
    EXPECT_EQ(g.analytics.Count("level_start"), 2);
}

TEST(LevelLoader, ASecondStartWhileOneIsUnderWayIsIgnored) {
    LoaderGame g;
    g.loader->LoadLevel(1);
    // The second model has appeared and the third has not, so the first start is certainly still
    // running.
    g.Seconds(0.6);
    // Any new draw would overwrite this name, which makes it a marker for the second call having
    // done nothing.
    g.roster->opponent1.name = "kept";
    g.loader->LoadLevel(1);
    EXPECT_EQ(g.roster->opponent1.name, "kept");
    EXPECT_EQ(g.Models(0), 1);
    EXPECT_EQ(g.analytics.Count("level_start"), 1);
    // 0.6 + 1.0 s is past the switch at 1.3 s; the single level built shows that the ignored call
    // did not queue another load.
    g.Seconds(1.0);
    EXPECT_EQ(g.world.ActiveSceneIndex(), 1);
    EXPECT_EQ(g.levelBuiltAt.size(), 1u);
}

TEST(LevelLoader, ALevelThatCannotBeLoadedFreesTheLoaderForAnotherStart) {
    LoaderGame h;
    LogCapture log;
    // The scene list holds indexes 0 and 1, so this load must fail. The failure shows only once
    // the sequence reaches its request at 1.3 s, hence the 1.5 s of waiting.
    h.loader->LoadLevel(7);
    h.Seconds(1.5);
    EXPECT_EQ(h.world.ActiveSceneIndex(), 0);
    EXPECT_EQ(log.CountContaining("no scene with index 7"), 1);  // logged by the engine
    ASSERT_TRUE(h.panel) << "the menu came back fresh";
    EXPECT_FALSE(h.panel->activeSelf()) << "not stuck behind the loading panel";
    EXPECT_FALSE(h.loader->IsLoading());
    // A loader still marked as loading would ignore this call, as the test before this one shows,
    // so reaching the level proves that it was freed.
    h.loader->LoadLevel(1);
    EXPECT_TRUE(h.loader->IsLoading());
    h.Seconds(1.5);
    EXPECT_EQ(h.world.ActiveSceneIndex(), 1);
}
