/*
 * Runs the shop: two pages of cells, a live preview of the runner, and the purchase of the picked
 * item. FillShop is the common reset, used on enabling and on each page change; it drops the pick,
 * refreshes the cells and rebuilds the preview. Update keeps the buy button's look in step with
 * the coins, and BuyCurManeken checks everything again before it takes them. Ownership and active
 * ids live in the preference store, which the cells read back through SetActiveItem.
 */
#include "play/menus/Shop.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/PrefKeys.h"
#include "core/Progress.h"
#include "play/menus/ItemShop.h"
#include "play/menus/MenuManager.h"
#include "platform/PreferenceStore.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"
#include "play/track/PhysicsLayers.h"
#include "services/AdMobScropt.h"
#include "services/AnalyticsEvents.h"

namespace mk {

namespace {

int CoinsAfterPaying(int coins, int price) {
    // Subtracts in 64 bits and clamps, so the result cannot wrap: 120 coins less 100 leave 20, and
    // a price of -1 at the top of int stays at the top.
    const std::int64_t left = static_cast<std::int64_t>(coins) - price;
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

void Shop::OnEnable() {
    adMob = FindObjectOfType<AdMobScropt>();
    playersLevel = FindObjectOfType<PlayersLevel>();
    Show(notEnoughCoins, false);
    FillShop();
    // Called at once because checkAdsBtn waits before its first check; the button would show an
    // old state until then.
    RefreshAdsButton();
    StartCoroutine(checkAdsBtn());
}

Coroutine Shop::checkAdsBtn() {
    for (;;) {
        co_await WaitForSeconds{kAdsCheckSeconds};
        RefreshAdsButton();
    }
}

void Shop::RefreshAdsButton() {
    if (!adMob) adMob = FindObjectOfType<AdMobScropt>();
    const AdMobScropt* ads = adMob.get();
    // With no ad service found the button is disabled, not left as it was.
    if (Button* button = btnAds.get()) button->interactable = ads && ads->RewardedVideoEnter();
}

PlayersLevel* Shop::Roster() {
    if (!playersLevel) playersLevel = FindObjectOfType<PlayersLevel>();
    return playersLevel.get();
}

void Shop::DestroyPreview() {
    // Takes the first runner found in the scene, so the preview is expected to be the only one
    // there.
    if (Movement* previous = FindObjectOfType<Movement>()) Destroy(&previous->gameObject());
}

void Shop::FillShop() {
    // What the preview and the buy button offered belongs to the page or visit it was picked on.
    curItem = nullptr;
    Show(btnBuyManeken, false);
    SetActiveItem();
    PlayersLevel* roster = Roster();
    // The old preview goes before the new one is made; the search in DestroyPreview could
    // otherwise pick the new one.
    DestroyPreview();
    if (roster) ShowManeken(roster->GetManekenTemplate(roster->player.id), Progress::ActiveAnim());
}

void Shop::ShowManeken(const ObjectTemplate* maneken, int id_anim) {
    if (!maneken) return;
    GameObject* parent = panelContent.get();
    GameObject* preview = Instantiate(*maneken, parent ? &parent->transform() : nullptr);
    if (!preview) return;
    layers::SetDisplayLayer(*preview, layers::kShopPreview);
    // A kinematic body is not pulled by gravity, so the preview stays where it was placed.
    if (auto* body = preview->GetComponent<Rigidbody2D>()) body->SetBodyType(RigidbodyType2D::Kinematic);
    if (auto* runner = preview->GetComponent<Movement>()) {
        runner->isMenu = true;
        runner->win = true;
        // The player's own runner, under the player's name.
        if (MenuManager* menu = Menu()) runner->namePlayer = menu->GetNamePlayer();
        runner->idAnimation = id_anim;
    }
}

int Shop::GetActiveManeken() const {
    const GameObject* skins = shopCharacters.get();
    // The page on show picks the key: skins while shopCharacters is active, dances otherwise,
    // including when that page is null.
    const char* key = skins && skins->activeSelf() ? PrefKeys::kActiveManeken : PrefKeys::kActiveAnim;
    return PlayerPrefs::GetInt(key, 0);
}

std::vector<ItemShop*> Shop::Cells() {
    GameObject* skins = shopCharacters.get();
    GameObject* dances = shopAnimations.get();
    if (!skins && !dances) return FindObjectsOfType<ItemShop>();
    std::vector<ItemShop*> cells;
    for (GameObject* page : {skins, dances}) {
        if (!page) continue;
        // Passing true includes inactive children, which brings in the cells of the hidden page.
        for (ItemShop* cell : page->GetComponentsInChildren<ItemShop>(true)) cells.push_back(cell);
    }
    return cells;
}

void Shop::SetActiveItem() {
    // Every cell of both pages reads ownership and the active id of its own kind from the
    // store, so a page that was hidden during a purchase is right when it opens again.
    for (ItemShop* cell : Cells()) cell->upduteVisionItem();
}

MenuManager* Shop::Menu() {
    MenuManager* menu = menu_.get();
    // An inactive menu is looked up again too, not just a missing one, so coins are read and paid
    // through a menu in use.
    if (!menu || !menu->gameObject().activeInHierarchy()) menu_ = menu = FindObjectOfType<MenuManager>();
    return menu;
}

bool Shop::CanAfford(const ItemShop& item) {
    const MenuManager* menu = Menu();
    return menu && menu->GetCoins() >= item.price;
}

void Shop::Update() {
    GameObject* buy = btnBuyManeken.get();
    Button* button = buy ? buy->GetComponent<Button>() : nullptr;
    if (!button) return;
    const ItemShop* item = curItem.get();
    // Worked out each frame, so coins gained while the shop is open clear the dimming. The button
    // is dimmed, not disabled, so a press can still reach BuyCurManeken and show the
    // not-enough-coins message. With no item picked it is not dimmed.
    button->dimmed = item && !CanAfford(*item);
}

Coroutine Shop::showNotEnoughCoins() {
    Show(notEnoughCoins, true);
    co_await WaitForSeconds{kNotEnoughCoinsSeconds};
    Show(notEnoughCoins, false);
}

void Shop::BuyCurManeken() {
    MenuManager* menu = Menu();
    ItemShop* item = curItem.get();
    if (!menu || !item) return;
    // An item already owned is not sold twice; one picked on the other page is not sold here.
    if (item->GetBuyManeken() || !item->gameObject().activeInHierarchy()) return;
    const int coins = menu->GetCoins();
    if (coins < item->price) {
        if (notEnoughCoins) {
            // Stops the earlier cue first; its ending would otherwise hide the new message too
            // soon.
            StopCoroutine(notEnoughCoinsCue);
            notEnoughCoinsCue = StartCoroutine(showNotEnoughCoins());
        }
        return;
    }

    // Coins and ownership are written in this one call, so the store's end-of-frame write-out
    // carries both or neither.
    menu->SetCoins(CoinsAfterPaying(coins, item->price));
    const int id = item->idItem;
    // Buying also makes the item active, so each branch writes ownership and the active id under
    // the keys of its own kind.
    if (item->typeItem == TypeItem::animation) {
        PlayerPrefs::SetInt(PrefKeys::AnimOwned(id), 1);
        PlayerPrefs::SetInt(PrefKeys::kActiveAnim, id);
        Analytics::LogEvent(AnalyticsEvents::AnimEvent(id));
    } else {
        PlayerPrefs::SetInt(PrefKeys::ManekenOwned(id), 1);
        PlayerPrefs::SetInt(PrefKeys::kActiveManeken, id);
        if (PlayersLevel* roster = Roster()) roster->player.id = roster->GetPlayerIdPrefab();
        AnalyticsEvents::LogSelectContent(id);
    }

    Show(btnBuyManeken, false);
    // Refreshes all the cells, because the item active until now has to lose its mark as well.
    SetActiveItem();
}

// Sets both pages and both focus marks, so the result is the same whichever page was open.
void Shop::BtnPageCharacters() {
    Show(shopCharacters, true);
    Show(shopAnimations, false);
    Show(focusSkins, true);
    Show(focusAnimations, false);
    FillShop();
}

// Once shopCharacters is hidden, GetActiveManeken answers with the active dance instead of the
// skin.
void Shop::BtnPageAnimations() {
    Show(shopCharacters, false);
    Show(shopAnimations, true);
    Show(focusSkins, false);
    Show(focusAnimations, true);
    FillShop();
}

} // namespace mk
