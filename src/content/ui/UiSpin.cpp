/*
 * Advances a phase, wraps it at the step count and names the sprite by its whole part: 15.9 gives
 * "rays15".
 */
#include "content/ui/UiSpin.h"

#include <cmath>

#include "platform/Time.h"

namespace mk {

void UiSpin::Update() {
    Image* target = image.get();
    if (!target || steps <= 0) return;
    phase_ += static_cast<double>(Time::Get().unscaledDeltaTime) * stepsPerSecond;
    phase_ = std::fmod(phase_, static_cast<double>(steps));
    target->sprite = prefix + std::to_string(static_cast<int>(phase_) % steps);
}

} // namespace mk
