#include "content/hud/LevelUiStandingsColors.h"

#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"

namespace mk {

// Only looks: worked out for a draw.
void StandingsColors::OnWillDraw() {
    const LevelManager* manager = levelManager.get();
    if (!manager) return;
    for (std::size_t i = 0; i < readouts.size() && i < manager->readoutRunners.size(); ++i) {
        Text* label = readouts[i].get();
        const Movement* runner = manager->readoutRunners[i].get();
        if (i < playerMarks.size())
            if (GameObject* mark = playerMarks[i].get()) {
                const bool player = runner && !runner->isBot;
                if (mark->activeSelf() != player) mark->SetActive(player);
            }
        if (!label || !runner) continue;
        Color c = runner->colorArrow;
        c.a = 1;  // a knocked-out name stays readable; the banner has said who went out
        label->color = c;
    }
}

} // namespace mk
