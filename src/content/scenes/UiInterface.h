#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Words.h"

namespace mk {

class LevelLoader;
class MenuManager;
class Shop;
class UIChanger;
class World;

// The interface every scene shares: the menu controller with its panels, the coin panel, the
// loading panel and the dialogs. The menu scene adds the shop; a level scene adds its race
// widgets under `uiLevel`.
enum class InterfaceForm { Menu, Level };

struct Interface {
    Ref<GameObject> canvas;
    Ref<MenuManager> menu;
    Ref<UIChanger> changer;
    Ref<GameObject> uiMenu;      // "UIMenu": the menu-only widgets
    Ref<GameObject> uiLevel;     // "UILevel": the level-only widgets
    Ref<GameObject> panelMoney;  // "PanelMoney"
    Ref<LevelLoader> loader;
    Ref<Shop> shop;              // menu form only
};

// `levelTitle` names the level on its win panel (level form). `parSeconds` holds each level's par
// time for the level map (menu form); without it every level of the scene list shows none.
Interface BuildInterface(World& world, InterfaceForm form, const Words& levelTitle = {},
                         const std::vector<double>& parSeconds = {});

} // namespace mk
