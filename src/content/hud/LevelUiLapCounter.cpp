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
    // Laps still to run count down from the total; the one being run is the next one.
    long long lap = 1;
    if (player) {
        const long long done = static_cast<long long>(total) - player->laps;
        lap = player->win ? kFinished : std::clamp<long long>(done + 1, 1, total);
    }
    // Said again only when it would read otherwise, not looked up in the catalog every frame.
    if (lap == shownLap_ && total == shownTotal_ && Translation::Current() == shownLanguage_) return;
    shownLap_ = lap;
    shownTotal_ = total;
    shownLanguage_ = Translation::Current();
    label->text = lap == kFinished ? Tr("FINISH!") : Tr("LAP %d/%d", {std::to_string(lap), std::to_string(total)});
}

} // namespace mk
