#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

class LevelManager;

// "LAP 2/3" for the player's runner, "FINISH!" once it is through.
class LapCounter : public Component {
public:
    Ref<LevelManager> levelManager;
    Ref<Text> text;

    void Update() override;
};

} // namespace mk
