#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

namespace mk {

class AdMobScropt;

// Greys out a watch-a-video button while no rewarded video is ready, so a press is never
// silently lost.
class UiVideoButton : public Component {
public:
    Ref<Button> button;

    void OnEnable() override;
    void Update() override;

private:
    Ref<AdMobScropt> ads_;
};

} // namespace mk
