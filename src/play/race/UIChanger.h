#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace mk {

// Switches the widget layout shared by the menu and the level scenes to the form of the scene
// it wakes up in. Decided once; the menus change these objects later on their own.
class UIChanger : public Component {
public:
    Ref<GameObject> UIMenu;
    Ref<GameObject> panelMoney;
    Ref<GameObject> UILevel;

    void Start() override;
};

} // namespace mk
