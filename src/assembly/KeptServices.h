#pragma once

namespace mk {

class GameObject;
class PlayersLevel;
class World;

enum class KeptServices {
    All,      // the bus and every service the game keeps beside it
    BusOnly,  // the bus alone, for a test that adds the one service it looks at
};

// The object the game keeps across scenes ("EventAggregator"): the bus, so every scene reaches
// the same one, and the services that listen to it across scenes (settings, sounds, the
// next-out tracker), added after it so their listeners land on it. A service the game keeps
// is added here, so the simulator, the benchmarks and the tests get it too.
GameObject* AddKeptServices(World& world, KeptServices which = KeptServices::All);

// The roster of the game's characters as the menu scene places it, for a world that starts
// without the menu. It draws the opponents on its first frame.
PlayersLevel* AddRoster(World& world);

} // namespace mk
