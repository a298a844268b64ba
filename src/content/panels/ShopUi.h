#pragma once
#include "platform/GameObject.h"

namespace mk {

class MenuManager;
class Shop;
class World;

// The shop panel (hidden): the preview of the player's figure, the buy and video buttons,
// the page tabs and a cell for every skin and every victory dance, prices rising.
Shop* BuildShopPanel(World& world, GameObject* parent, MenuManager& menu);

} // namespace mk
