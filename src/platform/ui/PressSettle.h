#pragma once
#include "platform/Component.h"

namespace mk {

class GameObject;

// On a panel that comes up by itself (the end of a race): its widgets take the player's key,
// pad and pointer presses only once it has been shown for a moment and a press begins after
// that, so a jump pressed as the panel appears never presses what it offers.
class PressSettle : public Component {
public:
    static constexpr double kSeconds = 0.4;  // real time, whatever the game's clock does

    void OnEnable() override;
    bool IsBehaviour() const override { return false; }

    // False while `widget` sits on a shown panel that has not settled yet.
    static bool Settled(const GameObject& widget);

private:
    double shownAt_ = 0;
};

} // namespace mk
