#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {

// The victory effect over a winner: a burst of confetti, stars or fireworks that flies out,
// tumbles and falls, fades, and removes its object when it is over.
class WinBurst : public Component {
public:
    enum class Style { Confetti, Stars, Fireworks };

    Ref<ShapeRenderer> renderer;
    Style style = Style::Confetti;
    float lifetime = 3;  // seconds until the object is destroyed
    std::uint32_t seed = 12345;

    float Age() const { return age_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void Start() override;
    void Update() override;
    void OnWillDraw() override;

private:
    struct Particle {
        Vector2 position;  // relative to the object
        Vector2 velocity;
        float angle = 0, spin = 0;
        float size = 0.1f;
        float delay = 0;   // fireworks shells open one after another
        float fadeFrom = 0.6f;  // fraction of the lifetime where fading starts
        Color color;
        int kind = 0;      // 0 paper strip, 1 star, 2 spark
    };
    float Next();
    void Spawn();
    void Draw();

    std::vector<Particle> particles_;
    float age_ = 0;
    bool done_ = false;
};

} // namespace mk
