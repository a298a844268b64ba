/*
 * Builds the whole shop once and leaves it hidden. BuildShopPanel makes the card, the preview, the
 * buy, video and close buttons and the two tabs, then fills a page of skins and a page of dances
 * through MakeCell. The Shop component is created early because tabs, cells and buttons are wired
 * to its fields and methods. Presses go on to Shop, to the cell's own ItemShop or to MenuManager;
 * this code only lays things out and connects them. Where widgets overlap, the order of creation
 * decides which one is in front.
 */
#include "content/panels/ShopUi.h"

#include <algorithm>
#include <limits>
#include <string>

#include "content/maneken/ManekenAnimations.h"
#include "content/panels/ShopUiCaption.h"
#include "content/panels/ShopUiRewardCell.h"
#include "content/maneken/Skins.h"
#include "content/ui/UiFigure.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiTween.h"
#include "play/menus/ItemShop.h"
#include "play/menus/MenuManager.h"
#include "play/menus/Shop.h"
#include "play/track/PhysicsLayers.h"
#include "platform/World.h"
#include "platform/ui/ModelView.h"
#include "platform/Translation.h"

namespace mk {
namespace {

using namespace ui;

// With the gap of 16 used in the layout, six cells span 6 * 158 + 5 * 16 = 1028. Centred at
// kPagesX they end at 814, inside the card's half width of 860, so a wider cell or another column
// needs the sums done again.
constexpr Vector2 kSkinCell{158, 330};
constexpr int kSkinColumns = 6;
constexpr Vector2 kDanceCell{300, 320};
// The right part of the card holds the tabs and the pages; the left the preview.
constexpr float kPagesX = 300;

// What a cell shows and costs, in one form for skins and dances, so MakeCell needs neither of
// their own types.
struct CellOffer {
    TypeItem type = TypeItem::skin;
    int id = 0;
    int price = 0;
    std::string name;
    bool reward = false;  // won by video, not sold
};

// Builds one cell from back to front: glows, face, figure, name, price, marks. The ItemShop's refs
// are passed in or set on the way, so a part that is left out leaves its ref without a widget.
ItemShop* MakeCell(World& world, Shop& shop, GameObject* page, const CellOffer& offer, Vector2 at, Vector2 size) {
    const bool skin = offer.type == TypeItem::skin;
    GameObject* cell = Box(world, (skin ? "cellSkin" : "cellAnim") + std::to_string(offer.id), page, at::kCenter, at, size);
    auto* item = cell->AddComponent<ItemShop>();
    item->typeItem = offer.type;
    item->idItem = offer.id;
    item->price = offer.price;
    item->sprite_green = "cellGreen";
    item->sprite_blue = "cellBlue";
    // Each cell's button calls its own ItemShop, which already carries the type, id and price.
    cell->AddComponent<Button>()->AddListener(Call(item, &ItemShop::ClickItem));

    // Back glows first: children draw in order, so they sit behind the cell's face.
    GameObject* backGreen = Cover(world, item->back_Glow_green, cell, -26);
    Paint(backGreen, "glow", palette::Alpha(colors::kGreen, 0.9f));
    GameObject* backBlue = Cover(world, item->back_Glow_blue, cell, -12);
    Paint(backBlue, "glow", palette::Alpha(colors::kBlue, 0.28f));
    GameObject* face = Cover(world, item->imageSp.name(), cell);
    // Only the name is used to create the face; the ref then takes the image that Paint returns.
    item->imageSp = Paint(face, "cellBlue", colors::kWhite, 30);

    // The item itself: a figure of the skin idling, or of the active skin doing the dance.
    const float figureHeight = size.y - 104;
    // The figure starts 8 below the cell's top. In a skin cell it is 330 - 104 = 226 high, which
    // leaves the lowest 96 for the name and the price.
    GameObject* figure = Box(world, "figure", cell, at::kTop, {0, -figureHeight * 0.5f - 8}, {size.x - 12, figureHeight});
    figure->SetLayer(layers::kShopPreview);
    auto* view = figure->AddComponent<ModelView>();
    view->layer = layers::kShopPreview;
    view->viewCenter = {0, 0.95f};
    // A dance reaches further than a standing figure: a wider view keeps it in its cell.
    view->viewHeight = skin ? 2.05f : 2.6f;
    // A skin cell passes its own skin and -1 for no dance; a dance cell passes the free skin and
    // its own dance.
    BuildFigure(world, figure, skin ? offer.id : Skins::kFreeSkin, skin ? -1 : offer.id, 1);

    // The width of 200 tells the narrow skin cells (158) from the dance cells (300), which have
    // room for larger letters.
    Text* name = Label(world, cell, {.name = "itemName", .at = at::kBottom, .pos = {0, 76}, .size = {size.x - 8, 44},
                                     .text = Tr(offer.name),
                                     .fontSize = size.x < 200 ? type::kSmall * 0.82f : type::kSmall * 0.95f,
                                     .color = colors::kText});
    name->wrap = false;
    name->shrinkToFit = true;

    // Gives 146 in a skin cell and 150 in a dance cell.
    const float priceWidth = std::min(150.f, size.x - 12);
    GameObject* price = Box(world, item->obPrice, cell, at::kBottom, {0, 32}, {priceWidth, 48});
    Paint(price, "bar", palette::Alpha(colors::kInk, 0.85f));
    // The words start right of the icon and shrink rather than run under it.
    const auto besideIcon = [&](const char* icon, Color tint, const Name<Text>& label, const std::string& words,
                                float fontSize) {
        Icon(world, icon, price, at::kLeft, {25, 0}, 38, icon, tint);
        // The icon covers 6 to 44. The words start at 52 and are priceWidth - 58 wide, so in a
        // skin cell they run from 52 to 140 and leave 6 free at the right.
        Text* text = Label(world, price, {.name = label, .at = at::kLeft, .pos = {52 + (priceWidth - 58) * 0.5f, 0},
                                          .size = {priceWidth - 58, 46}, .text = words, .fontSize = fontSize});
        text->wrap = false;
        text->shrinkToFit = true;
    };
    // A reward cell uses a plain name and not the textPrice ref, and its price, which is only a
    // huge number, is never written out.
    if (offer.reward)
        besideIcon("video", colors::kPink, "win", Tr("WIN IT"), type::kSmall * 0.72f);
    else
        besideIcon("coin", colors::kWhite, item->textPrice, std::to_string(offer.price), type::kSmall * 0.85f);

    // On top: the check of the item in use, and a sheen on the others.
    GameObject* glowGreen = Box(world, item->glow_green, cell, at::kTopRight, {-18, -18}, {58, 58});
    Paint(glowGreen, "circle", colors::kGreen);
    Icon(world, "check", glowGreen, at::kCenter, {0, 0}, 44, "check");
    GameObject* glowBlue = Box(world, item->glow_blue, cell, at::kTop, {0, -14}, {size.x - 60, 14});
    Paint(glowBlue, "bar", palette::Alpha(colors::kWhite, 0.55f));

    // Only cells won by video get this component, which needs both the shop and the cell's item.
    if (offer.reward) {
        auto* guard = cell->AddComponent<ShopRewardCell>();
        guard->shop = &shop;
        guard->cell = item;
    }
    return item;
}

// A page tab; its focus is a coloured copy drawn over it, shown while its page is open.
void MakeTab(World& world, GameObject* card, WidgetRef<Button>& tabField, WidgetRef<GameObject>& focusField, float x,
             const Words& text, const std::string& icon, std::function<void()> onClick) {
    GameObject* tab = Box(world, tabField.name(), card, at::kCenter, {x, 334}, {340, 96});
    Paint(tab, "button", colors::kWellDark, 30);
    auto* button = tab->AddComponent<Button>();
    // The callback was taken by value, so it is moved on and not copied again.
    button->AddListener(std::move(onClick));
    tabField = button;
    Icon(world, "icon", tab, at::kCenter, {-110, 4}, 54, icon, colors::kVioletDark);
    Label(world, tab, {.name = "label", .pos = {30, 4}, .size = {220, 80}, .text = text, .color = colors::kVioletDark})
        ->shadow = false;
    // Made last so that it covers the tab's own icon and label. Both are repeated at the same
    // offsets, so switching pages changes the colours without shifting anything.
    GameObject* focus = Cover(world, focusField, tab);
    Paint(focus, "button", colors::kViolet, 30);
    Icon(world, "icon", focus, at::kCenter, {-110, 4}, 54, icon);
    Label(world, focus, {.name = "label", .pos = {30, 4}, .size = {220, 80}, .text = text});
}

} // namespace

Shop* BuildShopPanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* root = Cover(world, menu.shopPanel, parent);
    Veil(world, "veil", root);
    GameObject* card = Card(world, "card", root, at::kCenter, {0, -40}, {1720, 900});
    auto* pop = UiTween::Add(*root, UiTween::Kind::PopIn);
    // The tween sits on the root but moves only the card, so the veil stays in place while the
    // card slides in.
    pop->rect = RectOf(card);
    pop->offset = {0, -900};
    pop->duration = 0.5f;
    Ribbon(world, card, Tr("SHOP"), colors::kOrange, 560);
    // Has to exist before the preview, buttons, tabs and cells, which take its refs or call its
    // methods.
    auto* shop = root->AddComponent<Shop>();
    shop->inactive = "cellBlue";
    shop->active = "cellGreen";

    // The preview of the player's figure.
    GameObject* well = Box(world, "previewWell", card, at::kLeft, {330, 90}, {540, 540});
    Paint(well, "rounded", colors::kWell, 40);
    GameObject* rays = Cover(world, "rays", well, 20);
    auto* spin = UiTween::Add(*rays, UiTween::Kind::Spin);
    spin->image = Paint(rays, "rays0", palette::Alpha(colors::kWellDark, 0.7f));
    Paint(Box(world, "podium", well, at::kBottom, {0, 86}, {340, 96}), "podium", colors::kViolet);
    GameObject* content = Box(world, shop->panelContent, well, at::kCenter, {0, 10}, {520, 500});
    auto* view = content->AddComponent<ModelView>();
    // The same layer as the figures in the cells, with a taller view than theirs.
    view->layer = layers::kShopPreview;
    view->viewCenter = {0, 0.3f};
    view->viewHeight = 2.75f;
    // Low enough to be written wholly on the rays, not half on their edge.
    Text* caption = Label(world, well, {.name = "itemCaption", .at = at::kTop, .pos = {0, -50}, .size = {500, 60},
                                        .color = colors::kText});
    caption->shadow = false;
    // The label is created without text; this component is given the shop and the label to work
    // with.
    auto* captionComponent = root->AddComponent<ShopCaption>();
    captionComponent->shop = shop;
    captionComponent->text = caption;

    Button* buy = MakeButton(world, card, {.name = shop->btnBuyManeken, .at = at::kLeft, .pos = {330, -255},
                                           .size = {460, 114}, .text = "000000", .look = {.icon = "coin"},
                                           .onClick = Call(shop, &Shop::BuyCurManeken)});
    // Room for the dearest price beside the coin, the number set against it.
    Text* price = ButtonLabel(buy);
    // MakeButton creates the label itself, so it is renamed afterwards to the name the shop's ref
    // carries, and the ref is then pointed at it.
    price->gameObject().name = shop->btnBuyManekenText.name();
    price->alignment = TextAlign::Left;
    shop->btnBuyManekenText = price;
    // Starts hidden, as nothing has been chosen to buy yet.
    buy->gameObject().SetActive(false);
    buy->focus.mainAction = true;
    // Sits just above the buy button: its lower edge is at -195 and the button's upper edge at
    // -198.
    GameObject* cue = Box(world, shop->notEnoughCoins, card, at::kLeft, {330, -166}, {440, 58});
    Paint(cue, "bar", colors::kRed);
    Text* cueText = Label(world, cue, {.name = "label", .size = {420, 54}, .text = Tr("NOT ENOUGH COINS"),
                                       .fontSize = type::kSmall * 0.85f});
    cueText->wrap = false;
    RimOn(cueText, colors::kRed);
    cue->SetActive(false);
    // The shop's video pays the menu's 100 coins.
    MakeButton(world, card, {.name = shop->btnAds, .at = at::kLeft, .pos = {330, -378}, .size = {460, 100},
                             .text = Tr("+100 FREE"), .look = {.color = colors::kPink, .icon = "video"},
                             .onClick = Call(&menu, &MenuManager::ShowRewardedVideo)});

    // Closing goes through the menu and not the shop, since the menu holds the panel's ref.
    Button* close = MakeButton(world, card, {.name = "btnCloseShop", .at = at::kTopRight, .pos = {-10, -10},
                                             .size = {112, 112},
                                             .look = {.color = colors::kRed, .icon = "cross", .cornerRadius = 56},
                                             .onClick = Call(&menu, &MenuManager::CloseShop)});
    close->focus.backAction = true;

    // The tabs are centred at 120 and 480 and are 340 wide, which leaves 20 between them.
    MakeTab(world, card, shop->btnPageCharacters, shop->focusSkins, kPagesX - 180, Tr("SKINS"), "person",
            Call(shop, &Shop::BtnPageCharacters));
    MakeTab(world, card, shop->btnPageAnimations, shop->focusAnimations, kPagesX + 180, Tr("DANCES"), "note",
            Call(shop, &Shop::BtnPageAnimations));
    // The shop starts on the skins page, so this highlight is off, in step with the dances page
    // hidden further down.
    shop->focusAnimations->SetActive(false);
    // Without a price to pay, the keyboard starts on the skins page.
    shop->btnPageCharacters->focus.mainAction = true;

    GameObject* skins = Box(world, shop->shopCharacters, card, at::kCenter, {kPagesX, -86}, {1000, 700});
    for (const SkinInfo& skin : Skins::All()) {
        CellOffer offer{TypeItem::skin, skin.id, skin.price, skin.name, false};
        // The free skin is never a reward, even if it isn't marked for sale.
        if (skin.id != Skins::kFreeSkin && !skin.forSale) {
            offer.reward = true;
            // The largest int, so no smaller number of coins can reach this price.
            offer.price = std::numeric_limits<int>::max();
        }
        // The id itself is the place in the grid, so ids must be unique or cells would overlap.
        // Skin 8 goes to column 2, row 1, which is x = -0.5 * 174 = -87 and y = 172 - 350 = -178.
        const int col = skin.id % kSkinColumns, row = skin.id / kSkinColumns;
        const Vector2 at{(static_cast<float>(col) - (kSkinColumns - 1) * 0.5f) * (kSkinCell.x + 16),
                         172 - static_cast<float>(row) * (kSkinCell.y + 20)};
        MakeCell(world, *shop, skins, offer, at, kSkinCell);
    }

    // The grid's free places promise more.
    for (int id = Skins::Count(); id % kSkinColumns != 0; ++id) {
        // Carries on from the number of skins to the end of the row with the same sums as above:
        // 10 skins leave places 10 and 11 to fill, 12 leave none. This relies on skin ids running
        // from 0 without gaps.
        const int col = id % kSkinColumns, row = id / kSkinColumns;
        const Vector2 at{(static_cast<float>(col) - (kSkinColumns - 1) * 0.5f) * (kSkinCell.x + 16),
                         172 - static_cast<float>(row) * (kSkinCell.y + 20)};
        GameObject* soon = Box(world, "comingSoon", skins, at::kCenter, at, kSkinCell);
        Paint(soon, "rounded", colors::kWell, 30);
        Label(world, soon, {.name = "mark", .pos = {0, 30}, .size = {140, 140}, .text = "?", .fontSize = type::kHuge,
                            .color = colors::kMuted});
        Label(world, soon, {.name = "soon", .at = at::kBottom, .pos = {0, 60}, .size = {150, 70},
                            .text = Tr("MORE\r\nSOON"), .fontSize = type::kSmall * 0.8f, .color = colors::kMuted});
    }

    GameObject* dances = Box(world, shop->shopAnimations, card, at::kCenter, {kPagesX, -70}, {1000, 700});
    // Dances are placed by a running index and not by id, so their ids may have gaps.
    int index = 0;
    for (const WinDance& dance : WinDances()) {
        const int col = index % 3, row = index / 3;
        // The row step of 344 is the cell's height of 320 plus the same gap of 24 as between
        // columns. Index 4 lands in the middle of the second row, at x = 0 and y = -172.
        const Vector2 at{(static_cast<float>(col) - 1) * (kDanceCell.x + 24), 172 - static_cast<float>(row) * 344};
        MakeCell(world, *shop, dances, {TypeItem::animation, dance.id, dance.price, dance.name, false}, at, kDanceCell);
        ++index;
    }
    dances->SetActive(false);

    // Hidden only when all is built and wired.
    root->SetActive(false);
    return shop;
}

} // namespace mk
