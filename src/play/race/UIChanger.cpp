/*
 * Shows the menu and money panels in build index 0, the level panel in any other scene.
 */
#include "play/race/UIChanger.h"

#include "platform/Scene.h"

namespace mk {

void UIChanger::Start() {
    const bool menu = SceneManager::GetActiveScene().buildIndex == 0;
    Show(UIMenu, menu);
    Show(panelMoney, menu);
    Show(UILevel, !menu);
}

} // namespace mk
