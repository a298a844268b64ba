#pragma once
#include <string>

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

private:
    static constexpr long long kFinished = -1;
    long long shownLap_ = 0;  // none yet
    int shownTotal_ = 0;
    std::string shownLanguage_;
};

} // namespace mk
