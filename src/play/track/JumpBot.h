#pragma once
#include "platform/Component.h"

namespace mk {

// A bot jump point of the track.
class JumpBot : public Component {
public:
    // Jump chance in percent, before the level's difficulty factor.
    float chance = 50;
    bool firstJump = false;  // a bot on ground or at a wall may jump here
    bool twoJump = false;    // an airborne bot may jump here
    bool jumpwall = false;   // also applies to a bot at a wall, whatever its direction
    bool right = false;      // applies to bots running this way

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
