/*
 * Re-evaluates the button on enable and in each Update; with no AdMobScropt found, it is not
 * interactable.
 */
#include "content/ui/UiVideoButton.h"

#include "platform/World.h"
#include "services/AdMobScropt.h"

namespace mk {

void UiVideoButton::OnEnable() { Update(); }

void UiVideoButton::Update() {
    if (!ads_) ads_ = FindObjectOfType<AdMobScropt>();
    const AdMobScropt* ads = ads_.get();
    if (Button* b = button.get()) b->interactable = ads && ads->RewardedVideoEnter();
}

} // namespace mk
