#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace mk {

class ItemShop;
class Shop;

// The reward skin is won by watching a video on the victory screen, never bought: while its
// cell is the one picked and the skin is not owned, the shop's buy button stays away.
class ShopRewardCell : public Component {
public:
    Ref<Shop> shop;
    Ref<ItemShop> cell;

    void LateUpdate() override;
};

} // namespace mk
