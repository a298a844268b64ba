#pragma once
// A race as the game sets it up, for the benchmarks: the kept bus, the roster with the game's
// characters, the level's world, a pilot that jumps for the player where a bot would, the
// runners settled on the track and the start signal given.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "content/scenes/LevelWorld.h"
#include "content/maneken/Skins.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "level/LevelFile.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"

namespace mk::bench {

inline constexpr double kFrame = 1.0 / 60;

// Taps for the player's runner whenever the bot decision taken for it comes due.
class BenchPilot : public Component {
public:
    void LateUpdate() override {
        if (!manager) manager = FindObjectOfType<LevelManager>();
        LevelManager* m = manager.get();
        if (!m) return;
        Movement* player = m->curMov.get();
        if (player && player->jumpingBot) {
            player->jumpingBot = false;
            m->JumpLevel();
        }
    }

private:
    Ref<LevelManager> manager;
};

// The shipped level files, in build order.
inline std::vector<std::string> ShippedLevels() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(DefaultLevelsDir()))
        if (entry.path().extension() == ".tmj") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

inline const LevelData& ShippedLevel(std::size_t index) {
    static std::vector<LevelData> levels = [] {
        std::vector<LevelData> read;
        for (const std::string& file : ShippedLevels()) {
            LevelReadResult r = ReadLevelFile(file);
            if (r.Ok()) read.push_back(std::move(*r.level));
        }
        return read;
    }();
    static const LevelData none;
    return index < levels.size() ? levels[index] : none;
}

inline std::size_t ShippedLevelCount() { return ShippedLevels().size(); }

struct RaceWorld {
    std::unique_ptr<World> world;
    Ref<LevelManager> manager;

    // `early` runs on the empty World, before anything creates a system.
    RaceWorld(const LevelData& level, std::uint64_t seed, const std::function<void(World&)>& early = {})
        : world(std::make_unique<World>(seed)) {
        World& w = *world;
        if (early) early(w);
        GameObject* bus = w.CreateObject("EventAggregator");
        w.DontDestroyOnLoad(bus);
        bus->AddComponent<EventAggregator>();
        PlayersLevel* roster = w.Spawn([](World& wd) {
                                    GameObject* o = wd.CreateObject("PlayersLevel");
                                    o->AddComponent<PlayersLevel>()->manekens = Skins::Templates();
                                    return o;
                                })->GetComponent<PlayersLevel>();
        w.Frame(kFrame);
        roster->player.name = "Player";
        BuildLevelWorld(w, level);
        w.Spawn([](World& wd) {
            GameObject* o = wd.CreateObject("BenchPilot");
            o->AddComponent<BenchPilot>();
            return o;
        });
        for (int i = 0; i < 30; ++i) w.Frame(kFrame);  // the runners land before the start
        manager = w.FindObjectOfType<LevelManager>();
        if (manager) manager->StartGame();
    }
};

} // namespace mk::bench
