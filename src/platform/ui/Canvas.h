#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace mk {

// Root of a widget tree. Screen space: scaled from the 1920×1080 reference. World space:
// widgets drawn at the canvas object's world position (name tags), `pixelsPerUnit` reference
// pixels per world unit; the canvas's own RectTransform pivot (else the reference centre) sits
// on that position. Canvases draw by `sortingOrder` (then creation), world-space ones first,
// through the main camera unless their object is on layer 5 or 8. A canvas inside another
// canvas's tree draws as part of it.
class Canvas : public Component {
public:
    bool worldSpace = false;
    float pixelsPerUnit = 100;
    int sortingOrder = 0;
    bool IsBehaviour() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t drawSequence = 0;  // renderer bookkeeping
};

} // namespace mk
