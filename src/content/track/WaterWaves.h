#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

// A pool of water: a see-through body with a rolling, glinting surface along its top edge.
class WaterWaves : public Component {
public:
    Ref<ShapeRenderer> renderer;
    Vector2 size{4, 2};  // the pool, centred on the object
    Color color{0.23f, 0.65f, 0.91f, 1};
    float waveHeight = 0.07f;
    float waveLength = 1.3f;
    float speed = 0.6f;  // wave lengths per second

    void Start() override;
    void OnWillDraw() override;
    void Draw(float seconds);
};

} // namespace mk
