/*
 * Forwards one animation event, matched by exact name, to the bound runner.
 */
#include "play/runner/ManAnimator.h"

#include "play/runner/Movement.h"

namespace mk {

void ManAnimator::JumpStopping() {
    if (Movement* runner = movement.get()) runner->JumpStopping();
}

bool ManAnimator::OnAnimationEvent(std::string_view functionName) {
    // Counts as handled even without a runner.
    if (functionName != "JumpStopping") return false;
    JumpStopping();
    return true;
}

} // namespace mk
