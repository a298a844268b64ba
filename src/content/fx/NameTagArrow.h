#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mk {

class CanvasName;

// The bouncing arrow of a name tag. It wears the colour the tag gives its runner's text, and
// the tag starts right over its runner instead of flying in from where it was made.
class NameTagArrow : public Component {
public:
    Ref<CanvasName> tag;
    Ref<RectTransform> rect;
    Ref<Image> fill;
    float restY = 34;     // reference pixels above the tag's bottom
    float bounce = 9;     // reference pixels
    float frequency = 2;  // bounces per second

    void LateUpdate() override;

private:
    bool placed_ = false;
};

} // namespace mk
