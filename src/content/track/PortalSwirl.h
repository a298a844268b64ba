#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

// A teleport's portal: a glowing ring in its pair's colour with a swirl turning inside and
// sparks circling it.
class PortalSwirl : public Component {
public:
    Ref<ShapeRenderer> renderer;
    Vector2 size{1, 2.2f};  // the portal's oval
    Color color{0.6f, 0.3f, 1, 1};
    float turnSpeed = 120;  // degrees per second

    void Start() override;
    void OnWillDraw() override;
    void Draw(float seconds);
};

} // namespace mk
