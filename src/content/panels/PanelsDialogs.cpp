// The small dialogs: pause, rate us, every level played, a level that cannot be played.
#include <algorithm>

#include "content/panels/Panels.h"
#include "content/maneken/Skins.h"
#include "content/panels/PanelsSettings.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiLinkFailure.h"
#include "content/ui/UiTween.h"
#include "play/menus/DevelopPanel.h"
#include "play/menus/LevelRefusedPanel.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/ui/PressSettle.h"
#include "play/race/PauseLevel.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

// Builds the frame the dialogs below share and returns its root and card. The veil comes before
// the card so that it lies behind it. The dialog is left active: the caller fills the card, adds
// its components to the root and then hides the root itself.
Dialog MakeDialog(World& world, const Name<GameObject>& name, GameObject* parent, Vector2 size,
                  const Words& title, Color ribbon) {
    Dialog d;
    d.root = Cover(world, name, parent);
    Veil(world, "veil", d.root);
    d.card = Card(world, "card", d.root, at::kCenter, {0, -20}, size);
    // The ribbon keeps 40 units free of the card's width but stops at 640: a card 880 wide would
    // allow 840 and gets 640, and only cards narrower than 680 get a shorter one.
    Ribbon(world, d.card, title, ribbon, std::min(size.x - 40, 640.f));
    // The tween lives on the root but moves the card's rect, so the card pops in while the veil
    // stays in place over the screen.
    auto* pop = UiTween::Add(*d.root, UiTween::Kind::PopIn);
    pop->rect = RectOf(d.card);
    pop->offset = {0, 160};
    return d;
}

namespace {

// A notice's one button: where the keyboard's and pad's focus starts, and what back presses.
void OkButton(World& world, const Dialog& d, const std::string& name, std::function<void()> onClick) {
    // Placed 185 below the card's centre, so a card that uses this button needs that much room
    // under its texts.
    Button* ok = MakeButton(world, d.card, {.name = name, .pos = {0, -185}, .size = {360, 120}, .text = Tr("OK"),
                                            .look = {.icon = "check"}, .onClick = std::move(onClick)});
    ok->focus.mainAction = true;
    ok->focus.backAction = true;
}

} // namespace

// Builds the pause dialog behind menu.panelPause. The answers go to a PauseLevel component on the
// dialog's own root, not to the menu. The question is "Leave this race?", so OtvetYes belongs to
// QUIT and OtvetNo to RACE; rewording the question the other way round would mean swapping the two
// handlers.
void BuildPausePanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, menu.panelPause, parent, {880, 540}, Tr("PAUSED"), colors::kViolet);
    auto* pause = d.root->AddComponent<PauseLevel>();
    Label(world, d.card, {.name = "question", .pos = {0, 70}, .size = {780, 90}, .text = Tr("Leave this race?"),
                          .fontSize = type::kHeading, .color = colors::kText});
    Label(world, d.card, {.name = "hint", .size = {780, 60}, .text = Tr("You can race it again from the menu."),
                          .fontSize = type::kSmall, .color = colors::kMuted, .bold = false});
    MakeButton(world, d.card, {.name = "btnOtvetYes", .pos = {-200, -150}, .size = {340, 130}, .text = Tr("QUIT"),
                               .look = {.color = colors::kRed, .icon = "home"},
                               .onClick = Call(pause, &PauseLevel::OtvetYes)});
    Button* resume = MakeButton(world, d.card, {.name = "btnOtvetNo", .pos = {200, -150}, .size = {340, 130},
                                                .text = Tr("RACE"), .look = {.icon = "play"},
                                                .onClick = Call(pause, &PauseLevel::OtvetNo)});
    // Both the confirm and the back press resume the race, so leaving it takes a deliberate move
    // to QUIT.
    resume->focus.mainAction = true;
    resume->focus.backAction = true;
    d.root->SetActive(false);

    // Over the pause dialog, which stays open behind it.
    SettingsPanel* settings = BuildSettingsPanel(world, parent);
    // The settings panel exists by now, so its method can be bound directly; the main menu is
    // built too early for that and looks the panel up on each press.
    MakeButton(world, d.card, {.name = "btnOpenSettings", .at = at::kTopLeft, .pos = {6, -6}, .size = {110, 110},
                               .look = {.color = colors::kBlue, .icon = "gear", .cornerRadius = 58},
                               .onClick = Call(settings, &SettingsPanel::OpenSettings)});
}

// Builds the rating dialog behind menu.reviewM, with both of its buttons bound to the menu.
void BuildRatePanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, menu.reviewM, parent, {880, 600}, Tr("RATE US"), colors::kOrange);
    d.root->AddComponent<PressSettle>();  // offered by itself along with a win
    // Lays five stars in a shallow arc, symmetric about the middle one (i == 2). The x values are
    // -236, -118, 0, 118 and 236, the heights 130, 136, 144, 136 and 130. The middle star is 118
    // wide and the others 104, which still leaves 7 units beside it at this spacing.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * 118;
        const float y = 130 + (i == 2 ? 14.f : i == 1 || i == 3 ? 6.f : 0.f);
        Icon(world, "star", d.card, at::kCenter, {x, y}, i == 2 ? 118.f : 104.f, "star", colors::kGold);
    }
    Label(world, d.card, {.name = "question", .pos = {0, 10}, .size = {800, 80}, .text = Tr("Enjoying Maneken Race?"),
                          .fontSize = type::kHeading * 0.8f, .color = colors::kText});
    Label(world, d.card, {.name = "hint", .pos = {0, -55}, .size = {800, 60},
                          .text = Tr("A rating helps us make more levels!"), .fontSize = type::kSmall,
                          .color = colors::kMuted, .bold = false});
    Button* rate = MakeButton(world, d.card, {.name = "btnOnClickRateUs", .pos = {0, -175}, .size = {460, 130},
                                              .text = Tr("RATE"), .look = {.icon = "star"},
                                              .onClick = Call(&menu, &MenuManager::OnClickRateUs)});
    UiTween::Add(rate->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&rate->gameObject());
    rate->focus.mainAction = true;
    Text* failed = Label(world, d.card, {.name = "linkFailed", .at = at::kBottom, .pos = {0, 34}, .size = {820, 44},
                                         .text = Tr("The store page cannot be opened on this computer."),
                                         .fontSize = type::kSmall * 0.8f, .color = colors::kText, .bold = false});
    // The component on the card gets the line as an object, not as a text: the wording is fixed
    // here.
    d.card->AddComponent<UiLinkFailure>()->line = &failed->gameObject();
    Button* close = MakeButton(world, d.card, {.name = "btnCloseRate", .at = at::kTopRight, .pos = {-6, -6},
                                               .size = {110, 110},
                                               .look = {.color = colors::kRed, .icon = "cross", .cornerRadius = 55},
                                               .onClick = Call(&menu, &MenuManager::CloseRate)});
    // Back closes the dialog while the main action is RATE, so here the two presses differ, unlike
    // in the dialogs with a single OK button.
    close->focus.backAction = true;
    d.root->SetActive(false);
}

// Builds the notice for a player who has run out of levels. Its OK button calls the DevelopPanel
// component on the root, so that component has to be added before the button is made.
void BuildDevelopPanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, menu.developPanel, parent, {900, 580}, Tr("COMING SOON"), colors::kBlue);
    auto* panel = d.root->AddComponent<DevelopPanel>();
    Icon(world, "trophy", d.card, at::kCenter, {0, 120}, 150, "trophy", colors::kGold);
    Label(world, d.card, {.name = "message", .pos = {0, -10}, .size = {820, 80}, .text = Tr("You beat every stage!"),
                          .fontSize = type::kHeading * 0.85f, .color = colors::kText});
    Label(world, d.card, {.name = "hint", .pos = {0, -70}, .size = {820, 60},
                          .text = Tr("New levels are on their way."), .fontSize = type::kSmall, .color = colors::kMuted,
                          .bold = false});
    OkButton(world, d, "btnCloseDevelopPanel", Call(panel, &DevelopPanel::CloseDevelopPanel));
    d.root->SetActive(false);
}

// Builds the reward notice behind menu.panelNewSkin. The skin's name is put into the message once,
// while the panel is built, and is not refreshed here later.
void BuildNewSkinPanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, menu.panelNewSkin, parent, {900, 580}, Tr("NEW SKIN!"), colors::kGold);
    Icon(world, "crown", d.card, at::kCenter, {0, 120}, 150, "crown", colors::kGold);
    const SkinInfo* skin = Skins::Find(MenuManager::kRewardSkin);
    // Find may return null, and then the message reads "The special skin is yours!" instead of
    // naming the skin. The name is translated by itself before it goes into the translated
    // sentence.
    const Words name = skin ? Tr(skin->name) : Tr("The special skin");
    Label(world, d.card, {.name = "message", .pos = {0, -10}, .size = {820, 80}, .text = Tr("%s is yours!", {name}),
                          .fontSize = type::kHeading * 0.85f, .color = colors::kText});
    Label(world, d.card, {.name = "hint", .pos = {0, -70}, .size = {820, 60},
                          .text = Tr("You wear it from the next race on."), .fontSize = type::kSmall,
                          .color = colors::kMuted, .bold = false});
    OkButton(world, d, "btnCloseNewSkin", Call(&menu, &MenuManager::CloseNewSkin));
    d.root->SetActive(false);
}

// Builds the notice for a level that cannot be played. It takes no menu: a LevelRefusedPanel
// component holds the references to the dialog and to the message. That component must come first,
// because MakeDialog and the message label are handed its panel and message fields as their names.
void BuildLevelRefusedPanel(World& world, GameObject* parent) {
    // The notice sits beside the dialog, not on it: a hidden dialog would never get its Start.
    auto* notice = world.CreateObject("LevelRefused", &parent->transform())->AddComponent<LevelRefusedPanel>();
    Dialog d = MakeDialog(world, notice->panel, parent, {1000, 600}, Tr("LEVEL NOT PLAYABLE"), colors::kRed);
    Label(world, d.card, {.name = "question", .pos = {0, 130}, .size = {900, 80},
                          .text = Tr("This level cannot be played."), .fontSize = type::kHeading * 0.8f,
                          .color = colors::kText});
    // Made without a text; the reason is written through notice->message.
    Label(world, d.card, {.name = notice->message, .pos = {0, 10}, .size = {900, 150}, .fontSize = type::kSmall,
                          .color = colors::kMuted, .bold = false});
    OkButton(world, d, "btnCloseLevelRefused", Call(notice, &LevelRefusedPanel::CloseLevelRefusedPanel));
    // Hides the dialog only; the notice object beside it stays active.
    d.root->SetActive(false);
}

} // namespace mk::panels
