#pragma once
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

class NextOutTracker;
class World;

// The race's knock-out readouts: a pulsing "NEXT OUT" badge kept over the runner the tracker
// names, and a banner that drops in with "<name> is out!" for a moment after a knock-out.
class NextOutWarning : public Component {
public:
    static constexpr double kBannerSeconds = 2;
    static constexpr float kBadgeHeight = 2.3f;  // world units over the runner, above its name tag

    Ref<NextOutTracker> tracker;  // searched again while missing
    WidgetRef<GameObject> badge{"nextOutBadge"};
    WidgetRef<GameObject> banner{"knockOutBanner"};
    WidgetRef<Text> bannerText{"textKnockOut"};
    Vector2 bannerRest{0, -250};  // reference pixels from the top
    // Readouts the badge and banner never sit on (standings, lap counter, jump button, hint).
    std::vector<Ref<GameObject>> keepClear;

    void LateUpdate() override;

private:
    void PlaceBadge(NextOutTracker* t);
    // `at` (the centre, from the screen's centre) moved off every shown keepClear widget,
    // toward the middle of the screen.
    Vector2 Clear(Vector2 at, Vector2 size) const;
    void PlaceBanner(NextOutTracker* t);
    Vector2 badgeSize_{};
    double pulse_ = 0;
    // The knock-out and language the banner's words were last said for.
    double bannerSaidFor_ = -1;
    std::string bannerSaidIn_;
};

// Builds the badge and the banner under the level's interface.
NextOutWarning* BuildNextOutWarning(World& world, GameObject* uiLevel);

} // namespace mk
