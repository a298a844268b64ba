#pragma once
#include "platform/Component.h"

namespace mk {

// A direction marker (physics layer 21): a runner touching it takes `right` as its direction.
class ReturnEffect : public Component {
public:
    static constexpr int kLayer = 21;

    bool right = false;

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
