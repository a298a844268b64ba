#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

// The dust a runner kicks up (its controller's `goSmoke`): while the object is shown, puffs
// leave the feet, drift back against the run direction, swell and fade. Puffs stay where they
// were kicked up, so the runner leaves them behind. The controller mirrors this object along
// with the runner, so the run direction is read from the runner's scale, not from ours.
class DustTrail : public Component {
public:
    Ref<ShapeRenderer> renderer;
    Color color{0.93f, 0.86f, 0.74f, 0.85f};
    float interval = 0.075f;  // seconds between puffs
    float lifetime = 0.5f;

    // A landing: a ring of puffs at the next frame the dust is shown.
    void Burst();
    int PuffCount() const { return static_cast<int>(puffs_.size()); }

    void OnEnable() override;
    void Update() override;
    void OnWillDraw() override;

private:
    struct Puff {
        Vector2 position;  // world
        Vector2 velocity;
        float age = 0;
        float life = 0.5f;
        float size = 0.1f;
    };
    float Next();  // 0..1, the trail's own sequence (the shared generator stays the race's)
    void Emit(Vector2 at, Vector2 velocity, float size);
    void Draw();

    std::vector<Puff> puffs_;
    float untilNext_ = 0;
    double burstAsked_ = -1;
    std::uint32_t seed_ = 0x9E3779B9u;
};

} // namespace mk
