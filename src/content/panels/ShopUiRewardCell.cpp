/*
 * Hides the buy button again each frame, in LateUpdate, after the frame's Update calls may have
 * shown it.
 */
#include "content/panels/ShopUiRewardCell.h"

#include "play/menus/ItemShop.h"
#include "play/menus/Shop.h"

namespace mk {

void ShopRewardCell::LateUpdate() {
    Shop* s = shop.get();
    ItemShop* c = cell.get();
    if (!s || !c || s->curItem.get() != c || c->GetBuyManeken()) return;
    if (GameObject* buy = s->btnBuyManeken.get(); buy && buy->activeSelf()) buy->SetActive(false);
}

} // namespace mk
