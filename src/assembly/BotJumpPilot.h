#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

class LevelManager;

// Plays the player's runner without a player: presses the jump button whenever the bot
// decision taken for the player's runner comes due. The runner decides at bot jump points like
// every racing runner, but only bots act on that decision themselves; the player's runner acts
// on taps, so this taps for it. It runs late in the frame, right after the decision's delay
// ends, so the tap is read in the next frame step exactly as a bot reads its own decision.
class BotJumpPilot : public Component {
public:
    void LateUpdate() override;

private:
    Ref<LevelManager> levelManager_;  // searched again while missing
};

} // namespace mk
