/*
 * Matches the runner's contact state against the point's flags.
 */
#include "play/runner/JumpPointReach.h"

#include "play/runner/CharacterController2D.h"
#include "play/track/TrackMarkers.h"

namespace mk {

bool CanJumpAt(const JumpBot& point, const CharacterController2D& controller) {
    // A bar or a swing passes whatever the flags say.
    return ((controller.m_Grounded || controller.m_Walled) && point.firstJump) || controller.m_StairHorizontal ||
           controller.m_Swing || (!controller.m_Grounded && point.twoJump);
}

} // namespace mk
