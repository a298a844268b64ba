#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "support/RaceFixture.h"
#include "platform/AdsSystem.h"
#include "platform/NumberText.h"
#include "platform/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "play/race/CameraFollow.h"
#include "play/race/Finish.h"
#include "play/race/LevelManager.h"
#include "play/race/RunnerColors.h"
#include "services/AdMobScropt.h"

using namespace mk;
using namespace mk::test;

namespace {

constexpr Vector3 kStartPoint{4, 2, 0};
constexpr Vector3 kFinishPoint{20, 2, 0};

// Hears the race's announcements and notes what the scene looked like at that moment.
class RaceProbe : public Component {
public:
    struct Loss {
        std::string pos1, pos2;
        std::int32_t playerLaps;
        bool trainShown;
    };
    Ref<LevelManager> manager;
    std::vector<Loss> losses;
    int loadLevel = 0;
    int runnersAtLoadLevel = -1;
    std::size_t rankedAtLoadLevel = 99;
    bool promptAtLoadLevel = false;

    void OnEnable() override {
        EventAggregator::StartListening("LooseLevel", Listener::Of(this, &RaceProbe::OnLoose));
        EventAggregator::StartListening("OnLoadLevel", Listener::Of(this, &RaceProbe::OnLoadLevel));
    }
    void OnDisable() override {
        EventAggregator::StopListening("LooseLevel", Listener::Of(this, &RaceProbe::OnLoose));
        EventAggregator::StopListening("OnLoadLevel", Listener::Of(this, &RaceProbe::OnLoadLevel));
    }
    void OnLoose() {
        LevelManager& m = *manager;
        Movement* player = m.curMov.get();
        losses.push_back({m.pos1text->text, m.pos2text->text, player ? player->laps : -1,
                          m.train && m.train->activeSelf()});
    }
    void OnLoadLevel() {
        ++loadLevel;
        runnersAtLoadLevel = static_cast<int>(FindObjectsOfType<Movement>().size());
        rankedAtLoadLevel = manager->movementsBot.size();
        promptAtLoadLevel = manager->textStart->activeSelf();
    }
};

// Writes the time scale, as the menu controller does on its first frame, and keeps writing.
class ClockMeddler : public Component {
public:
    void Start() override { Time::Get().timeScale = 1.2f; }
    void Update() override { Time::Get().timeScale = 3; }
};

// A level scene: camera, start point, finish line, readouts and the race manager.
struct RaceGame : Game {
    LevelManager* manager = nullptr;
    Finish* finish = nullptr;
    CameraFollow* camera = nullptr;
    RaceProbe* probe = nullptr;
    std::array<Text*, 3> pos{};
    Ref<GameObject> btnSkipLevel;
    bool skipButtonShown = true;  // its state in the scene data
    bool withMeddler = false;
    bool withStartPose = true;
    std::function<void(LevelManager&)> configure;

    RaceGame() {
        Physics2D::IgnoreLayerCollision(kRunnerLayer, kRunnerLayer);
        world.SetSceneList({{"menu", nullptr, nullptr},
                            {"level", nullptr, [this](World& w, const SceneData*) { BuildLevel(w); }}});
        SetRoster({1, "Hero"}, {0, "Bot1"}, {1, "Bot2"});
    }

    void BuildLevel(World& w) {
        GameObject* cam = w.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(Vector3{0, 0, -15});
        camera = cam->AddComponent<CameraFollow>();
        if (withStartPose) {
            GameObject* start = w.CreateObject("StartPose");
            start->tag = LevelManager::kStartPoseTag;
            start->transform().SetPosition(kStartPoint);
        }
        GameObject* line = w.CreateObject("finish");
        line->transform().SetPosition(kFinishPoint);
        auto* box = line->AddComponent<BoxCollider2D>();
        box->size = Vector2{1, 6};
        box->isTrigger = true;
        finish = line->AddComponent<Finish>();
        if (withMeddler) w.CreateObject("menus")->AddComponent<ClockMeddler>();

        GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto widget = [&](const char* name, bool shown) {
            GameObject* o = w.CreateObject(name, &canvas->transform());
            o->SetActive(shown);
            return o;
        };
        const char* names[3] = {"pos1text", "pos2text", "pos3text"};
        for (int i = 0; i < 3; ++i) {
            pos[static_cast<std::size_t>(i)] = widget(names[i], true)->AddComponent<Text>();
            pos[static_cast<std::size_t>(i)]->text = "-";
        }
        GameObject* prompt = widget("textStart", false);
        GameObject* skip = widget("btnSkipLevel", skipButtonShown);
        btnSkipLevel = skip;
        GameObject* tutorial = widget("train", true);
        GameObject* rate = widget("rewiewM", false);

        manager = w.CreateObject("LevelManager")->AddComponent<LevelManager>();
        manager->train = tutorial;
        manager->textStart = prompt;
        manager->pos1text = pos[0];
        manager->pos2text = pos[1];
        manager->pos3text = pos[2];
        manager->btnSkipLevel = skip;
        manager->rewiewM = rate;
        if (configure) configure(*manager);
        probe = w.CreateObject("probe")->AddComponent<RaceProbe>();
        probe->manager = manager;
    }

    // The level scene and its first frame.
    void Open() {
        ASSERT_TRUE(world.LoadSceneNow(1));
        world.Frame(kFrame);
    }

    // In placing order: the player, opponent 1, opponent 2.
    Movement& Runner(int i) const { return *manager->movementsBot.at(static_cast<std::size_t>(i)); }
    // A passage of the runner's box through the finish line, as the trigger reports it.
    void Cross(int i) const { finish->OnTriggerEnter2D(*Runner(i).gameObject().GetComponent<BoxCollider2D>()); }
    std::array<std::string, 3> Readouts() const { return {pos[0]->text, pos[1]->text, pos[2]->text}; }
};

} // namespace

TEST(LevelManager, LevelStartPlacesTheRosterRanksAndHandsOutTheLaps) {
    RaceGame g;
    // The first ranking comes before the laps are handed out: it sees the templates' own counts.
    g.characters[1] = CharacterTemplate("maneken1", 1);
    g.roster->manekens[1] = g.characters[1].get();
    g.configure = [](LevelManager& m) { m.laps = 4; };
    g.Open();
    LevelManager& m = *g.manager;

    ASSERT_EQ(m.movementsBot.size(), 3u);
    EXPECT_EQ(m.startPosPlayer1.get(), &g.world.FindWithTag("StartPose")->transform());
    const char* templates[3] = {"maneken1", "maneken0", "maneken1"};
    const char* names[3] = {"Hero", "Bot1", "Bot2"};
    const Color colours[3] = {RunnerColors::kPlayer, RunnerColors::kOpponent1, RunnerColors::kOpponent2};
    const float depths[3] = {-1, 0, 1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Movement& r = g.Runner(i);
        EXPECT_EQ(r.gameObject().name, templates[i]);
        EXPECT_EQ(r.transform().GetParent(), nullptr);
        EXPECT_EQ(r.transform().GetPosition(), (kStartPoint + Vector3{0, 0, depths[i]}));
        EXPECT_EQ(r.transform().GetLocalRotationZ(), 0.f);
        EXPECT_EQ(r.namePlayer, names[i]);
        EXPECT_EQ(r.colorArrow, colours[i]);
        EXPECT_EQ(r.zPos, depths[i]);
        EXPECT_EQ(r.isBot, i != 0);
        EXPECT_EQ(r.laps, 4);
        EXPECT_EQ(r.race.get(), &m) << "handed its race";
    }
    EXPECT_EQ(g.Runner(0).position, 2);
    EXPECT_EQ(g.Runner(1).position, 1);
    EXPECT_EQ(g.Runner(2).position, 3);
    EXPECT_EQ(m.curMov.get(), &g.Runner(0));
    EXPECT_EQ(g.camera->target.get(), &g.Runner(0).transform());
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"Bot1", "Hero", "Bot2"}));

    // "OnLoadLevel" comes after the placing and the prompt, before the first ranking.
    EXPECT_EQ(g.probe->loadLevel, 1);
    EXPECT_EQ(g.probe->runnersAtLoadLevel, 3);
    EXPECT_EQ(g.probe->rankedAtLoadLevel, 0u);
    EXPECT_TRUE(g.probe->promptAtLoadLevel);

    m.JumpLevel();
    EXPECT_TRUE(g.Runner(0).jumpMob);
    EXPECT_FALSE(g.Runner(1).jumpMob);

    EXPECT_TRUE(m.textStart->activeSelf());
    EXPECT_TRUE(g.Runner(2).start);
    m.StartGame();
    EXPECT_FALSE(m.textStart->activeSelf());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.Runner(i).start) << i;
}

// Three laps, threshold 2: the crossings of the worked example, the last one ending the race.
TEST(LevelManager, CrossingsRankKnockOutAndLowerTheThreshold) {
    struct Row {
        int crosser;  // 0 the player "Hero", 1 "Bot1", 2 "Bot2"
        std::array<int, 3> laps;
        std::array<int, 3> positions;
        std::array<bool, 3> loose;
        int threshold;
        std::array<std::string, 3> readouts;
        int lossesAnnounced;
    };
    const Row rows[] = {
        // Equal laps keep the list order: the player ranks ahead of Bot1, who crossed first.
        {1, {3, 2, 3}, {2, 1, 3}, {false, false, false}, 2, {"Bot1", "Hero", "Bot2"}, 0},
        {0, {2, 2, 3}, {1, 2, 3}, {false, false, false}, 2, {"Hero", "Bot1", "Bot2"}, 0},
        {2, {2, 2, 2}, {1, 2, 3}, {false, false, false}, 2, {"Hero", "Bot1", "Bot2"}, 0},
        // Two at the threshold: nobody is knocked out.
        {1, {2, 1, 2}, {2, 1, 3}, {false, false, false}, 2, {"Bot1", "Hero", "Bot2"}, 0},
        // One at the threshold: the last one goes and stays shown in its place.
        {0, {1, 1, 2}, {1, 2, 3}, {false, false, true}, 1, {"Hero", "Bot1", "Bot2"}, 0},
        // Bot1's last lap decides the race; its ranking still knocks the player out, and the
        // loss is announced once.
        {1, {1, 0, 2}, {2, 1, 3}, {true, true, true}, 0, {"Bot1", "Hero", "Bot2"}, 1},
        // A knocked-out runner's crossing counts nothing; nobody is left, the screen stays.
        {2, {1, 0, 2}, {2, 1, 3}, {true, true, true}, 0, {"Bot1", "Hero", "Bot2"}, 1},
    };
    RaceGame g;
    g.Open();
    LevelManager& m = *g.manager;
    ASSERT_EQ(m.laps, 3);
    ASSERT_EQ(m.maxLapsPlayer, 2);
    int step = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(++step);
        g.Cross(row.crosser);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g.Runner(i).laps, row.laps[static_cast<std::size_t>(i)]);
            EXPECT_EQ(g.Runner(i).position, row.positions[static_cast<std::size_t>(i)]);
            EXPECT_EQ(g.Runner(i).loose, row.loose[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(m.maxLapsPlayer, row.threshold);
        EXPECT_EQ(g.Readouts(), row.readouts);
        EXPECT_EQ(static_cast<int>(g.probe->losses.size()), row.lossesAnnounced);
    }
    // The player lost with a lap to go; the loss was heard once, after the deciding crossing's
    // ranking and after the manager had hidden the tutorial.
    EXPECT_FALSE(g.Runner(0).win);
    EXPECT_TRUE(g.Runner(1).win);
    EXPECT_EQ(m.outcome, LevelManager::Outcome::Lost);
    EXPECT_EQ(m.winner.get(), &g.Runner(1));
    ASSERT_EQ(g.probe->losses.size(), 1u);
    EXPECT_EQ(g.probe->losses[0].pos1, "Bot1");
    EXPECT_EQ(g.probe->losses[0].pos2, "Hero");
    EXPECT_EQ(g.probe->losses[0].playerLaps, 1);
    EXPECT_FALSE(g.probe->losses[0].trainShown);
    EXPECT_TRUE(g.camera->endLevel);
}

TEST(LevelManager, AWinKeepsTheWinnerFirstAndLaterCrossingsCountNothing) {
    RaceGame g;
    g.configure = [](LevelManager& m) {
        m.laps = 1;
        m.maxLapsPlayer = 5;  // nobody is ever knocked out
    };
    g.Open();
    LevelManager& m = *g.manager;

    g.Cross(0);
    EXPECT_TRUE(g.Runner(0).win);
    EXPECT_EQ(m.outcome, LevelManager::Outcome::Won);
    EXPECT_EQ(g.Runner(0).position, 1);
    EXPECT_EQ(g.Runner(1).position, 2);
    EXPECT_EQ(g.Runner(2).position, 3);
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"Hero", "Bot1", "Bot2"}));
    EXPECT_TRUE(g.probe->losses.empty());
    EXPECT_TRUE(m.train->activeSelf());  // only the scene's win control hides it
    EXPECT_FALSE(m.rewiewM->activeSelf());
    m.WinLevel();
    EXPECT_FALSE(m.train->activeSelf());
    EXPECT_TRUE(m.rewiewM->activeSelf());

    // The bots come home later: the race is decided, their crossings count nothing.
    g.Cross(1);
    g.Cross(2);
    EXPECT_EQ(g.Runner(1).laps, 1);
    EXPECT_FALSE(g.Runner(1).win);
    EXPECT_TRUE(g.probe->losses.empty());
    EXPECT_EQ(m.outcome, LevelManager::Outcome::Won);
}

TEST(LevelManager, ALoneRunnerOnlyTakesTheFirstReadout) {
    RaceGame lone;
    lone.configure = [](LevelManager& m) {
        m.laps = 1;
        m.maxLapsPlayer = 5;
    };
    lone.Open();
    lone.Runner(1).loose = true;
    lone.Runner(2).loose = true;
    lone.pos[1]->text = "kept2";
    lone.pos[2]->text = "kept3";
    lone.Cross(0);
    EXPECT_EQ(lone.Readouts(), (std::array<std::string, 3>{"Hero", "kept2", "kept3"}));
}

// Runners level on laps are told apart by how far along the lap they are.
TEST(LevelManager, TiesOnLapsGoToTheRunnerFurtherAlongItsLap) {
    RaceGame g;
    g.Open();
    LevelManager& m = *g.manager;
    g.Runner(0).lapDistance = 5;
    g.Runner(1).lapDistance = 20;
    g.Runner(2).lapDistance = 12;
    m.FinishBot();
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"Bot1", "Bot2", "Hero"}));
    EXPECT_EQ(g.Runner(0).position, 3);
    EXPECT_EQ(g.Runner(1).position, 1);
    EXPECT_EQ(g.Runner(2).position, 2);

    // A lap less ranks ahead of any distance; a crossing starts the distance again.
    g.Cross(1);
    g.Cross(0);
    EXPECT_EQ(g.Runner(0).lapDistance, 0.f);
    g.Runner(0).lapDistance = 3;
    g.Runner(2).lapDistance = 30;
    m.FinishBot();
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"Hero", "Bot1", "Bot2"}));
    g.Cross(2);
    g.Runner(2).lapDistance = 1;
    g.Runner(0).lapDistance = 2;
    m.FinishBot();
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"Hero", "Bot2", "Bot1"}));
    EXPECT_FALSE(g.Runner(1).loose);
}

TEST(LevelManager, OnlyARunnersBoxPassingThroughTheFinishLineCountsALap) {
    RaceGame g;
    g.Open();
    g.Frames(2);
    Movement& bot = g.Runner(1);
    ASSERT_EQ(bot.laps, 3);

    // The circle alone counts nothing.
    g.finish->OnTriggerEnter2D(*bot.gameObject().GetComponent<CircleCollider2D>());
    EXPECT_EQ(bot.laps, 3);

    // Through the line and back out, twice: the box and the circle both touch it each time.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        bot.transform().SetPosition(kFinishPoint);
        g.Frames(3);
        EXPECT_EQ(bot.laps, 3 - pass);
        bot.transform().SetPosition(kStartPoint);
        g.Frames(3);
        EXPECT_EQ(bot.laps, 3 - pass);
    }
    EXPECT_EQ(g.Runner(0).laps, 3);
    EXPECT_EQ(g.Runner(2).laps, 3);
}

TEST(LevelManager, TheLevelsTimeScaleHoldsFromTheFirstFrameStepAndFrameTimeIsSmoothed) {
    RaceGame g;
    g.withMeddler = true;
    g.configure = [](LevelManager& m) { m.timeScale = 0.5f; };
    g.world.Clock().timeScale = 1.2f;
    g.Open();
    EXPECT_EQ(g.world.Clock().timeScale, 0.5f);
    float expected = 0.1f * static_cast<float>(kFrame);
    EXPECT_FLOAT_EQ(g.manager->deltaTime, expected);
    for (int i = 0; i < 120; ++i) {
        g.world.Frame(kFrame);
        ASSERT_EQ(g.world.Clock().timeScale, 0.5f) << i;
        expected += (static_cast<float>(kFrame) - expected) * 0.1f;
    }
    EXPECT_FLOAT_EQ(g.manager->deltaTime, expected);

    // The frame-rate probe runs only when started, 10 s of game time later.
    g.Seconds(25);
    EXPECT_EQ(g.analytics.events.size(), 0u);
    g.manager->StartCoroutine(g.manager->ShowFPS());
    g.Seconds(19.9);
    EXPECT_EQ(g.analytics.events.size(), 0u);
    g.Seconds(0.2);
    ASSERT_EQ(g.analytics.events.size(), 1u);
    EXPECT_NEAR(g.manager->fps, 60, 0.01);
    EXPECT_EQ(g.analytics.events[0]["name"], "FPS_" + NumberText(g.manager->fps));
}

TEST(LevelManager, SkipLevelButtonKeepsItsSceneStateForASecondThenFollowsTheAd) {
    RaceGame g;
    g.skipButtonShown = false;
    g.configure = [](LevelManager& m) { m.timeScale = 2; };  // the second is one of game time
    AdMobScropt* ads = g.world.CreateObject("ads")->AddComponent<AdMobScropt>();
    g.Seconds(1.5);
    ASSERT_TRUE(ads->RewardedVideoEnter());
    g.Open();
    EXPECT_EQ(g.manager->admob.get(), ads);
    const double t0 = g.world.Clock().time;
    while (g.world.Clock().time - t0 < 1 - 1e-4) {
        ASSERT_FALSE(g.btnSkipLevel->activeSelf());
        g.world.Frame(kFrame);
    }
    g.Frames(2);
    EXPECT_TRUE(g.btnSkipLevel->activeSelf());

    // Asking for the video logs the request and shows it; closed early, the next ad takes a
    // second of network time to load.
    g.manager->ShowAdSkipLevel();
    EXPECT_EQ(g.analytics.Count("ShowAdSkipLevel"), 1);
    g.Frames(1);
    SimulatedAdNetwork& network = g.world.System<AdsSystem>().Network();
    ASSERT_TRUE(network.IsShowing());
    network.CloseVideo();
    g.Frames(1);
    ASSERT_FALSE(ads->RewardedVideoEnter());
    bool hidden = false;
    for (int i = 0; i < 120 && !ads->RewardedVideoEnter(); ++i) {
        g.world.Frame(kFrame);
        hidden = hidden || !g.btnSkipLevel->activeSelf();
    }
    EXPECT_TRUE(hidden);
    g.Seconds(1.1);
    EXPECT_TRUE(g.btnSkipLevel->activeSelf());
}

TEST(LevelManager, WithoutAnAdServiceTheSkipButtonWaitsUntilOneIsFound) {
    RaceGame g;
    g.world.System<AdsSystem>().SetMode(AdNetworkMode::NoFill);
    g.Open();
    g.manager->ShowAdSkipLevel();  // logged all the same
    EXPECT_EQ(g.analytics.Count("ShowAdSkipLevel"), 1);
    g.Seconds(2.5);
    EXPECT_TRUE(g.btnSkipLevel->activeSelf());

    g.world.CreateObject("ads")->AddComponent<AdMobScropt>();
    g.Seconds(1);  // found, button left alone this time
    EXPECT_TRUE(g.manager->admob);
    EXPECT_TRUE(g.btnSkipLevel->activeSelf());
    g.Seconds(1);
    EXPECT_FALSE(g.btnSkipLevel->activeSelf());
}

TEST(LevelManager, ALevelWithoutAStartPointSaysSoAndPlacesNobody) {
    RaceGame g;
    g.withStartPose = false;
    LogCapture log;
    g.Open();
    g.Frames(3);
    EXPECT_EQ(log.CountContaining("no object tagged StartPose"), 1);
    EXPECT_TRUE(g.world.FindObjectsOfType<Movement>().empty());
    EXPECT_TRUE(g.manager->movementsBot.empty());
    EXPECT_FALSE(g.manager->curMov);
    EXPECT_EQ(g.Readouts(), (std::array<std::string, 3>{"-", "-", "-"}));
    g.manager->JumpLevel();
    g.manager->StartGame();
    EventAggregator::TriggerEvent("Finish");
    EXPECT_EQ(g.world.Clock().timeScale, g.manager->timeScale);
}
