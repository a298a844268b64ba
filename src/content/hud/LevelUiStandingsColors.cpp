#include "content/hud/LevelUiStandingsColors.h"

#include "play/race/LevelManager.h"
#include "play/runner/Movement.h"

namespace mk {

// Only looks: worked out for a draw.
void StandingsColors::OnWillDraw() {
    const LevelManager* manager = levelManager.get();
    if (!manager) return;
    for (const Ref<Text>& ref : readouts) {
        Text* label = ref.get();
        if (!label) continue;
        // Names may repeat; the active runner of that name is the one the readout means.
        const Movement* named = nullptr;
        for (const Ref<Movement>& runner : manager->movementsBot) {
            const Movement* m = runner.get();
            if (!m || Movement::ShownName(m->namePlayer) != label->text) continue;
            if (!named || (named->loose && !m->loose)) named = m;
        }
        if (!named) continue;
        Color c = named->colorArrow;
        c.a = 1;  // a knocked-out name stays readable; the banner has said who went out
        label->color = c;
    }
}

} // namespace mk
