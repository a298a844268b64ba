#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mk {

// A picture: `sprite` names one of the content's procedural shapes (a rounded panel, an icon).
class Image : public Component {
public:
    std::string sprite = "panel";
    Color color{1, 1, 1, 1};
    float cornerRadius = 24;  // reference pixels, for rounded shapes
    bool raycastTarget = false;
    bool IsBehaviour() const override { return false; }
};

} // namespace mk
