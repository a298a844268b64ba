#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// Shows `line` for a few seconds when a link the game opened could not be opened (a desktop
// has no store app): the player is told instead of left waiting.
class UiLinkFailure : public Component {
public:
    Ref<GameObject> line;
    static constexpr double kShownSeconds = 4;

    void OnEnable() override;
    void Update() override;

private:
    double shownUntil_ = -1;
};

} // namespace mk
