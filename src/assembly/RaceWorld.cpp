/*
 * Assembles a race in a fixed order: early hook, kept services, roster, level, driver object,
 * settling frames, start signal. The pilot and the caller's driver share one object, with the
 * pilot added first, so the driver callback can already find it there.
 */
#include "assembly/RaceWorld.h"

#include "assembly/PlayerPilot.h"
#include "core/PrefKeys.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"

namespace mk {

namespace {

constexpr double kFrame = Time::kFrameSeconds;

} // namespace

RaceWorld BuildRace(World& world, const LevelData& level, const RaceOptions& options) {
    if (options.early) options.early(world);
    RaceWorld race;
    AddKeptServices(world, options.services);
    race.roster = AddRoster(world);
    // The roster gets its first frame before the level exists, so its opponents are drawn by the
    // time the level is built.
    world.Frame(kFrame);
    // Each level start reads the name from the store.
    world.Preferences().SetString(PrefKeys::kNamePlayer, options.playerName);
    race.roster->player.name = options.playerName;

    race.level = BuildLevelWorld(world, level);
    if (options.pilot || options.driver)
        race.driver = world.Spawn([&](World& w) {
            GameObject* o = w.CreateObject("Driver");
            if (options.pilot) {
                race.pilot = o->AddComponent<PlayerPilot>();
                race.pilot->Configure(*options.pilot, options.pilotSeed);
            }
            if (options.driver) options.driver(*o);
            return o;
        });
    for (int i = 0; i < options.settleFrames; ++i) world.Frame(kFrame);

    race.manager = world.FindObjectOfType<LevelManager>();
    if (race.manager && options.start) race.manager->StartGame();
    return race;
}

} // namespace mk
