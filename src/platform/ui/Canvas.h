#pragma once
#include "platform/Component.h"

namespace mk {

// Root of a widget tree. Screen space: scaled from the 1920×1080 reference. World space:
// widgets drawn at the canvas object's world position (name tags), `pixelsPerUnit` reference
// pixels per world unit.
class Canvas : public Component {
public:
    bool worldSpace = false;
    float pixelsPerUnit = 100;
    int sortingOrder = 0;
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
