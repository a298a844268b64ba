#pragma once
#include "platform/Component.h"

namespace mk {

// Swings its object (a swing's parent, at the pivot) to and fro about the drawn pose: the
// angle is rest + amplitude·sin(2π(t/period + phase)). It moves in the physics steps, so the
// runner it carries and the swing's trigger move in step with the simulation.
class SwingMotion : public Component {
public:
    float restAngle = 0;  // degrees, the pose drawn in the level
    float amplitude = 30;  // degrees either side
    float period = 2;      // seconds per full swing
    float phase = 0;       // fraction of the period at the start

    float AngleAt(double seconds) const;

    void Awake() override;
    void FixedUpdate() override;

private:
    double elapsed_ = 0;
};

} // namespace mk
