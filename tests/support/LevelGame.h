#pragma once
// A level scene as the game builds it, for tests: the kept services and the roster of the real
// characters, a menu scene and one level scene built from a level's data.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "assembly/KeptServices.h"
#include "content/scenes/LevelWorld.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "level/LevelFile.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"

namespace mk::test {

using namespace mk;

inline constexpr double kLevelFrame = mk::Time::kFrameSeconds;

struct LevelSceneData : SceneData {
    LevelData level;
};

// The game's kept objects (its services and the roster of the real characters), a menu scene and
// one level scene built from `level`.
struct LevelGame {
    struct Quiet {
        Quiet() { Log::SetEchoToStderr(false); }
        ~Quiet() { Log::SetEchoToStderr(true); }
    } quiet;
    World world;
    LevelWorld built;
    PlayersLevel* roster = nullptr;

    explicit LevelGame(LevelData level, bool withRoster = true) {
        AddKeptServices(world);
        if (withRoster) roster = AddRoster(world);
        auto data = std::make_shared<LevelData>(std::move(level));
        world.SetSceneList({{"menu", nullptr, [](World&, const SceneData*) {}},
                            {"level",
                             [data] {
                                 auto prepared = std::make_unique<LevelSceneData>();
                                 prepared->level = *data;
                                 return PreparedScene{std::move(prepared), {}};
                             },
                             [this](World& w, const SceneData* d) {
                                 built = BuildLevelWorld(w, static_cast<const LevelSceneData*>(d)->level);
                             }}});
        world.Frame(kLevelFrame);
        if (roster) {
            roster->player = {4, "Hero"};
            PlayerPrefs::SetString("NamePlayer", "Hero");  // each level start reads it
            roster->opponent1 = {1, "Bot1"};
            roster->opponent2 = {7, "Bot2"};
        }
        EXPECT_TRUE(world.LoadSceneNow(1));
    }
    ~LevelGame() { PlayersLevel::instance = nullptr; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kLevelFrame);
    }
    Movement* Player() const {
        for (Movement* m : world.FindObjectsOfType<Movement>())
            if (!m->isBot && !m->isMenu) return m;
        return nullptr;
    }
};

} // namespace mk::test
