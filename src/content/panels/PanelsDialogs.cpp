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
#include "play/race/PauseLevel.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

Dialog MakeDialog(World& world, const std::string& name, GameObject* parent, Vector2 size, const std::string& title,
                  Color ribbon) {
    Dialog d;
    d.root = Cover(world, name, parent);
    Veil(world, "veil", d.root);
    d.card = Card(world, "card", d.root, at::kCenter, {0, -20}, size);
    Ribbon(world, d.card, title, ribbon, std::min(size.x - 40, 640.f));
    auto* pop = UiTween::Add(*d.root, UiTween::Kind::PopIn);
    pop->rect = RectOf(d.card);
    pop->offset = {0, 160};
    return d;
}

void BuildPausePanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, "panelPause", parent, {880, 540}, Tr("PAUSED"), colors::kViolet);
    auto* pause = d.root->AddComponent<PauseLevel>();
    Label(world, "question", d.card, at::kCenter, {0, 70}, {780, 90}, Tr("Leave this race?"), type::kHeading, colors::kText);
    Label(world, "hint", d.card, at::kCenter, {0, 0}, {780, 60}, Tr("You can race it again from the menu."), type::kSmall,
          colors::kMuted, false);
    MakeButton(world, "btnOtvetYes", d.card, at::kCenter, {-200, -150}, {340, 130}, Tr("QUIT"), {colors::kRed, "home"},
               Call(pause, &PauseLevel::OtvetYes));
    Button* resume = MakeButton(world, "btnOtvetNo", d.card, at::kCenter, {200, -150}, {340, 130}, Tr("RACE"),
                                {colors::kGreen, "play"}, Call(pause, &PauseLevel::OtvetNo));
    resume->focus.mainAction = true;
    resume->focus.backAction = true;
    d.root->SetActive(false);
    menu.panelPause = d.root;

    // Over the pause dialog, which stays open behind it.
    SettingsPanel* settings = BuildSettingsPanel(world, parent);
    MakeButton(world, "btnOpenSettings", d.card, at::kTopLeft, {6, -6}, {110, 110}, "", {colors::kBlue, "gear", 0, 58},
               Call(settings, &SettingsPanel::OpenSettings));
}

void BuildRatePanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, "reviewM", parent, {880, 600}, Tr("RATE US"), colors::kOrange);
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * 118;
        const float y = 130 + (i == 2 ? 14.f : i == 1 || i == 3 ? 6.f : 0.f);
        Icon(world, "star", d.card, at::kCenter, {x, y}, i == 2 ? 118.f : 104.f, "star", colors::kGold);
    }
    Label(world, "question", d.card, at::kCenter, {0, 10}, {800, 80}, Tr("Enjoying Maneken Race?"), type::kHeading * 0.8f,
          colors::kText);
    Label(world, "hint", d.card, at::kCenter, {0, -55}, {800, 60}, Tr("A rating helps us make more levels!"), type::kSmall,
          colors::kMuted, false);
    Button* rate = MakeButton(world, "btnOnClickRateUs", d.card, at::kCenter, {0, -175}, {460, 130}, Tr("RATE"),
                              {colors::kGreen, "star"}, Call(&menu, &MenuManager::OnClickRateUs));
    UiTween::Add(rate->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&rate->gameObject());
    rate->focus.mainAction = true;
    Text* failed = Label(world, "linkFailed", d.card, at::kBottom, {0, 34}, {820, 44},
                         "The store page cannot be opened on this computer.", type::kSmall * 0.8f, colors::kText, false);
    d.card->AddComponent<UiLinkFailure>()->line = &failed->gameObject();
    Button* close = MakeButton(world, "btnCloseRate", d.card, at::kTopRight, {-6, -6}, {110, 110}, "",
                               {colors::kRed, "cross", 0, 55}, Call(&menu, &MenuManager::CloseRate));
    close->focus.backAction = true;
    d.root->SetActive(false);
    menu.reviewM = d.root;
}

void BuildDevelopPanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, "developPanel", parent, {900, 580}, Tr("COMING SOON"), colors::kBlue);
    auto* panel = d.root->AddComponent<DevelopPanel>();
    Icon(world, "trophy", d.card, at::kCenter, {0, 120}, 150, "trophy", colors::kGold);
    Label(world, "message", d.card, at::kCenter, {0, -10}, {820, 80}, Tr("You beat every stage!"), type::kHeading * 0.85f,
          colors::kText);
    Label(world, "hint", d.card, at::kCenter, {0, -70}, {820, 60}, Tr("New levels are on their way."), type::kSmall,
          colors::kMuted, false);
    Button* ok = MakeButton(world, "btnCloseDevelopPanel", d.card, at::kCenter, {0, -185}, {360, 120}, Tr("OK"),
                            {colors::kGreen, "check"}, Call(panel, &DevelopPanel::CloseDevelopPanel));
    ok->focus.mainAction = true;
    ok->focus.backAction = true;
    d.root->SetActive(false);
    menu.developPanel = d.root;
}

void BuildNewSkinPanel(World& world, GameObject* parent, MenuManager& menu) {
    Dialog d = MakeDialog(world, "panelNewSkin", parent, {900, 580}, "NEW SKIN!", colors::kGold);
    Icon(world, "crown", d.card, at::kCenter, {0, 120}, 150, "crown", colors::kGold);
    const SkinInfo* skin = Skins::Find(MenuManager::kRewardSkin);
    const std::string name = skin ? skin->name : "The special skin";
    Label(world, "message", d.card, at::kCenter, {0, -10}, {820, 80}, name + " is yours!", type::kHeading * 0.85f,
          colors::kText);
    Label(world, "hint", d.card, at::kCenter, {0, -70}, {820, 60}, "You wear it from the next race on.", type::kSmall,
          colors::kMuted, false);
    MakeButton(world, "btnCloseNewSkin", d.card, at::kCenter, {0, -185}, {360, 120}, "OK", {colors::kGreen, "check"},
               Call(&menu, &MenuManager::CloseNewSkin));
    d.root->SetActive(false);
    menu.panelNewSkin = d.root;
}

void BuildLevelRefusedPanel(World& world, GameObject* parent) {
    // The notice sits beside the dialog, not on it: a hidden dialog would never get its Start.
    auto* notice = world.CreateObject("LevelRefused", &parent->transform())->AddComponent<LevelRefusedPanel>();
    Dialog d = MakeDialog(world, "levelRefusedPanel", parent, {1000, 600}, "LEVEL NOT PLAYABLE", colors::kRed);
    Label(world, "question", d.card, at::kCenter, {0, 130}, {900, 80}, "This level cannot be played.",
          type::kHeading * 0.8f, colors::kText);
    notice->message = Label(world, "message", d.card, at::kCenter, {0, 10}, {900, 150}, "", type::kSmall,
                            colors::kMuted, false);
    MakeButton(world, "btnCloseLevelRefused", d.card, at::kCenter, {0, -185}, {360, 120}, "OK",
               {colors::kGreen, "check"}, Call(notice, &LevelRefusedPanel::CloseLevelRefusedPanel));
    d.root->SetActive(false);
    notice->panel = d.root;
}

} // namespace mk::panels
