#pragma once
#include <string>
#include <vector>

#include "core/DailyRace.h"
#include "core/LevelRecords.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "core/RaceChoice.h"

namespace mk {

class Movement;

// Times the player's race in a level scene (start to each crossing, in game seconds, as the
// simulator measures them), notes whether the player was ever last when crossing the line, and
// when the race is decided adds it to the saves: the level's record, or the day's for the daily
// race, then any achievement it reached. Written out at once, so a best the panel shows is kept.
class RaceBests : public Component {
public:
    float parSeconds = 0;  // the level's par; 0: none

    // What the decided race changed; valid once `settled`.
    bool settled = false;
    bool won = false;
    RaceChoice::Kind kind = RaceChoice::Kind::Current;
    double seconds = 0;
    LevelRecords::Gain gain;
    DailyRace::Result daily;
    std::vector<std::string> achievements;  // English titles of those just reached

    void OnEnable() override;
    void OnDisable() override;

    void OnStartGame();
    void OnFinish();
    void OnWin() { Settle(true); }
    void OnLoss() { Settle(false); }
    // Adds the race once; later calls change nothing. The menus call it too, so the reward can
    // depend on it whichever of them hears the end first.
    void Settle(bool playerWon);

private:
    Movement* Player();
    double startTime_ = -1;     // game time of the start; below 0: not started
    double lastCrossing_ = 0;
    int lastLaps_ = -1;
    int crossings_ = 0;
    double bestLap_ = 0;
    bool everLast_ = false;
};

} // namespace mk
