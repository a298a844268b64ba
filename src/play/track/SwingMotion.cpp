#include "play/track/SwingMotion.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace mk {

float SwingMotion::AngleAt(double seconds) const {
    // A swing that cannot swing (no period, numbers that are not numbers) hangs as drawn.
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(amplitude) || !std::isfinite(phase))
        return restAngle;
    const double turns = seconds / period + phase;
    const double wave = std::sin(2 * std::numbers::pi * (turns - std::floor(turns)));
    return restAngle + static_cast<float>(amplitude * wave);
}

void SwingMotion::Awake() { transform().SetLocalRotationZ(AngleAt(0)); }

void SwingMotion::FixedUpdate() {
    elapsed_ += Time::Get().fixedDeltaTime;
    transform().SetLocalRotationZ(AngleAt(elapsed_));
}

} // namespace mk
