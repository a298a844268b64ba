/*
 * Checks a roster component that outlives scene loads: the single copy that stays, the opponents
 * it draws, the ownership and active id it takes from the preference store, and its fallback for
 * an id without a template. A test sets the stored values and the template count first and then
 * loads the menu scene, because the roster reads them while it is built and in its first frame.
 * Both scenes create a roster of their own at each load, which is how the tests see that later
 * copies go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "play/menus/MenuManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "play/race/PlayersLevel.h"

using namespace mk;

namespace {

// Written out by hand instead of being taken from PlayersLevel, so that a changed order or
// spelling there fails the test; the two tables are compared position by position and have to
// change together.
const std::vector<std::string> kNameTable = {"Albert", "Alex",  "vasia19", "Maria2",   "ProstoMaria",
                                             "Gena",   "Babe",  "malish",  "Emily",    "Jessica",
                                             "Isla",   "Isabella", "Poppy", "Sophie"};

bool InNameTable(const std::string& name) {
    return std::find(kNameTable.begin(), kNameTable.end(), name) != kNameTable.end();
}

// Scene 0 is a menu with a roster; scene 1 is a level that carries a roster copy of its own.
struct PlayersLevelTest : ::testing::Test {
    World world{7};
    std::vector<std::unique_ptr<ObjectTemplate>> templates;
    // Read when a scene is built, not in SetUp, so a test can change it before its first load. It
    // may be at most 5, the number of templates SetUp makes.
    int templateCount = 3;

    void SetUp() override {
        AddKeptServices(world);
        for (int i = 0; i < 5; ++i)
            templates.push_back(std::make_unique<ObjectTemplate>(
                "maneken" + std::to_string(i), [i](World& w) { return w.CreateObject("maneken" + std::to_string(i)); }));
        // The outer lambda fixes which kind of scene is meant and the inner one is the builder run
        // at each load. Capturing this lets the builder see the current templateCount.
        auto withRoster = [this](bool menu) {
            return [this, menu](World& w, const SceneData*) {
                if (menu) w.CreateObject("menuManager")->AddComponent<MenuManager>();
                auto* roster = w.CreateObject("playersLevel")->AddComponent<PlayersLevel>();
                for (int i = 0; i < templateCount; ++i) roster->manekens.push_back(templates[i].get());
            };
        };
        world.SetSceneList({{"menu", nullptr, withRoster(true)}, {"level", nullptr, withRoster(false)}});
    }

    PlayersLevel* LoadMenu() {
        // A fatal assertion needs a function returning void, so this only records a failure;
        // callers assert that the returned roster is not null.
        EXPECT_TRUE(world.LoadSceneNow(0));
        world.Frame(mk::Time::kFrameSeconds);  // the roster's first frame
        return PlayersLevel::instance.get();
    }
};

TEST_F(PlayersLevelTest, FirstCopySurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    PlayerPrefs::SetString("NamePlayer", "Zed");
    PlayerPrefs::SetInt("ActiveManeken", 2);
    PlayersLevel* first = LoadMenu();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().IsKept());
    EXPECT_EQ(first->player.id, 2);
    EXPECT_EQ(first->player.name, "Zed");
    // These are copies, so comparing them after the loads would reveal a fresh draw in the
    // surviving roster.
    const PlayersLevel::dataBot o1 = first->opponent1, o2 = first->opponent2;

    // A rename reaches the store; the roster takes it at the next level start, and these bare
    // scenes start none.
    FindObjectOfType<MenuManager>()->SetNamePlayer("Renamed");
    // Going level, menu, level makes copies from both kinds of scene compete with the first one.
    for (int scene : {1, 0, 1}) {
        ASSERT_TRUE(world.LoadSceneNow(scene));
        world.Frame(mk::Time::kFrameSeconds);
        const auto rosters = world.FindObjectsOfType<PlayersLevel>();
        ASSERT_EQ(rosters.size(), 1u) << "scene " << scene;
        EXPECT_EQ(rosters[0], first);
        EXPECT_EQ(PlayersLevel::instance.get(), first);
    }
    EXPECT_EQ(first->player.name, "Zed");
    EXPECT_EQ(first->opponent1.id, o1.id);
    EXPECT_EQ(first->opponent1.name, o1.name);
    EXPECT_EQ(first->opponent2.id, o2.id);
    EXPECT_EQ(first->opponent2.name, o2.name);
}

TEST_F(PlayersLevelTest, NameTableKeepsItsOrder) {
    ASSERT_EQ(PlayersLevel::kNames.size(), kNameTable.size());
    for (std::size_t i = 0; i < kNameTable.size(); ++i) EXPECT_EQ(PlayersLevel::kNames[i], kNameTable[i]) << i;
}

TEST_F(PlayersLevelTest, DrawsAllowRepetitionAndCoverEveryTemplateAndName) {
    // With two templates, equal and different pairs both turn up quickly. The 400 rounds give 800
    // names, so if the 14 names are equally likely a given one is missed with a chance of
    // (13/14)^800, which is practically zero.
    templateCount = 2;
    PlayersLevel* roster = LoadMenu();
    ASSERT_NE(roster, nullptr);
    bool sameTemplate = false, differentTemplate = false, sameName = false;
    std::vector<int> idSeen(2, 0);
    std::vector<std::string> namesSeen;
    for (int i = 0; i < 400; ++i) {
        roster->GetPlayersForLevel();
        for (const auto* o : {&roster->opponent1, &roster->opponent2}) {
            // These range checks are fatal because the id is used as an index into idSeen just
            // below.
            ASSERT_GE(o->id, 0);
            ASSERT_LT(o->id, 2);
            ++idSeen[o->id];
            ASSERT_TRUE(InNameTable(o->name)) << o->name;
            namesSeen.push_back(o->name);
        }
        sameTemplate |= roster->opponent1.id == roster->opponent2.id;
        differentTemplate |= roster->opponent1.id != roster->opponent2.id;
        sameName |= roster->opponent1.name == roster->opponent2.name;
    }
    EXPECT_TRUE(sameTemplate);
    EXPECT_TRUE(differentTemplate);
    EXPECT_TRUE(sameName);
    EXPECT_GT(idSeen[0], 0);
    EXPECT_GT(idSeen[1], 0);
    for (const std::string& name : kNameTable)
        EXPECT_NE(std::find(namesSeen.begin(), namesSeen.end(), name), namesSeen.end()) << name;
}

TEST_F(PlayersLevelTest, ASingleTemplateServesEveryRunner) {
    // The only valid id is 0, so a draw that tried to keep the opponents different from the player
    // or from each other would have nothing to choose.
    templateCount = 1;
    PlayersLevel* roster = LoadMenu();
    ASSERT_NE(roster, nullptr);
    for (int i = 0; i < 20; ++i) {
        roster->GetPlayersForLevel();
        EXPECT_EQ(roster->opponent1.id, 0);
        EXPECT_EQ(roster->opponent2.id, 0);
    }
    EXPECT_EQ(roster->player.id, 0);
}

TEST_F(PlayersLevelTest, OwnershipFollowsTheStore) {
    PlayersLevel* roster = LoadMenu();
    ASSERT_NE(roster, nullptr);
    EXPECT_TRUE(roster->GetBuyManeken(0));
    // Id 3 has no template here, since the roster holds ids 0 to 2; ownership is answered from the
    // store alone, and a stored 2 does not count as bought while 1 does.
    EXPECT_FALSE(roster->GetBuyManeken(3));
    PlayerPrefs::SetInt("Maneken3", 2);
    EXPECT_FALSE(roster->GetBuyManeken(3));
    PlayerPrefs::SetInt("Maneken3", 1);
    EXPECT_TRUE(roster->GetBuyManeken(3));
}

TEST_F(PlayersLevelTest, UpdantePlayerReReadsThePlayerIdInEveryScene) {
    PlayersLevel* roster = LoadMenu();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->GetActiveManeken(), 0);
    EXPECT_EQ(roster->GetPlayerIdPrefab(), 0);

    PlayerPrefs::SetInt("ActiveManeken", 1);
    EXPECT_EQ(roster->player.id, 0) << "read on the event, not on every use";
    // The listener runs inside this call, so the new id is visible without another frame.
    EventAggregator::TriggerEvent("UpdantePlayer");
    EXPECT_EQ(roster->player.id, 1);

    ASSERT_TRUE(world.LoadSceneNow(1));
    world.Frame(mk::Time::kFrameSeconds);
    PlayerPrefs::SetInt("ActiveManeken", 2);
    EventAggregator::TriggerEvent("UpdantePlayer");
    EXPECT_EQ(roster->player.id, 2);
    EXPECT_EQ(roster->GetActiveManeken(), 2);
    // The level's own roster copy has removed itself by now and must not leave a second listener
    // behind.
    EXPECT_EQ(EventAggregator::instance()->ListenerCount("UpdantePlayer"), 1);
}

TEST_F(PlayersLevelTest, StoredIdWithoutATemplateUsesTemplateZeroAndLogsOnce) {
    PlayerPrefs::SetInt("ActiveManeken", 9);
    PlayersLevel* roster = LoadMenu();
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->player.id, 9);

    LogCapture capture;
    EXPECT_EQ(roster->GetManekenTemplate(roster->player.id), templates[0].get());
    // Both 9 and -1 fall back to template 0, yet one error is counted in total, so the second
    // fallback is silent. Id 2 is the last valid index.
    EXPECT_EQ(roster->GetManekenTemplate(-1), templates[0].get());
    EXPECT_EQ(roster->GetManekenTemplate(2), templates[2].get());
    int errors = 0;
    for (const auto& line : capture.Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveManeken"), 9) << "the stored value is left alone";

    // With an empty list there is no template 0 to fall back to, and the result is null.
    roster->manekens.clear();
    EXPECT_EQ(roster->GetManekenTemplate(0), nullptr);
}

} // namespace
