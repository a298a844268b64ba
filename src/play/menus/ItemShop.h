#pragma once
#include <string>

#include "play/menus/TypeItem.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// One cell of the shop: an item of one kind and id with its price, its price tag and the glow
// that marks the active item of the page.
class ItemShop : public Component {
public:
    TypeItem typeItem = TypeItem::skin;
    int idItem = 0;
    bool isBuy = false;        // owned; computed
    int price = 0;
    WidgetRef<Text> textPrice{"textPrice"};
    bool activeItem = false;   // the active item of its kind; computed
    WidgetRef<GameObject> obPrice{"obPrice"};
    Ref<GameObject> obUse;
    Ref<GameObject> obDontUse;
    WidgetRef<GameObject> glow_green{"glow_green"};
    WidgetRef<GameObject> back_Glow_green{"back_Glow_green"};
    std::string sprite_green;
    WidgetRef<GameObject> glow_blue{"glow_blue"};
    WidgetRef<GameObject> back_Glow_blue{"back_Glow_blue"};
    std::string sprite_blue;
    WidgetRef<Image> imageSp{"imageSp"};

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
