#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "play/track/PhysicsLayers.h"

namespace mk {

// The markers of the track: plain data on a track element's object, read by the runners'
// controller and the bots when they meet the element. None has a frame hook.

// A rope; read by the controller when a runner's body first touches it.
class Rope : public Component {
public:
    // Set: a runner that grabs the rope climbs it. Clear: it hangs on and slides down.
    bool up = false;

    bool IsBehaviour() const override { return false; }
};

// A sling line between two scene points; a runner's ceiling probe rides along it.
// The level data must give both points, at different x.
class Sling : public Component {
public:
    Ref<Transform> slingPont;
    Ref<Transform> slingPont2;
    // Run direction of a runner that gets on the sling (true: right).
    bool right = false;

    bool IsBehaviour() const override { return false; }
};

// A teleport trigger. A runner entering it comes out at `exit`.
class Teleport : public Component {
public:
    static constexpr int kLayer = layers::kTeleport;

    Ref<Teleport> exit;
    // Run direction of a runner that comes out here; only matters when this is someone's exit.
    bool right = false;

    bool IsBehaviour() const override { return false; }
};

// A direction marker: a runner touching it takes `right` as its direction.
class ReturnEffect : public Component {
public:
    static constexpr int kLayer = layers::kDirection;

    bool right = false;

    bool IsBehaviour() const override { return false; }
};

// A bot jump point.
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
