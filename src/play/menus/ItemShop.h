#pragma once
#include <string>

#include "play/menus/TypeItem.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace mk {

// One cell of the shop: an item of one kind and id with its price, its price tag and the glow
// that marks the active item of the page.
class ItemShop : public Component {
public:
    TypeItem typeItem = TypeItem::skin;
    int idItem = 0;
    bool isBuy = false;        // owned; computed
    int price = 0;
    Ref<Text> textPrice;
    bool activeItem = false;   // the active item of its kind; computed
    Ref<GameObject> obPrice;
    Ref<GameObject> obUse;
    Ref<GameObject> obDontUse;
    Ref<GameObject> glow_green;
    Ref<GameObject> back_Glow_green;
    std::string sprite_green;
    Ref<GameObject> glow_blue;
    Ref<GameObject> back_Glow_blue;
    std::string sprite_blue;
    Ref<Image> imageSp;

    bool IsBuy() const { return isBuy; }
    void SetIsBuy(bool value) { isBuy = value; }

    void Start() override;

    // Handler of the cell's button: previews the item, and makes it active when owned.
    void ClickItem();
    void upduteVisionItem();
    void ActivationItem();
    bool GetBuyManeken() const;
    bool GetActiveManeken() const;

private:
    void ShowManeken();
};

} // namespace mk
