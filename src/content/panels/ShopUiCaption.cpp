/*
 * Names the shown item after each frame's updates by looking its id up in the skin table or the
 * dance list; an unknown id gives an empty caption.
 */
#include "content/panels/ShopUiCaption.h"

#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/Skins.h"
#include "core/Progress.h"
#include "play/menus/ItemShop.h"
#include "play/menus/Shop.h"
#include "platform/Translation.h"

namespace mk {
namespace {

std::string SkinName(int id) {
    const SkinInfo* skin = Skins::Find(id);
    return skin ? Tr(skin->name) : std::string();
}

std::string DanceName(int id) {
    for (const WinDance& d : WinDances())
        if (d.id == id) return Tr(d.name);
    return {};
}

} // namespace

void ShopCaption::LateUpdate() {
    const Shop* s = shop.get();
    Text* label = text.get();
    if (!s || !label) return;
    // A picked cell wins over whichever page is open, even while its item is not the active one.
    if (const ItemShop* item = s->curItem.get()) {
        label->text = item->typeItem == TypeItem::skin ? SkinName(item->idItem) : DanceName(item->idItem);
        return;
    }
    const GameObject* skins = s->shopCharacters.get();
    label->text = skins && skins->activeSelf() ? SkinName(Progress::ActiveSkin()) : DanceName(Progress::ActiveAnim());
}

} // namespace mk
