#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

// Writes `prefix` and the current level (plus `levelOffset`) into a label each time it is
// shown: the lose panel's and the loading panel's stage line.
class UiStageText : public Component {
public:
    Ref<Text> text;
    std::string prefix = "STAGE ";
    int levelOffset = 0;

    void OnEnable() override;
};

} // namespace mk
