#pragma once
#include <cstdint>

#include "platform/Component.h"

namespace mk {

// The tutorial's jump control counts its taps; the count starts again with every scene load.
class training : public Component {
public:
    std::int32_t countTap = 0;

    void AddJump();

    bool IsBehaviour() const override { return false; }
};

} // namespace mk
