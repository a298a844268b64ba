#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class Rigidbody2D;

// A prismatic joint between this object's body and `connectedBody` (or the world), along
// `angle` degrees.
class SliderJoint2D : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    float angle = 0;
    bool useLimits = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;

    SliderJoint2D();
    ~SliderJoint2D() override;
    bool IsBehaviour() const override { return false; }
    void Start() override;
    void OnDestroy() override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
