/*
 * Turns a pending bot decision on the current player's runner into a jump through the level
 * manager, clearing it first so it is used once.
 */
#include "assembly/BotJumpPilot.h"

#include "platform/World.h"
#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"

namespace mk {

void BotJumpPilot::LateUpdate() {
    if (!levelManager_) levelManager_ = FindObjectOfType<LevelManager>();
    LevelManager* manager = levelManager_.get();
    if (!manager) return;
    Movement* player = manager->curMov.get();
    if (player && player->jumpingBot) {
        player->jumpingBot = false;
        manager->JumpLevel();
    }
}

} // namespace mk
