#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// Keeps a column of widgets (top to bottom, each anchored to the same edge) free of holes:
// the shown ones keep their gaps, move up over the hidden ones and sit centred in the span the
// whole column was built for. Widgets placed at the same height share a slot (a button and its
// stand-in).
class UiColumn : public Component {
public:
    std::vector<Ref<GameObject>> items;

    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }
    void Layout();

private:
    struct Slot {
        std::vector<Ref<GameObject>> members;
        float top = 0, height = 0, gapBefore = 0;
    };
    std::vector<Slot> slots_;
    float spanTop_ = 0, spanHeight_ = 0;
    void Measure();
};

} // namespace mk
