// The main menu panel and the coin panel.
#include "content/panels/Panels.h"
#include "content/panels/PanelsSettings.h"
#include "content/ui/UiFieldLimitNote.h"
#include "content/ui/UiTween.h"
#include "content/ui/UiKit.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/ui/InputField.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

namespace {

// Names are kept whole (the screens shorten long ones); this only stops a pasted flood.
constexpr int kNameLimit = 100;  // code points

// Builds the title from back to front, since later siblings are drawn over earlier ones: a violet
// copy of the word, the word itself, then the ribbon and the sparkles. The copy stands at {8, -78}
// against the word's {0, -70}, so it peeks out 8 units to the right and 8 below. All of it hangs
// on one box, which lets a single pop-in carry the whole logo.
void BuildLogo(World& world, GameObject* parent) {
    GameObject* logo = Box(world, "logo", parent, at::kTop, {0, -175}, {1100, 300});
    auto* pop = UiTween::Add(*logo, UiTween::Kind::PopIn);
    pop->rect = RectOf(logo);
    pop->offset = {0, 260};
    pop->duration = 0.6f;
    Label(world, logo, {.name = "logoShade", .at = at::kTop, .pos = {8, -78}, .size = {1100, 180}, .text = "MANEKEN",
                        .fontSize = 150, .color = colors::kVioletDark})
        ->shadow = false;
    Text* word = Label(world, logo, {.name = "logoWord", .at = at::kTop, .pos = {0, -70}, .size = {1100, 180},
                                     .text = "MANEKEN", .fontSize = 150});
    // The violet copy already acts as the shadow; the label's own one would double it.
    word->shadow = false;
    GameObject* race = Box(world, "logoRibbon", logo, at::kTop, {0, -240}, {560, 112});
    Paint(race, "ribbon", colors::kOrange, 30);
    RimOn(Label(world, race, {.name = "logoRace", .pos = {0, 8}, .size = {440, 100}, .text = "RACE", .fontSize = 84}),
          colors::kOrange);
    Icon(world, "sparkle", logo, at::kTopLeft, {86, -40}, 70, "sparkle", colors::kGold);
    Icon(world, "sparkle", logo, at::kTopRight, {-90, -190}, 54, "sparkle", colors::kWhite);
    Icon(world, "sparkle", logo, at::kTopLeft, {170, -200}, 40, "sparkle", colors::kWhite);
}

// Builds the name box and leaves menu.text_Name pointing at its input field. That reference is
// used twice: its name() first names the new object, and the finished field is assigned to it
// afterwards.
void BuildNameField(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* plate = Box(world, "namePlate", parent, at::kBottomLeft, {540, 118}, {600, 150});
    Label(world, plate, {.name = "nameCaption", .at = at::kTop, .pos = {0, -16}, .size = {560, 40},
                         .text = Tr("YOUR NAME"), .fontSize = type::kSmall * 0.9f});
    GameObject* fieldObject = Box(world, menu.text_Name.name(), plate, at::kBottom, {0, 52}, {560, 100});
    Paint(fieldObject, "panel", colors::kCard, 50);
    auto* field = fieldObject->AddComponent<InputField>();
    // The note below prints the same constant in place of %d, so the limit and the "100" the
    // player reads change together.
    field->characterLimit = kNameLimit;
    field->fontSize = 46;
    field->alignment = TextAlign::Center;
    field->textColor = colors::kText;
    field->placeholder = Tr("Type your name");
    field->onValueChanged.push_back(Call(&menu, &MenuManager::ChangedName));
    // Assigned by hand because Box is given only the name here; the labels of the other panels
    // pass the reference itself as .name.
    menu.text_Name = field;

    GameObject* note = Box(world, "nameLimitNote", plate, at::kTop, {0, 40}, {600, 56});
    Paint(note, "panel", palette::Alpha(colors::kNight, 0.9f), 28);
    Label(world, note, {.name = "text", .size = {580, 50}, .text = Tr("Names stop at %d letters", {std::to_string(kNameLimit)}),
                        .fontSize = type::kSmall * 0.8f})
        ->shrinkToFit = true;
    note->SetActive(false);
    // Sits on the plate and not on the note, because the note starts inactive and a component on
    // an inactive object would not get its Start.
    auto* limit = plate->AddComponent<UiFieldLimitNote>();
    limit->field = field;
    limit->note = note;
}

} // namespace

// Builds the coin counter behind menu.PanelMoney and menu.text_coins and returns its root to the
// caller. Positions are centres measured from the left edge: the coin covers 52 ± 46, so 6 to 98,
// and the text 216 ± 100, so 116 to 316 of the bar's 340.
GameObject* BuildCoinPanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* panel = Box(world, menu.PanelMoney, parent, at::kTopLeft, {215, -72}, {340, 100});
    Paint(panel, "bar", palette::Alpha(colors::kNight, 0.86f));
    Icon(world, "coin", panel, at::kLeft, {52, 0}, 92, "coin");
    // The count starts clear of the coin; a big one shrinks before the panel's end.
    Text* coins = Label(world, panel, {.name = menu.text_coins, .at = at::kLeft, .pos = {216, 0}, .size = {200, 90},
                                       .text = "0", .fontSize = type::kHeading * 0.92f, .align = TextAlign::Left});
    // Without this a long count could break into a second line instead of shrinking.
    coins->wrap = false;
    coins->shrinkToFit = true;
    return panel;
}

// Builds the main menu's page under uiMenu. The press handlers keep a pointer to menu and a
// reference to world, so both must outlive the buttons.
void BuildMainMenu(World& world, GameObject* uiMenu, MenuManager& menu) {
    GameObject* main = Cover(world, menu.mainMenu, uiMenu);
    BuildLogo(world, main);
    BuildNameField(world, main, menu);

    // The action column on the right; the hero dances on the left (the menu's world).
    GameObject* column = Box(world, "actions", main, at::kRight, {-440, -110}, {600, 620});
    auto* pop = UiTween::Add(*column, UiTween::Kind::PopIn);
    // The tween moves the column's rect, so the buttons, the badge and the hand come in as one
    // group from 520 units to the right.
    pop->rect = RectOf(column);
    pop->offset = {520, 0};
    pop->duration = 0.55f;
    pop->delay = 0.1f;

    Button* play = MakeButton(world, column, {.name = "btnStartLevel", .at = at::kTop, .pos = {0, -150},
                                              .size = {560, 190}, .text = Tr("PLAY"),
                                              .look = {.icon = "play", .fontSize = type::kTitle, .cornerRadius = 48},
                                              .onClick = Call(&menu, &MenuManager::StartLevel)});
    // Pulses the button's own rect, which keeps it apart from the pop-in that moves the parent
    // column.
    UiTween::Add(play->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&play->gameObject());
    play->focus.mainAction = true;

    // A child of the column, not of the play button, so the button's pulse does not scale it.
    GameObject* badge = Box(world, "levelBadge", column, at::kTopLeft, {6, -36}, {150, 150});
    Paint(badge, "medal", colors::kGold);
    Text* level = Label(world, badge, {.name = menu.text_curLevel, .pos = {0, -2}, .size = {140, 130},
                                       .text = Tr("Level\r\n%d", {"1"}), .fontSize = 36, .color = colors::kText});
    level->shadow = false;
    level->shrinkToFit = true;  // "Level" is a longer word in some languages

    MakeButton(world, column, {.name = "btnOpenShop", .at = at::kTop, .pos = {0, -355}, .size = {560, 140},
                               .text = Tr("SHOP"), .look = {.color = colors::kOrange, .icon = "bag"},
                               .onClick = Call(&menu, &MenuManager::OpenShop)});
    // Takes the lowest slot of the column: -520 ± 70 ends at -590, inside the height of 620, so
    // the buttons above need not move when it appears.
    Button* video = MakeButton(world, column, {.name = menu.btnAds2, .at = at::kTop, .pos = {0, -520},
                                               .size = {560, 140}, .text = Tr("+100 FREE"),
                                               .look = {.color = colors::kPink, .icon = "video"},
                                               .onClick = Call(&menu, &MenuManager::ShowRewardedVideo)});
    // Shown by the menu once a video is ready.
    video->gameObject().SetActive(false);

    MakeButton(world, main, {.name = "btnOpenRate", .at = at::kTopRight, .pos = {-90, -78}, .size = {116, 116},
                             .look = {.color = colors::kGold, .icon = "star", .cornerRadius = 58},
                             .onClick = Call(&menu, &MenuManager::OpenRate)});
    // The settings dialog is built with the dialogs, after this menu; it is found when pressed.
    MakeButton(world, main, {.name = "btnOpenSettings", .at = at::kTopRight, .pos = {-230, -78}, .size = {116, 116},
                             .look = {.color = colors::kBlue, .icon = "gear", .cornerRadius = 58},
                             .onClick = [&world] { panels::OpenSettingsOf(world); }});

    // The first-level hint points at the play button, clear of the shop button under it (a long
    // translation of SHOP reaches far to the right).
    GameObject* hand = Box(world, menu.hand, column, at::kTop, {330, -262}, {130, 130});
    // The hand covers x 265 to 395 and y -197 to -327 in the column, while the play button ends at
    // x 280 and y -245, so the hand just touches its lower right corner.
    Paint(hand, "hand", colors::kWhite);
    auto* bob = UiTween::Add(*hand, UiTween::Kind::Bob);
    bob->rect = RectOf(hand);
    bob->offset = {-14, 22};
    hand->SetActive(false);
}

} // namespace mk::panels
