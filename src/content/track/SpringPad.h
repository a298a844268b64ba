#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

// A spring: a pad on a coil on a base plate. When a runner lands on it the coil squashes and
// bounces back, wobbling as it settles.
class SpringPad : public Component {
public:
    Ref<ShapeRenderer> renderer;
    Vector2 size{1, 0.8f};  // the spring's box, centred on the object
    Color pad{0.91f, 0.22f, 0.27f, 1};
    Color metal{0.7f, 0.74f, 0.8f, 1};

    // How far the pad is pushed down now, as a fraction of the coil (negative: stretched).
    float Squash() const { return squash_; }
    // A runner touched it: the coil gives.
    void Press();

    void Start() override;
    void FixedUpdate() override;
    void OnWillDraw() override;

private:
    void Draw();
    float squash_ = 0, speed_ = 0;
    float cooldown_ = 0;
};

} // namespace mk
