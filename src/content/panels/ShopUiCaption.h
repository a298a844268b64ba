#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

namespace mk {

class Shop;

// Names what the shop's preview shows: the cell clicked last, else the active item of the
// page that is open.
class ShopCaption : public Component {
public:
    Ref<Shop> shop;
    Ref<Text> text;

    void LateUpdate() override;
};

} // namespace mk
