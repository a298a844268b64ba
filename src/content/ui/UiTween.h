#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mk {

// Moves a widget of the interface on real time, so a slow or fast game clock does not change
// how the interface moves.
class UiTween : public Component {
public:
    enum class Kind {
        Bob,    // `rect` floats back and forth along `offset` (reference pixels), `frequency` times a second
        Pulse,  // `rect` grows and shrinks by `amount` of its size, `frequency` times a second
        PopIn,  // each time shown, `rect` drops in from `offset` after `delay` and settles over
                // `duration` with a little overshoot
        Spin,   // `image` steps through the sprites `prefix`0 .. `prefix`(steps-1), `frequency` steps a second
    };

    // Added to `object` with the kind's usual numbers: the hint hand's bob, the breathing of
    // the button that moves the game on, a panel's drop, a sunburst's turn.
    static UiTween* Add(GameObject& object, Kind kind);

    Kind kind = Kind::Bob;
    Ref<RectTransform> rect;
    Ref<Image> image;
    Vector2 offset{0, 18};
    float frequency = 1.4f;
    float amount = 0.045f;
    float duration = 0.42f;
    float delay = 0;
    std::string prefix = "rays";
    int steps = 16;

    void OnEnable() override;
    void Update() override;

private:
    // Sine of a phase that runs `frequency` turns a second.
    float Wave();

    Vector2 home_{};  // the rect's own position (Bob, PopIn) or size (Pulse)
    bool hasHome_ = false;
    double phase_ = 0;
    float elapsed_ = 0;
    bool done_ = true;
};

} // namespace mk
