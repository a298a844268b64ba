#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/ObjectTemplate.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

class AdMobScropt;
class ItemShop;
class MenuManager;
class PlayersLevel;

// The shop panel: two pages of cells (skins, win animations), a preview of the player's
// figure, the buy button and a watch-a-video button.
class Shop : public Component {
public:
    Ref<PlayersLevel> playersLevel;
    WidgetRef<GameObject> panelContent{"panelContent"};  // parent of the preview
    Ref<GameObject> cellShop;
    WidgetRef<GameObject> btnBuyManeken{"btnBuyManeken"};
    WidgetRef<Text> btnBuyManekenText{"btnBuyManekenText"};
    const ObjectTemplate* pickManeken = nullptr;  // the last owned skin picked
    Ref<ItemShop> curItem;              // what the buy button buys
    WidgetRef<Button> btnAds{"btnAds"};  // interactable while a video is ready
    Ref<AdMobScropt> adMob;
    std::string inactive;
    std::string active;
    WidgetRef<Button> btnPageCharacters{"btnPageCharacters"};
    WidgetRef<Button> btnPageAnimations{"btnPageAnimations"};
    WidgetRef<GameObject> shopCharacters{"shopCharacters"};
    WidgetRef<GameObject> shopAnimations{"shopAnimations"};
    WidgetRef<GameObject> focusSkins{"focusSkins"};
    WidgetRef<GameObject> focusAnimations{"focusAnimations"};
    WidgetRef<GameObject> notEnoughCoins{
        "notEnoughCoins"}; // shown for a moment when the buy button is pressed short of coins

    static constexpr float kAdsCheckSeconds = 0.5f;
    static constexpr float kNotEnoughCoinsSeconds = 1.6f;

    void OnEnable() override;
    // The buy button looks disabled while the coins do not reach the offered price.
    void Update() override;

    void FillShop();
    // Builds a preview of `maneken` playing win animation `id_anim`; removes no earlier one.
    void ShowManeken(const ObjectTemplate* maneken, int id_anim);
    void SetActiveItem();
    int GetActiveManeken() const;
    void BuyCurManeken();
    void BtnPageCharacters();
    void BtnPageAnimations();

    // The roster, looked up again when missing.
    PlayersLevel* Roster();
    // A runner in the loaded scenes is the previous preview.
    void DestroyPreview();
    // The cells of both pages, shown or not.
    std::vector<ItemShop*> Cells();
    bool CanAfford(const ItemShop& item);

private:
    Coroutine checkAdsBtn();
    void RefreshAdsButton();
    Coroutine showNotEnoughCoins();
    std::uint64_t notEnoughCoinsCue = 0;
    // The menu that keeps the coins, looked up again only when it is gone or hidden: the buy
    // button's look is checked every frame.
    MenuManager* Menu();
    Ref<MenuManager> menu_;
};

} // namespace mk
