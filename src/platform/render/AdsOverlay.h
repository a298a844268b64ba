#pragma once
#include "platform/ui/RectTransform.h"

namespace mk {

// The close button of the rewarded-video cover, in reference pixels: a press there closes
// the video early (no reward).
inline Rect AdsOverlayCloseRect() { return {1920 - 160, 1080 - 160, 110, 110}; }

} // namespace mk
