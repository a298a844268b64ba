#include "content/hud/LevelUiLapCounter.h"

#include <algorithm>
#include <string>

#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"
#include "platform/Translation.h"

namespace mk {

void LapCounter::Update() {
    const LevelManager* manager = levelManager.get();
    Text* label = text.get();
    if (!manager || !label) return;
    const int total = std::max(1, static_cast<int>(manager->laps));
    const Movement* player = manager->curMov.get();
    if (!player) {
        label->text = Tr("LAP %d/%d", {"1", std::to_string(total)});
        return;
    }
    if (player->win) {
        label->text = Tr("FINISH!");
        return;
    }
    // Laps still to run count down from the total; the one being run is the next one.
    const long long done = static_cast<long long>(total) - player->laps;
    const long long lap = std::clamp<long long>(done + 1, 1, total);
    label->text = Tr("LAP %d/%d", {std::to_string(lap), std::to_string(total)});
}

} // namespace mk
