#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace mk {

// Which race the player chose, kept across the load into the level scene: the current level
// (PLAY, NEXT), a level already passed raced again from the level map, or the daily race. Its
// level and seed are also what a ghost of the same race would be looked up by.
class RaceChoice : public Component {
public:
    enum class Kind { Current, Replay, Daily };
    Kind kind = Kind::Current;
    int level = 0;            // the scene index of the chosen level
    std::uint64_t seed = 0;   // 0: the run's own random numbers; else drawn from here (daily race)
    int day = 0;              // the daily race's day

    // The one kept choice, or none (a world built without the kept services).
    static RaceChoice* Find();
    // The race of the active level scene: what was chosen for it; the current level when
    // nothing was chosen for this scene (a level scene built directly, tests).
    static Kind KindOfThisRace();
    static bool ThisRaceIsCurrent() { return KindOfThisRace() == Kind::Current; }
    // The level of the race chosen last (the one loading or running); the current level when
    // none was chosen.
    static int ChosenLevel();

    // Makes this the choice, and starts drawing from its seed when it has one.
    void Choose(Kind chosen, int chosenLevel, std::uint64_t chosenSeed = 0, int chosenDay = 0);

    void OnEnable() override;
    void OnDisable() override;
    // Handler of "OnLoadLevel": the race of a seeded choice starts from its seed.
    void OnLoadLevel();
};

} // namespace mk
