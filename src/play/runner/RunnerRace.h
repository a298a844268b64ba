#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/ObjectTemplate.h"

namespace mk {

class Movement;

// The race a runner runs in, as far as the runner needs it: its laps, how eagerly its bots
// jump, the victory effect and the race's one outcome. The race manager is one; it hands
// itself to the runners it places, and a runner placed by anyone else finds it in the scene.
class RunnerRace : public Component {
public:
    static constexpr float kDefaultIndexComplexity = 1;

    // Set once by whatever comes first: the player's last crossing (won), a bot's last
    // crossing or the player's knock-out (lost).
    enum class Outcome { Undecided, Won, Lost };

    // Every runner's lap counter starts here.
    virtual std::int32_t Laps() const = 0;
    // Factor on a bot's jump chance at a bot jump point.
    virtual float BotJumpFactor() const = 0;
    // Created above the player runner when it wins; none for no effect.
    virtual const ObjectTemplate* WinEffect() const = 0;
    virtual bool Decided() const = 0;
    // Sets the outcome unless the race is decided already; true when this call decided it.
    virtual bool DecideRace(Outcome result, Movement* by) = 0;
};

} // namespace mk
