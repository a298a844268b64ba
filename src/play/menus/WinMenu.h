#pragma once
#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

class AdMobScropt;

// The win panel: the number of the stage just won, the x3 video button kept in step with
// video readiness, and the new-skin offer.
class WinMenu : public Component {
public:
    Ref<Button> btnAdsWin;
    WidgetRef<GameObject> btnNewSkin{"btnNewSkin"};
    WidgetRef<Text> textStage{"textStage"};
    Ref<AdMobScropt> adMob;

    static constexpr float kAdsCheckSeconds = 0.5f;
    static constexpr int kMinAdsForNewSkin = 3;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Skin 10 not owned, at least three videos shown so far and a video ready.
    bool NewSkinOffered() const;

private:
    Coroutine checkAdsBtn();
    bool VideoReady() const;
    void RefreshNewSkin();
};

} // namespace mk
