#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

// A widget that shows world renderers inside its RectTransform: those on `layer` found under
// `root` (this object when unset), as a small camera centred on root's point `viewCenter`
// that sees `viewHeight` units from the rect's bottom to its top; the main camera leaves that
// layer out (Camera::cullingMask) so the models show in the widget alone.
class ModelView : public Component {
public:
    Ref<GameObject> root;
    int layer = 0;
    Vector2 viewCenter{0, 0.9f};  // in root's local space
    float viewHeight = 2.4f;      // world units
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
