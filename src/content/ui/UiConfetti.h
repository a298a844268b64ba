#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace mk {

class GameObject;
class World;

// Paper bits drifting down over a celebration, swaying as they fall and coming round again
// at the top. Each bit's path is fixed by its index, so the same frame looks the same on every
// run and the game's random numbers are left alone.
class UiConfetti : public Component {
public:
    struct Bit {
        Ref<RectTransform> rect;
        float x = 0.5f;       // across the area, 0..1
        float speed = 200;    // reference pixels per second
        float sway = 30;      // reference pixels
        float swayRate = 1;   // per second
        float start = 0;      // 0..1 of the fall
    };
    std::vector<Bit> bits;
    Ref<RectTransform> area;

    // Fills `area` (an object with a RectTransform) with `count` bits.
    static UiConfetti* Build(World& world, GameObject* area, int count);

    void OnEnable() override;
    void Update() override;

private:
    void Place();
    double elapsed_ = 0;
};

} // namespace mk
