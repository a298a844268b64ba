#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

class LevelManager;

// The start prompt presents the three runners side by side; the start tap lines them up on the
// start point as they set off. Only looks: it moves each runner's drawn model, never its body,
// so the race starts from the start point as always.
class LevelStartLineup : public Component {
public:
    static constexpr float kSpacing = 1.4f;     // world units between runners shown side by side
    static constexpr double kLineUp = 0.45;     // seconds to line up after the start tap

    Ref<LevelManager> levelManager;

    void Update() override;  // notes when the race set off, drawn or not
    void OnWillDraw() override;
    // 1 while side by side, falling to 0 once lined up.
    float Spread() const { return spread_; }

private:
    double lineUpAt_ = -1;
    float spread_ = 1;
};

} // namespace mk
