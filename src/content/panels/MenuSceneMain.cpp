// The main menu panel and the coin panel.
#include "content/panels/Panels.h"
#include "content/panels/PanelsSettings.h"
#include "content/ui/UiTween.h"
#include "content/ui/UiKit.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

namespace {

constexpr int kNameLimit = 16;  // code points

void BuildLogo(World& world, GameObject* parent) {
    GameObject* logo = Box(world, "logo", parent, at::kTop, {0, -175}, {1100, 300});
    auto* pop = UiTween::Add(*logo, UiTween::Kind::PopIn);
    pop->rect = RectOf(logo);
    pop->offset = {0, 260};
    pop->duration = 0.6f;
    Label(world, "logoShade", logo, at::kTop, {8, -78}, {1100, 180}, "MANEKEN", 150, colors::kVioletDark)->shadow = false;
    Text* word = Label(world, "logoWord", logo, at::kTop, {0, -70}, {1100, 180}, "MANEKEN", 150, colors::kWhite);
    word->shadow = false;
    GameObject* race = Box(world, "logoRibbon", logo, at::kTop, {0, -240}, {560, 112});
    Paint(race, "ribbon", colors::kOrange, 30);
    RimOn(Label(world, "logoRace", race, at::kCenter, {0, 8}, {440, 100}, "RACE", 84, colors::kWhite), colors::kOrange);
    Icon(world, "sparkle", logo, at::kTopLeft, {86, -40}, 70, "sparkle", colors::kGold);
    Icon(world, "sparkle", logo, at::kTopRight, {-90, -190}, 54, "sparkle", colors::kWhite);
    Icon(world, "sparkle", logo, at::kTopLeft, {170, -200}, 40, "sparkle", colors::kWhite);
}

void BuildNameField(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* plate = Box(world, "namePlate", parent, at::kBottomLeft, {540, 118}, {600, 150});
    Label(world, "nameCaption", plate, at::kTop, {0, -16}, {560, 40}, Tr("YOUR NAME"), type::kSmall * 0.9f, colors::kWhite);
    GameObject* fieldObject = Box(world, "text_Name", plate, at::kBottom, {0, 52}, {560, 100});
    Paint(fieldObject, "panel", colors::kCard, 50);
    auto* field = fieldObject->AddComponent<InputField>();
    field->characterLimit = kNameLimit;
    field->fontSize = 46;
    field->alignment = TextAlign::Center;
    field->textColor = colors::kText;
    field->placeholder = Tr("Type your name");
    field->onValueChanged.push_back(Call(&menu, &MenuManager::ChangedName));
    menu.text_Name = field;
}

} // namespace

GameObject* BuildCoinPanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* panel = Box(world, "PanelMoney", parent, at::kTopLeft, {215, -72}, {340, 100});
    Paint(panel, "bar", palette::Alpha(colors::kNight, 0.86f));
    Icon(world, "coin", panel, at::kLeft, {52, 0}, 92, "coin");
    // The count starts clear of the coin; a big one shrinks before the panel's end.
    Text* coins = Label(world, "text_coins", panel, at::kLeft, {216, 0}, {200, 90}, "0", type::kHeading * 0.92f,
                        colors::kWhite, true, TextAlign::Left);
    coins->wrap = false;
    coins->shrinkToFit = true;
    menu.text_coins = coins;
    menu.PanelMoney = panel;
    return panel;
}

void BuildMainMenu(World& world, GameObject* uiMenu, MenuManager& menu) {
    GameObject* main = Cover(world, "mainMenu", uiMenu);
    menu.mainMenu = main;
    BuildLogo(world, main);
    BuildNameField(world, main, menu);

    // The action column on the right; the hero dances on the left (the menu's world).
    GameObject* column = Box(world, "actions", main, at::kRight, {-440, -110}, {600, 620});
    auto* pop = UiTween::Add(*column, UiTween::Kind::PopIn);
    pop->rect = RectOf(column);
    pop->offset = {520, 0};
    pop->duration = 0.55f;
    pop->delay = 0.1f;

    Button* play = MakeButton(world, "btnStartLevel", column, at::kTop, {0, -150}, {560, 190}, Tr("PLAY"),
                              {colors::kGreen, "play", type::kTitle, 48}, Call(&menu, &MenuManager::StartLevel));
    UiTween::Add(play->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&play->gameObject());
    play->focus.mainAction = true;

    GameObject* badge = Box(world, "levelBadge", column, at::kTopLeft, {6, -36}, {150, 150});
    Paint(badge, "medal", colors::kGold);
    Text* level = Label(world, "text_curLevel", badge, at::kCenter, {0, -2}, {140, 130}, Tr("Level\r\n%d", {"1"}), 36, colors::kText);
    level->shadow = false;
    level->shrinkToFit = true;  // "Level" is a longer word in some languages
    menu.text_curLevel = level;

    MakeButton(world, "btnOpenShop", column, at::kTop, {0, -355}, {560, 140}, Tr("SHOP"), {colors::kOrange, "bag"},
               Call(&menu, &MenuManager::OpenShop));
    Button* video = MakeButton(world, "btnAds2", column, at::kTop, {0, -520}, {560, 140}, Tr("+100 FREE"),
                               {colors::kPink, "video"}, Call(&menu, &MenuManager::ShowRewardedVideo));
    // Shown by the menu once a video is ready.
    video->gameObject().SetActive(false);
    menu.btnAds2 = &video->gameObject();

    MakeButton(world, "btnOpenRate", main, at::kTopRight, {-90, -78}, {116, 116}, "", {colors::kGold, "star", 0, 58},
               Call(&menu, &MenuManager::OpenRate));
    // The settings dialog is built with the dialogs, after this menu; it is found when pressed.
    MakeButton(world, "btnOpenSettings", main, at::kTopRight, {-230, -78}, {116, 116}, "", {colors::kBlue, "gear", 0, 58},
               [&world] { panels::OpenSettingsOf(world); });

    // The first-level hint points at the play button, clear of the shop button under it (a long
    // translation of SHOP reaches far to the right).
    GameObject* hand = Box(world, "hand", column, at::kTop, {330, -262}, {130, 130});
    Paint(hand, "hand", colors::kWhite);
    auto* bob = UiTween::Add(*hand, UiTween::Kind::Bob);
    bob->rect = RectOf(hand);
    bob->offset = {-14, 22};
    hand->SetActive(false);
    menu.hand = hand;
}

} // namespace mk::panels
