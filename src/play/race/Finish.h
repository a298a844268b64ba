#pragma once
#include "platform/Component.h"

namespace mk {

class Collider2D;

// The finish line: a trigger that hands each runner's passage to the runner itself.
class Finish : public Component {
public:
    // Only box colliders count, so that a runner's other shapes cannot count one passage twice.
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace mk
