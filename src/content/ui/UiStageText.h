#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

// Writes the level of the chosen race (plus `levelOffset`) into a label through the message `format`
// each time it is shown: the lose panel's and the loading panel's stage line.
class UiStageText : public Component {
public:
    Ref<Text> text;
    std::string format = "STAGE %d";
    int levelOffset = 0;

    void OnEnable() override;
};

} // namespace mk
