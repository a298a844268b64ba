#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

class LevelManager;

// The race manager writes the standings readouts as plain names; this paints each in the
// colour of the runner the manager put in that row (readouts in place order).
class StandingsColors : public Component {
public:
    Ref<LevelManager> levelManager;
    std::vector<Ref<Text>> readouts;
    // Beside each readout: shown on the player's row, so it is told by a shape, not by colour alone.
    std::vector<Ref<GameObject>> playerMarks;

    void OnWillDraw() override;
};

} // namespace mk
