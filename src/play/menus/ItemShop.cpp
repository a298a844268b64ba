/*
 * Keeps a shop cell in step with the preference store and handles its click. upduteVisionItem
 * reads ownership and the active id, and ActivationItem turns those two flags into price tag, glow
 * and sprite. A click has the Shop build a preview; an owned item is then stored as active and the
 * shop's cells are refreshed.
 */
#include "play/menus/ItemShop.h"

#include "core/EventAggregator.h"
#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "play/menus/Shop.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "play/race/PlayersLevel.h"

namespace mk {

void ItemShop::Start() { upduteVisionItem(); }

void ItemShop::ClickItem() { ShowManeken(); }

void ItemShop::upduteVisionItem() {
    if (textPrice) textPrice->text = std::to_string(price);
    isBuy = GetBuyManeken();
    activeItem = GetActiveManeken();
    ActivationItem();
}

void ItemShop::ActivationItem() {
    // Only an owned and active item gets the green look; an unowned one ends up blue whatever
    // activeItem says.
    if (isBuy) {
        Show(obPrice, false);
        if (activeItem) {
            Show(glow_blue, false);
            Show(back_Glow_blue, false);
            Show(glow_green, true);
            Show(back_Glow_green, true);
            if (imageSp) imageSp->sprite = sprite_green;
            return;
        }
    } else {
        Show(obPrice, true);
    }
    Show(glow_green, false);
    Show(back_Glow_green, false);
    Show(glow_blue, true);
    Show(back_Glow_blue, true);
    if (imageSp) imageSp->sprite = sprite_blue;
}

bool ItemShop::GetBuyManeken() const {
    return typeItem == TypeItem::animation ? Progress::IsAnimOwned(idItem) : Progress::IsSkinOwned(idItem);
}

bool ItemShop::GetActiveManeken() const {
    const char* key = typeItem == TypeItem::animation ? PrefKeys::kActiveAnim : PrefKeys::kActiveManeken;
    // With nothing stored yet, item 0 counts as the active one of its kind.
    if (!PlayerPrefs::HasKey(key)) return idItem == 0;
    return PlayerPrefs::GetInt(key) == idItem;
}

void ItemShop::ShowManeken() {
    Shop* shop = FindObjectOfType<Shop>();
    if (!shop) return;
    shop->DestroyPreview();
    // Set before the ownership check, because the buy button sells whatever curItem points to.
    shop->curItem = this;

    PlayersLevel* roster = shop->Roster();
    const bool skin = typeItem == TypeItem::skin;
    // The preview pairs the clicked item with the active one of the other kind: clicking animation
    // 3 shows the active skin with animation 3.
    const int skinId = skin ? idItem : Progress::ActiveSkin();
    const int animId = skin ? Progress::ActiveAnim() : idItem;
    const ObjectTemplate* maneken = roster ? roster->GetManekenTemplate(skinId) : nullptr;
    shop->ShowManeken(maneken, animId);

    if (!GetBuyManeken()) {
        Show(shop->btnBuyManeken, true);
        if (shop->btnBuyManekenText) shop->btnBuyManekenText->text = std::to_string(price);
        return;
    }
    Show(shop->btnBuyManeken, false);
    if (skin) {
        shop->pickManeken = maneken;
        PlayerPrefs::SetInt(PrefKeys::kActiveManeken, idItem);
        if (roster) roster->player.id = roster->GetPlayerIdPrefab();
        EventAggregator::TriggerEvent(BusEvents::kUpdantePlayer);
    } else {
        PlayerPrefs::SetInt(PrefKeys::kActiveAnim, idItem);
    }
    shop->SetActiveItem();
}

} // namespace mk
