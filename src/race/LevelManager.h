#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ObjectTemplate.h"

namespace mk {

// The race manager of a level scene. For now it carries the level's tuning values, which each
// level scene may override; the runners read them directly.
class LevelManager : public Component {
public:
    static constexpr float kDefaultIndexComplexity = 1;

    // -- race: ad service, tutorial overlay --

    // Game clock rate of the level.
    float timeScale = 1;

    // -- race: start point, start prompt --

    // Difficulty factor on a bot's jump chance at a bot jump point.
    float indexComplexity = kDefaultIndexComplexity;
    // Every runner's lap counter starts here.
    std::int32_t laps = 3;
    // Knock-out threshold in laps remaining; lowered at each knock-out.
    std::int32_t maxLapsPlayer = 2;

    // -- race: frame timing, standings readouts, skip-level button --

    // Victory effect, created above the player runner when it wins.
    const ObjectTemplate* winExplosion = nullptr;

    // -- race: rate-us panel, runners, player runner --
};

} // namespace mk
