#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "platform/DataFolderLock.h"
#include "platform/World.h"

namespace mk {

struct SessionConfig {
    std::string dataDir;  // as given on the command line (resolved by Start)
    std::uint64_t seed = 1;
    std::string adsMode = "fill";
    LevelSource levels;
    bool headless = false;
    // Watching a replay: the game plays, but writes no progress, settings, analytics or replay.
    bool watchOnly = false;
};

// One run of the game: the World with its preference store, analytics file, ad network,
// the kept event bus and the scene list, started at the menu.
class GameSession {
public:
    GameSession() = default;
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False with a message when the data folder or the level set cannot be used.
    bool Start(const SessionConfig& config, std::string& error);
    World& world() { return *world_; }
    const std::string& DataDir() const { return dataDir_; }
    // What the player must know before playing (another game holds the data folder, a file the
    // game may not read), one sentence each; every one is in the log too.
    const std::vector<std::string>& Notices() const { return notices_; }
    // Writes the store out; also done by the destructor. False (said in one line) when what
    // changed could not be written.
    bool Shutdown();

private:
    DataFolderLock lock_;  // held until the session ends
    std::unique_ptr<World> world_;
    std::string dataDir_;
    std::vector<std::string> notices_;
    bool lostSaid_ = false;
};

} // namespace mk
