#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "assembly/KeptServices.h"
#include "assembly/PlayerModels.h"
#include "content/scenes/LevelWorld.h"
#include "platform/GameObject.h"

namespace mk {

class LevelManager;
class PlayerPilot;
class PlayersLevel;
struct LevelData;

struct RaceOptions {
    // There is no menu to name the player in; results still need to tell the runner apart.
    std::string playerName = "Player";
    KeptServices services = KeptServices::All;
    // Who taps the jump button for the player's runner, its taps drawn from `pilotSeed`.
    // None: nobody plays the player's runner.
    std::optional<PlayerModel> pilot = BotPlayer();
    std::uint64_t pilotSeed = 0;
    // Adds what else drives or watches the race to the pilot's object, created right after
    // the level and before the runners are placed.
    std::function<void(GameObject&)> driver;
    // Frames after the level is built: the level's first frame places the runners, the rest
    // let them land before the start tap.
    int settleFrames = 30;
    bool start = true;  // give the start signal once the runners have settled
    // Runs on the empty World before the race is built (to add a system or a hook to it).
    std::function<void(World&)> early;
};

struct RaceWorld {
    LevelWorld level;
    PlayersLevel* roster = nullptr;
    GameObject* driver = nullptr;        // null without a pilot and a driver
    PlayerPilot* pilot = nullptr;        // null without a pilot
    LevelManager* manager = nullptr;     // null when the level placed no race manager
};

// A race as the game has it when the start prompt shows, built into `world` from level data:
// the kept services, the roster of the game's characters, the level's world as a level scene
// builds it, the pilot and the driver, and the runners standing at the start (started with
// `start`).
RaceWorld BuildRace(World& world, const LevelData& level, const RaceOptions& options = {});

} // namespace mk
