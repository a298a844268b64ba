/*
 * Prepares a started session to show a recorded race. Everything that can be checked from files,
 * namely physics edition, level name and level content, is checked before the world is touched.
 * Then the recorder, the replay's input, the player name and the roster are put in place, and the
 * level is loaded last so that it starts with all of them present.
 */
#include "common/ReplayWatch.h"

#include <filesystem>
#include <vector>

#include "assembly/ReplayRun.h"
#include "common/GameSession.h"
#include "core/PrefKeys.h"
#include "level/LevelFile.h"
#include "platform/GameObject.h"
#include "platform/MessageText.h"
#include "platform/World.h"
#include "play/race/PlayersLevel.h"
#include "replay/RaceRecorder.h"

namespace mk {

bool StartWatching(GameSession& session, const LevelSource& levels, const Replay& replay, RaceRecorder*& recorder,
                   std::string& error) {
    const std::string name = Escaped(replay.levelFile, 100);
    if (replay.physicsEdition != kPhysicsEdition) {
        error = "the replay was recorded with physics edition " + std::to_string(replay.physicsEdition) + " (game " +
                Escaped(replay.gameVersion, 40) + "); this game plays edition " + std::to_string(kPhysicsEdition);
        return false;
    }
    std::vector<std::string> files;
    if (!FindLevelFiles(levels, files, error)) return false;
    int scene = 0;
    // Scene 0 is the menu, so the file at index i is scene i + 1, and a scene still 0 after the
    // loop means no match. The third file, for example, is scene 3.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (std::filesystem::path(files[i]).filename().string() == replay.levelFile) scene = static_cast<int>(i) + 1;
    if (scene == 0) {
        error = "the replay's level file " + name + " is not in the level set";
        return false;
    }
    const LevelReadResult level = ReadLevelFile(files[static_cast<std::size_t>(scene - 1)]);
    // Ok is tested first because the level is dereferenced for its hash. The hash is compared
    // since a file of the same name may have other content.
    if (!level.Ok() || level.level->sha256 != replay.levelSha256) {
        error = "the replay was recorded on another version of the level file " + name;
        return false;
    }
    World& world = session.world();
    // The menu's first frame: the roster draws its opponents then, and would draw over the replay's.
    world.Frame(Time::kFrameSeconds);
    GameObject* kept = world.CreateObject("ReplayWatch");
    recorder = kept->AddComponent<RaceRecorder>();
    recorder->restoreFrom = replay;
    // The object must outlive the scene change below, as the caller goes on using the recorder on
    // it.
    world.DontDestroyOnLoad(kept);
    AddReplayInput(world, replay, *recorder);
    // The store of a watching session is never written: the replay's player may borrow it.
    world.Preferences().SetString(PrefKeys::kNamePlayer, replay.player.name);
    // The roster is set before the level loads, so the replay's runners are already in it by then.
    if (PlayersLevel* roster = world.FindObjectOfType<PlayersLevel>()) SetRoster(*roster, replay);
    if (!world.LoadSceneNow(scene)) {
        error = "cannot load the level " + name;
        return false;
    }
    return true;
}

} // namespace mk
