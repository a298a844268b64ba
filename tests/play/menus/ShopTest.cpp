/*
 * Drives the shop panel of the main menu: a test fills the preference store, opens the shop,
 * clicks cells or the buy button, and compares the store, the cells' glows and price tags, the buy
 * button and the preview runner. A click on an owned item puts it on at once; a click on any other
 * only previews and offers it until BuyCurManeken pays for it. Keys must be set before Open to
 * count from the start, and a frame is run after a click or a page change before the preview is
 * read. Coins start at 50 unless a test stores another sum.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TempDirs.h"
#include "support/MenuFixture.h"
#include "core/EventAggregator.h"
#include "platform/PreferenceStore.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/track/PhysicsLayers.h"

using namespace mk;
using namespace mk::test;

namespace {

using Names = std::vector<std::string>;

// The main menu with the shop open and its cells refreshed.
struct ShopGame : MenuGame {
    explicit ShopGame(bool withAds = true) : MenuGame(2, withAds) {}

    // Runs one frame because the cells set up their glows and price tags in it. The events of
    // entering and opening are cleared last, so a test about the opening event itself has to call
    // OpenShop directly.
    void Open() {
        Enter(0);
        ui.menu->OpenShop();
        world.Frame(kFrame);  // the cells' first frame
        analytics.events.clear();
    }
    Cell& Skin(int id) { return Find(ui.skins, id); }
    Cell& Anim(int id) { return Find(ui.anims, id); }
    Shop& shop() { return *ui.shop; }

    // Id of the template the preview was made from, -1 without exactly one preview.
    int PreviewSkin() {
        Movement* preview = OnlyRunner(world);
        if (!preview) return -1;
        const std::string& n = preview->gameObject().name;
        return std::stoi(n.substr(std::string("maneken").size()));
    }
    int PreviewAnim() {
        Movement* preview = OnlyRunner(world);
        return preview ? preview->idAnimation : -1;
    }

private:
    // Throws for an unknown id, so a mistyped id fails the test with a message and no caller has
    // to deal with a null cell.
    static Cell& Find(std::vector<Cell>& cells, int id) {
        for (Cell& c : cells)
            if (c.item->idItem == id) return c;
        throw std::runtime_error("no cell " + std::to_string(id));
    }
};

TEST(Shop, FreshStoreGlowsAndPreview) {
    ShopGame g;
    g.Open();
    EXPECT_TRUE(g.ui.shopPanel->activeSelf());
    EXPECT_TRUE(g.ui.PanelMoney->activeSelf());
    EXPECT_FALSE(g.ui.btnBuyManeken->activeSelf());
    for (const Cell& c : g.ui.skins) {
        SCOPED_TRACE(c.item->idItem);
        // In a fresh store only item 0 is owned, and it is also the one worn. It is therefore the
        // single green cell without a price tag.
        EXPECT_EQ(c.item->IsBuy(), c.item->idItem == 0);
        EXPECT_EQ(c.PriceTag(), c.item->idItem != 0);
        EXPECT_EQ(c.Green(), c.item->idItem == 0);
        EXPECT_EQ(c.Blue(), c.item->idItem != 0);
        EXPECT_EQ(c.textPrice->text, std::to_string(c.item->price));
    }
    // The animation cells sit on a page that is hidden at first, so their first frame comes only
    // after the switch.
    g.shop().BtnPageAnimations();
    g.world.Frame(kFrame);  // the animation cells' first frame
    for (const Cell& c : g.ui.anims) {
        SCOPED_TRACE(c.item->idItem);
        EXPECT_EQ(c.PriceTag(), c.item->idItem != 0);
        EXPECT_EQ(c.Green(), c.item->idItem == 0);
    }
    EXPECT_EQ(g.PreviewSkin(), 0);
    EXPECT_EQ(g.PreviewAnim(), 0);
}

TEST(Shop, OpeningLogsOnceAndLeavesOnePreview) {
    ShopGame g;
    g.Enter(0);
    g.analytics.events.clear();
    // Calls OpenShop directly, since ShopGame::Open would clear the event looked for here.
    g.ui.menu->OpenShop();
    EXPECT_EQ(g.analytics.Names(), Names{"Open_shop"});
    ASSERT_NE(OnlyRunner(g.world), nullptr);
    g.ui.menu->CloseShop();
    g.ui.menu->OpenShop();
    g.world.Frame(kFrame);
    // OnlyRunner gives null unless there is exactly one runner, so a preview left over from the
    // first opening would fail here.
    EXPECT_NE(OnlyRunner(g.world), nullptr);
}

// Layer 8 on the root and two levels below it, a body that neither falls nor collides, a
// runner that stands and plays its win animation.
TEST(Shop, PreviewIsAStandingWinnerOnThePreviewLayer) {
    ShopGame g;
    PlayerPrefs::SetInt("ActiveAnim", 2);
    PlayerPrefs::SetInt("ActiveManeken", 3);
    PlayerPrefs::SetString("NamePlayer", "Ann");
    // The keys were stored after the fixture was built, so the roster has to read them again
    // before the shop shows its player.
    g.roster->SetActiveManeken();
    g.Open();
    Movement* preview = OnlyRunner(g.world);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->namePlayer, "Ann") << "the player's own runner";
    GameObject& root = preview->gameObject();
    EXPECT_EQ(root.name, "maneken3");
    EXPECT_EQ(root.transform().GetParent(), &g.ui.panelContent->transform());
    EXPECT_EQ(root.GetLayer(), layers::kShopPreview);
    // Starts at -1, so a tree without a "hand" fails the check below instead of skipping it.
    int deep = -1;
    root.VisitTree([&](GameObject& o) {
        if (o.name == "armature" || o.name == "spine" || o.name == "hat") {
            EXPECT_EQ(o.GetLayer(), layers::kShopPreview) << o.name;
        }
        if (o.name == "hand") deep = o.GetLayer();
        return true;
    });
    EXPECT_EQ(deep, test::kDeepLayer) << "three levels down keeps its layer";
    // A kinematic body is moved by neither gravity nor contacts, which keeps the figure standing
    // in the panel.
    EXPECT_EQ(root.GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(preview->isMenu);
    EXPECT_TRUE(preview->win);
    EXPECT_EQ(preview->idAnimation, 2);
}

TEST(Shop, ClickingAnOwnedSkinWearsItAtOnce) {
    ShopGame g;
    PlayerPrefs::SetInt("Maneken2", 1);
    g.Open();
    int updates = 0;
    // Counts the announcements of a changed player. It starts listening in OnEnable and stops in
    // OnDisable with an equal Listener, so no handler is left behind for a disabled object. Hit
    // writes through `n`, so `n` has to be set before the first event arrives.
    struct Counter : Component {
        int* n = nullptr;
        void OnEnable() override { EventAggregator::StartListening("UpdantePlayer", Listener::Of(this, &Counter::Hit)); }
        void OnDisable() override { EventAggregator::StopListening("UpdantePlayer", Listener::Of(this, &Counter::Hit)); }
        void Hit() { ++*n; }
    };
    g.world.CreateObject("counter")->AddComponent<Counter>()->n = &updates;
    ASSERT_TRUE(g.Skin(2).item->IsBuy());
    g.Skin(2).item->ClickItem();
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveManeken"), 2);
    EXPECT_EQ(g.roster->player.id, 2);
    // One click makes one announcement; a second would have listeners redo their work.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(g.Skin(2).Green());
    EXPECT_TRUE(g.Skin(0).Blue());
    EXPECT_FALSE(g.ui.btnBuyManeken->activeSelf());
    // Putting on something already owned is free.
    EXPECT_EQ(g.ui.menu->GetCoins(), 50);
    EXPECT_EQ(g.shop().pickManeken, g.characters[2].get());
    g.world.Frame(kFrame);
    EXPECT_EQ(g.PreviewSkin(), 2);
}

TEST(Shop, ClickingASkinNotOwnedPreviewsItAndOffersIt) {
    ShopGame g;
    PlayerPrefs::SetInt("ActiveAnim", 1);
    g.Open();
    g.Skin(1).item->ClickItem();
    g.world.Frame(kFrame);
    EXPECT_EQ(g.PreviewSkin(), 1);
    EXPECT_EQ(g.PreviewAnim(), 1) << "with the active animation";
    EXPECT_TRUE(g.ui.btnBuyManeken->activeSelf());
    EXPECT_EQ(g.ui.btnBuyManekenText->text, "100");
    // A preview stores nothing: the key is still missing and the roster keeps player 0, so closing
    // the shop now would change nothing for the next race.
    EXPECT_FALSE(PlayerPrefs::HasKey("ActiveManeken"));
    EXPECT_EQ(g.roster->player.id, 0);
    EXPECT_TRUE(g.Skin(0).Green());
    EXPECT_TRUE(g.Skin(1).Blue());
}

TEST(Shop, ClickingAnimationsPreviewsThemOnTheWornSkin) {
    ShopGame g;
    PlayerPrefs::SetInt("ActiveManeken", 2);
    PlayerPrefs::SetInt("Anim2", 1);
    g.roster->SetActiveManeken();
    g.Open();
    g.shop().BtnPageAnimations();
    g.world.Frame(kFrame);

    // Animation 1 costs 150 and is only tried on: the worn skin 2 plays it, but ActiveAnim is not
    // written. Animation 2 is owned, so the click below stores it and takes the offer away.
    g.Anim(1).item->ClickItem();  // not owned
    g.world.Frame(kFrame);
    EXPECT_EQ(g.PreviewSkin(), 2);
    EXPECT_EQ(g.PreviewAnim(), 1);
    EXPECT_TRUE(g.ui.btnBuyManeken->activeSelf());
    EXPECT_EQ(g.ui.btnBuyManekenText->text, "150");
    EXPECT_FALSE(PlayerPrefs::HasKey("ActiveAnim"));

    g.Anim(2).item->ClickItem();  // owned
    g.world.Frame(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveAnim"), 2);
    EXPECT_EQ(g.PreviewAnim(), 2);
    EXPECT_FALSE(g.ui.btnBuyManeken->activeSelf());
    EXPECT_TRUE(g.Anim(2).Green());
    EXPECT_TRUE(g.Anim(0).Blue());
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveManeken"), 2) << "the skin stays";
}

TEST(Shop, BuyingWithExactlyThePriceLeavesZero) {
    ShopGame g;
    // Skin 2 costs exactly 200, the limit at which a purchase must still go through. The test
    // after this one has 199 and must be refused.
    PlayerPrefs::SetInt("Coins", 200);
    g.Open();
    g.Skin(2).item->ClickItem();
    g.shop().BuyCurManeken();
    EXPECT_EQ(g.ui.menu->GetCoins(), 0);
    EXPECT_EQ(g.ui.text_coins->text, "0");
    EXPECT_EQ(PlayerPrefs::GetInt("Maneken2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveManeken"), 2);
    EXPECT_EQ(g.roster->player.id, 2);
    ASSERT_EQ(g.analytics.events.size(), 1u);
    // A bought skin is logged as select_content with the item's id, unlike an animation, which is
    // logged under a name of its own such as Anim_2.
    EXPECT_EQ(g.analytics.events[0]["name"], "select_content");
    EXPECT_EQ(g.analytics.events[0]["params"]["item_id"], 2);
    // The glow moves and the price tag goes.
    EXPECT_FALSE(g.Skin(2).PriceTag());
    EXPECT_TRUE(g.Skin(2).item->IsBuy());
    EXPECT_TRUE(g.Skin(2).Green());
    EXPECT_TRUE(g.Skin(0).Blue());
    EXPECT_FALSE(g.ui.btnBuyManeken->activeSelf());
}

TEST(Shop, OneCoinShortBuysNothing) {
    ShopGame g;
    PlayerPrefs::SetInt("Coins", 199);
    g.Open();
    g.Skin(2).item->ClickItem();
    g.shop().BuyCurManeken();
    EXPECT_EQ(g.ui.menu->GetCoins(), 199);
    EXPECT_FALSE(PlayerPrefs::HasKey("Maneken2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("ActiveManeken"));
    EXPECT_TRUE(g.ui.btnBuyManeken->activeSelf()) << "stays offered";
    EXPECT_TRUE(g.Skin(2).PriceTag());
    EXPECT_TRUE(g.Skin(0).Green());
    // A refused purchase is not logged as one.
    EXPECT_TRUE(g.analytics.events.empty());
}

TEST(Shop, BuyingAnAnimationAndPagesKeepTheirGlows) {
    ShopGame g;
    PlayerPrefs::SetInt("Coins", 1000);
    PlayerPrefs::SetInt("Maneken1", 1);
    g.Open();
    g.Skin(1).item->ClickItem();  // owned: worn at once
    g.shop().BtnPageAnimations();
    g.world.Frame(kFrame);
    g.Anim(2).item->ClickItem();
    g.shop().BuyCurManeken();
    // The animation costs 300, and wearing the owned skin 1 before it was free: 1000 - 300 = 700.
    EXPECT_EQ(g.ui.menu->GetCoins(), 700);
    EXPECT_EQ(PlayerPrefs::GetInt("Anim2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ActiveAnim"), 2);
    EXPECT_EQ(g.analytics.Names(), Names{"Anim_2"});
    EXPECT_TRUE(g.Anim(2).Green());
    EXPECT_TRUE(g.Anim(0).Blue());
    EXPECT_TRUE(g.Anim(1).PriceTag());

    // Two rounds, so each page is also shown again after having been hidden; glows that were right
    // only on a page's first showing would fail in the second.
    for (int round = 0; round < 2; ++round) {
        g.shop().BtnPageCharacters();
        EXPECT_TRUE(g.ui.shopCharacters->activeSelf());
        EXPECT_FALSE(g.ui.shopAnimations->activeSelf());
        EXPECT_TRUE(g.ui.focusSkins->activeSelf());
        EXPECT_FALSE(g.ui.focusAnimations->activeSelf());
        g.world.Frame(kFrame);
        EXPECT_TRUE(g.Skin(1).Green());
        EXPECT_TRUE(g.Skin(0).Blue());
        EXPECT_TRUE(g.Skin(2).PriceTag());
        g.shop().BtnPageAnimations();
        EXPECT_FALSE(g.ui.focusSkins->activeSelf());
        EXPECT_TRUE(g.ui.focusAnimations->activeSelf());
        g.world.Frame(kFrame);
        EXPECT_TRUE(g.Anim(2).Green());
        EXPECT_TRUE(g.Anim(0).Blue());
    }
}

// A skin picked, the dances page opened and the buy button pressed there: nothing is sold
// from the page that is not shown; a purchase on either page leaves both pages true to the
// store, whichever is open, also after the shop is opened again.
TEST(Shop, EveryCellFollowsTheStoreAndTheBuyButtonItsPage) {
    ShopGame g;
    PlayerPrefs::SetInt("Coins", 1000);
    g.Open();
    g.Skin(2).item->ClickItem();
    ASSERT_TRUE(g.ui.btnBuyManeken->activeSelf());
    g.shop().BtnPageAnimations();
    EXPECT_FALSE(g.ui.btnBuyManeken->activeSelf()) << "the offer stays on its page";
    // Skin 2 was picked on the other page. Were the pick kept across the switch, this press would
    // take 200 coins for an item that is not on view.
    g.shop().BuyCurManeken();
    EXPECT_EQ(g.ui.menu->GetCoins(), 1000);
    EXPECT_FALSE(PlayerPrefs::HasKey("Maneken2"));

    g.world.Frame(kFrame);
    g.Anim(2).item->ClickItem();
    g.shop().BuyCurManeken();
    ASSERT_EQ(PlayerPrefs::GetInt("ActiveAnim"), 2);
    // A skin won meanwhile (the special skin's video) while the skins page is hidden.
    PlayerPrefs::SetInt("Maneken2", 1);
    PlayerPrefs::SetInt("ActiveManeken", 2);
    // The store was changed behind the shop's back, so SetActiveItem has to be called for the
    // cells to follow. It must reach both pages, as the checks after it look at one page that was
    // hidden before and one that is hidden now.
    g.shop().SetActiveItem();
    g.shop().BtnPageCharacters();
    g.world.Frame(kFrame);
    EXPECT_TRUE(g.Skin(2).Green());
    EXPECT_FALSE(g.Skin(2).PriceTag());
    EXPECT_TRUE(g.Skin(0).Blue());
    EXPECT_TRUE(g.Anim(2).Green()) << "the hidden page is refreshed too";
    EXPECT_TRUE(g.Anim(0).Blue());

    // Opening again must rebuild the same picture from the store, with the bought animation still
    // green and without a price.
    g.ui.menu->CloseShop();
    g.ui.menu->OpenShop();
    g.world.Frame(kFrame);
    EXPECT_TRUE(g.Skin(2).Green());
    EXPECT_TRUE(g.Anim(2).Green());
    EXPECT_FALSE(g.Anim(2).PriceTag());
}

// After a tab switch the preview shows the worn skin with the active dance, not the item of
// the other page, and nothing is offered.
TEST(Shop, ATabSwitchShowsThePlayersFigureAgain) {
    ShopGame g;
    PlayerPrefs::SetInt("Coins", 1000);
    g.Open();
    g.Skin(10).item->ClickItem();
    ASSERT_EQ(g.PreviewSkin(), 10);
    g.shop().BtnPageAnimations();
    g.world.Frame(kFrame);
    EXPECT_EQ(g.PreviewSkin(), 0);
    EXPECT_EQ(g.PreviewAnim(), 0);
    // The pick is dropped with the switch, which leaves the buy button nothing to sell.
    EXPECT_EQ(g.shop().curItem.get(), nullptr);
    // The same in the other direction: animation 2 is not owned and only tried on, so going back
    // to the skins returns the preview to the active animation 0.
    g.Anim(2).item->ClickItem();
    g.shop().BtnPageCharacters();
    g.world.Frame(kFrame);
    EXPECT_EQ(g.PreviewAnim(), 0);
}

// Short of coins the buy button looks disabled and a press shows the cue for a moment; with
// the coins it looks pressable again.
TEST(Shop, ShortOfCoinsTheBuyButtonLooksDisabledAndSaysWhy) {
    ShopGame g;
    // 150 lies between the prices of skin 2, 200, and skin 1, 100, so the same purse shows both
    // looks of the button.
    PlayerPrefs::SetInt("Coins", 150);
    g.Open();
    Button* buy = g.ui.btnBuyManeken->GetComponent<Button>();
    g.Skin(2).item->ClickItem();
    g.world.Frame(kFrame);
    EXPECT_TRUE(buy->dimmed);
    // The dimmed look is kept apart from `interactable`: a button that took no presses could never
    // show the cue.
    EXPECT_TRUE(buy->interactable) << "a press still reaches it";
    g.shop().BuyCurManeken();
    EXPECT_TRUE(g.ui.notEnoughCoins->activeSelf());
    EXPECT_EQ(g.ui.menu->GetCoins(), 150);
    for (int i = 0; i < 120; ++i) g.world.Frame(kFrame);
    EXPECT_FALSE(g.ui.notEnoughCoins->activeSelf());
    g.Skin(1).item->ClickItem();
    g.world.Frame(kFrame);
    EXPECT_FALSE(buy->dimmed);
}

TEST(Shop, AnOwnedItemIsNotSoldTwice) {
    ShopGame g;
    PlayerPrefs::SetInt("Coins", 500);
    g.Open();
    g.Skin(1).item->ClickItem();
    g.shop().BuyCurManeken();
    ASSERT_EQ(g.ui.menu->GetCoins(), 400);
    // The item was paid for once, 500 - 100 = 400. The button is hidden by now but its handler can
    // still be called, so the handler itself must refuse; a second sale would leave 300.
    g.shop().BuyCurManeken();  // the hidden buy button pressed again
    EXPECT_EQ(g.ui.menu->GetCoins(), 400);
}

// A crash after the purchase loses it whole or keeps it whole: coins and ownership reach the
// file in the same write-out.
TEST(Shop, APurchaseIsWrittenOutWhole) {
    ShopGame g;
    const std::string path = mk::test::FreshDir("shop-purchase") + "/prefs.json";
    // The file store has to be in place before the coins are set, or the 300 would go to the
    // earlier store and never reach this file.
    g.world.SetPreferences(std::make_unique<PreferenceStore>(path));
    PlayerPrefs::SetInt("Coins", 300);
    g.Open();
    auto onDisk = [&] {
        std::ifstream in(path);
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    };
    // The frame run inside Open has already written the coins out, which gives the file a known
    // state before the purchase.
    ASSERT_EQ(onDisk().value("Coins", 0), 300);
    g.Skin(2).item->ClickItem();
    g.shop().BuyCurManeken();
    // Between the purchase and the next frame the file must still show the old state in full: 300
    // coins and no skin. After the frame it must show all of the new one: 100 coins, the skin
    // owned and worn.
    const nlohmann::json before = onDisk();
    EXPECT_EQ(before.value("Coins", 0), 300);
    EXPECT_FALSE(before.contains("Maneken2"));
    g.world.Frame(kFrame);
    const nlohmann::json after = onDisk();
    EXPECT_EQ(after.value("Coins", 0), 100);
    EXPECT_EQ(after.value("Maneken2", 0), 1);
    EXPECT_EQ(after.value("ActiveManeken", 0), 2);
}

TEST(Shop, ClosingKeepsTheCoinPanelOnlyInTheMainMenu) {
    ShopGame g;
    g.Open();
    g.ui.menu->CloseShop();
    EXPECT_FALSE(g.ui.shopPanel->activeSelf());
    EXPECT_TRUE(g.ui.PanelMoney->activeSelf());

    g.ui.menu->OpenShop();
    // With the main menu hidden the shop counts as opened from elsewhere, and there the coin panel
    // must go away together with the shop.
    g.ui.mainMenu->SetActive(false);
    g.ui.menu->CloseShop();
    EXPECT_FALSE(g.ui.shopPanel->activeSelf());
    EXPECT_FALSE(g.ui.PanelMoney->activeSelf());
}

TEST(Shop, VideoButtonFollowsReadinessEveryHalfSecond) {
    ShopGame g;
    g.Enter(0);
    g.ui.menu->OpenShop();
    EXPECT_FALSE(g.ui.btnAds->interactable) << "nothing loaded yet";
    g.WaitForVideo();
    // Just over one check interval, so one check has seen the loaded video.
    g.GameSeconds(Shop::kAdsCheckSeconds + 0.02);
    EXPECT_TRUE(g.ui.btnAds->interactable);
    g.ui.menu->CloseShop();
    g.ui.menu->OpenShop();
    // No time passes after reopening, so the button's state must be set on showing and not wait
    // for the next check.
    EXPECT_TRUE(g.ui.btnAds->interactable) << "set again when shown";
}

TEST(Shop, VideoButtonWithoutAdServiceIsNotInteractable) {
    ShopGame g(/*withAds=*/false);
    g.Open();
    // Long enough for the half-second check to run, which must cope with there being no ad service
    // at all.
    g.GameSeconds(1);
    EXPECT_FALSE(g.ui.btnAds->interactable);
}

TEST(Shop, PanelWithoutShopStillOpens) {
    ShopGame g;
    g.Enter(0);
    // The Shop component goes away with its object, and a plain panel takes its place in the menu.
    // The coin panel is hidden first, so finding it shown afterwards is OpenShop's doing.
    g.world.Destroy(&g.ui.shop->gameObject());
    GameObject* bare = g.world.CreateObject("shopPanel");
    bare->SetActive(false);
    g.ui.menu->shopPanel = bare;
    g.ui.PanelMoney->SetActive(false);
    g.ui.menu->OpenShop();
    EXPECT_TRUE(bare->activeSelf());
    EXPECT_TRUE(g.ui.PanelMoney->activeSelf());
}

} // namespace
