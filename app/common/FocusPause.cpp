#include "common/FocusPause.h"

#include "platform/window/Window.h"

namespace mk {

void FocusPause::PlatformEvents(double /*realDeltaSeconds*/) {
    const bool held = window_.HoldsGame();
    if (wasHeld_ && !held && openPause_) openPause_();
    wasHeld_ = held;
}

} // namespace mk
