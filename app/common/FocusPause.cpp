/*
 * Polls the window's hold state and acts on its changes, reporting them before opening the pause.
 */
#include "common/FocusPause.h"

namespace mk {

void FocusPause::PlatformEvents(double /*realDeltaSeconds*/) {
    const bool held = windowHeld_ && windowHeld_();
    if (held != wasHeld_ && heldChanged_) heldChanged_(held);
    if (wasHeld_ && !held && openPause_) openPause_();
    wasHeld_ = held;
}

} // namespace mk
