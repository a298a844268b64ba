#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// The main menu's star: the player's active skin dancing its active victory dance. Changes
// of either in the shop show here as soon as they are made.
class MenuHero : public Component {
public:
    float scale = 2.5f;

    void Start() override;
    void Update() override;

private:
    void Rebuild();
    Ref<GameObject> figure_;
    int skin_ = -1;
    int dance_ = -1;
};

} // namespace mk
