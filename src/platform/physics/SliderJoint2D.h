#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace mk {

class Rigidbody2D;

// A prismatic joint between the body on this object and `connectedBody` (or the world), along
// `angle` degrees in world space, anchored where the body stands when the joint is made (on
// enabling; again after a change of the fields, at the next physics step).
class SliderJoint2D : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    float angle = 0;
    bool useLimits = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;

    SliderJoint2D();
    ~SliderJoint2D() override;
    // The joint exists (both bodies are there).
    bool IsJoined() const;
    // Travel along the axis since the joint was made.
    float GetTranslation() const;

    bool IsBehaviour() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
