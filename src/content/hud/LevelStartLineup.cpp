/*
 * Slides the runners' drawn models from side by side to the start point: Update notes when the
 * player's start flag is first seen cleared, and each draw turns the time since then into an eased
 * spread.
 */
#include "content/hud/LevelStartLineup.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/animation/Animator.h"
#include "play/race/LevelManager.h"
#include "play/runner/CharacterController2D.h"
#include "play/runner/Movement.h"

namespace mk {

void LevelStartLineup::Update() {
    const LevelManager* manager = levelManager.get();
    const Movement* player = manager ? manager->curMov.get() : nullptr;
    if (lineUpAt_ < 0 && player && !player->start) lineUpAt_ = Time::Get().time;
}

// Only looks: worked out for a draw.
void LevelStartLineup::OnWillDraw() {
    const LevelManager* manager = levelManager.get();
    // The draw that brings the spread to 0 also puts the models at 0, so later draws leave them
    // alone.
    if (!manager || spread_ <= 0) return;
    const double now = Time::Get().time;
    const double t = lineUpAt_ < 0 ? 0 : std::clamp((now - lineUpAt_) / kLineUp, 0.0, 1.0);
    spread_ = static_cast<float>(1 - t * t * (3 - 2 * t));

    // The player in the middle, an opponent on either side, in the order the race placed them.
    float slot = -1;
    for (const Ref<Movement>& ref : manager->movementsBot) {
        Movement* runner = ref.get();
        if (!runner) continue;
        Animator* model = runner->animator.get();
        const float side = runner->isBot ? slot : 0;
        // Bots take slots -1, then 1; one without a model still uses its slot.
        if (runner->isBot) slot += 2;
        if (!model) continue;
        // A runner facing left is mirrored, so the sign flips to keep its model on the same side.
        const float direction = runner->characterController2D && !runner->characterController2D->right ? -1.f : 1.f;
        model->gameObject().transform().SetLocalPosition(Vector3{side * kSpacing * spread_ * direction, 0, 0});
    }
}

} // namespace mk
