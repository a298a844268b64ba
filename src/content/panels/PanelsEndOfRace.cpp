// The end-of-race panels: the standings, the win panel and the lose panel.
#include <string>

#include "content/panels/Panels.h"
#include "content/panels/PanelsStandings.h"
#include "content/maneken/Skins.h"
#include "content/ui/UiColumn.h"
#include "content/ui/UiConfetti.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiTween.h"
#include "content/ui/UiShowAlong.h"
#include "content/ui/UiStageText.h"
#include "content/ui/UiTextWhile.h"
#include "content/ui/UiVideoButton.h"
#include "play/menus/MenuManager.h"
#include "play/menus/WinMenu.h"
#include "platform/World.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

namespace {

// Both end panels sit right of the standings card.
constexpr Vector2 kResultCardAt{380, -20};
constexpr Vector2 kStandingsAt{-470, -20};

UiTween* PopIn(GameObject* object, Vector2 from, float delay) {
    auto* pop = UiTween::Add(*object, UiTween::Kind::PopIn);
    pop->rect = RectOf(object);
    pop->offset = from;
    pop->delay = delay;
    return pop;
}

// The pulsing button is the panel's main action: the keyboard's and pad's focus starts on it.
void Pulse(Button* button) {
    UiTween::Add(button->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&button->gameObject());
    button->focus.mainAction = true;
}

// The coin balance comes up with the panel that pays (the interface sets the target).
void ShowCoins(GameObject* panel) { panel->AddComponent<UiShowAlong>(); }

} // namespace

void BuildLeadersPanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* root = Cover(world, "leadersMenu", parent);
    Veil(world, "veil", root);
    GameObject* card = Box(world, "resultsCard", root, at::kCenter, kStandingsAt, {680, 590});
    Paint(card, "cardGradient", colors::kNight, 44);
    PopIn(card, {-700, 0}, 0);
    Ribbon(world, card, Tr("RESULTS"), colors::kViolet, 560);

    auto* board = root->AddComponent<StandingsBoard>();
    const Color medals[3] = {colors::kGold, colors::kSilver, colors::kBronze};
    Ref<Text>* fields[3] = {&menu.finishPlayer1, &menu.finishPlayer2, &menu.finishPlayer3};
    for (int i = 0; i < 3; ++i) {
        const std::string place = std::to_string(i + 1);
        GameObject* row = Box(world, "row" + place, card, at::kTop, {0, -170 - 136.f * static_cast<float>(i)}, {600, 120});
        PopIn(row, {-500, 0}, 0.15f + 0.12f * static_cast<float>(i));
        Image* highlight = Paint(row, "rounded", palette::Alpha(colors::kWhite, 0.14f), 30);
        GameObject* medal = Box(world, "medal", row, at::kLeft, {70, 0}, {100, 100});
        Paint(medal, "medal", medals[i]);
        Label(world, "place", medal, at::kCenter, {0, 0}, {100, 100}, place, type::kBody * 1.2f, colors::kInk)->shadow = false;
        if (i == 0) Icon(world, "crown", medal, at::kTop, {0, 14}, 60, "crown", colors::kGold);
        Text* name = Label(world, "finishPlayer" + place, row, at::kLeft, {350, 10}, {420, 70}, "", type::kBody * 1.1f,
                           colors::kWhite, true, TextAlign::Left);
        name->wrap = false;
        name->shrinkToFit = true;
        name->outline = colors::kNameRim;
        Text* note = Label(world, "note", row, at::kLeft, {350, -36}, {420, 40}, "", type::kSmall * 0.8f,
                           palette::Alpha(colors::kWhite, 0.75f), true, TextAlign::Left);
        *fields[i] = name;
        board->rows.push_back({row, name, note, highlight});
    }
    root->SetActive(false);
    menu.leadersMenu = root;
}

void BuildWinPanel(World& world, GameObject* parent, MenuManager& menu, const Words& levelTitle) {
    GameObject* root = Cover(world, "winMenu", parent);
    ShowCoins(root);
    // Confetti over the whole screen, behind the card.
    GameObject* confetti = Cover(world, "winExplosion", root);
    UiConfetti::Build(world, confetti, 46);
    menu.winExplosion = confetti;

    GameObject* card = Card(world, "card", root, at::kCenter, kResultCardAt, {820, 880});
    PopIn(card, {0, 700}, 0.05f);
    Ribbon(world, card, Tr("VICTORY!"), colors::kGreen, 620);

    GameObject* rays = Box(world, "rays", card, at::kTop, {0, -205}, {330, 330});
    auto* spin = UiTween::Add(*rays, UiTween::Kind::Spin);
    spin->image = Paint(rays, "rays0", palette::Alpha(colors::kGold, 0.35f));
    Icon(world, "trophy", card, at::kTop, {0, -205}, 170, "trophy", colors::kGold);

    auto* panel = root->AddComponent<WinMenu>();
    Text* stage = Label(world, "textStage", card, at::kTop, {0, -352}, {760, 80}, Tr("STAGE %d", {"1"}), type::kHeading,
                        palette::Shade(colors::kViolet, 0.85f));  // deep enough over the rays
    stage->shadow = false;
    panel->textStage = stage;
    Text* title = Label(world, "curLevelWniText", card, at::kTop, {0, -410}, {760, 50}, levelTitle, type::kSmall,
                        colors::kMuted, false);
    menu.curLevelWniText = title;

    GameObject* reward = Box(world, "reward", card, at::kTop, {0, -490}, {600, 96});
    Paint(reward, "bar", colors::kWell);
    Icon(world, "coin", reward, at::kLeft, {56, 0}, 80, "coin");
    Text* rewardText = Label(world, "rewardText", reward, at::kCenter, {36, 0}, {480, 90},
                             Tr("Reward +%d", {std::to_string(menu.revardLevel)}), type::kHeading * 0.9f, colors::kText);
    rewardText->shadow = false;
    menu.rewardText = rewardText;

    // The x3 bonus is paid for a watched video only; the direct button stays hidden.
    Button* x3 = MakeButton(world, "btnRewardX3", card, at::kTop, {0, -622}, {620, 124}, Tr("x3 REWARD"), {colors::kPink, "video"},
                            Call(&menu, &MenuManager::RewardX3));
    panel->btnAdsWin = x3;
    menu.btnRewardX3 = &x3->gameObject();
    Button* direct = MakeButton(world, "btnRevardX3", card, at::kTop, {0, -622}, {620, 124}, Tr("x3 NOW"), {colors::kGold},
                                Call(&menu, &MenuManager::getRevardx3));
    direct->gameObject().SetActive(false);
    menu.btnRevardX3 = &direct->gameObject();
    card->AddComponent<UiColumn>()->items = {&stage->gameObject(), &title->gameObject(), reward, &x3->gameObject(),
                                             &direct->gameObject()};

    MakeButton(world, "btnGoStartMenu", card, at::kBottom, {-232, 92}, {200, 124}, "", {colors::kBlue, "home", 0, 36},
               Call(&menu, &MenuManager::GoStartMenu))
        ->focus.backAction = true;
    Button* next = MakeButton(world, "btnStartLevel", card, at::kBottom, {106, 92}, {420, 130}, Tr("NEXT"),
                              {colors::kGreen, "play", type::kTitle * 0.8f}, Call(&menu, &MenuManager::StartLevel));
    Pulse(next);

    // The new-skin offer, a sticker on the card's corner; the panel shows it while it stands.
    GameObject* offer = Box(world, "btnNewSkin", card, at::kTopRight, {-10, -150}, {230, 230});  // clear of the ribbon
    Paint(offer, "button", colors::kGold, 115);
    auto* offerButton = offer->AddComponent<Button>();
    offerButton->AddListener(Call(&menu, &MenuManager::NewSkin));
    // Crown, words and video stacked with room between them.
    Icon(world, "crown", offer, at::kCenter, {0, 60}, 78, "crown", colors::kWhite);
    RimOn(Label(world, "label", offer, at::kCenter, {0, -6}, {210, 44}, Tr("NEW SKIN"), type::kSmall, colors::kWhite),
          colors::kGold);
    Icon(world, "video", offer, at::kCenter, {0, -64}, 58, "video", colors::kWhite);
    UiTween::Add(*offer, UiTween::Kind::Pulse)->rect = RectOf(offer);
    offer->SetActive(false);
    panel->btnNewSkin = offer;

    root->SetActive(false);
    menu.winMenu = root;
}

void BuildLosePanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* root = Cover(world, "looseMenu", parent);
    ShowCoins(root);
    GameObject* card = Card(world, "card", root, at::kCenter, kResultCardAt, {820, 850});
    PopIn(card, {0, 700}, 0.05f);
    Ribbon(world, card, Tr("SO CLOSE!"), colors::kRed, 620);

    GameObject* flagWell = Box(world, "flagWell", card, at::kTop, {0, -200}, {190, 190});
    Paint(flagWell, "circle", colors::kWellDark);
    Icon(world, "flag", flagWell, at::kCenter, {0, 0}, 130, "flag", colors::kRed);

    Text* stage = Label(world, "curLevelLooseText", card, at::kTop, {0, -340}, {760, 80}, Tr("STAGE %d", {"1"}), type::kHeading,
                        colors::kViolet);
    stage->shadow = false;
    auto* stageText = root->AddComponent<UiStageText>();
    stageText->text = stage;
    menu.curLevelLooseText = stage;
    Text* hint = Label(world, "hint", card, at::kTop, {0, -398}, {760, 50}, "", type::kSmall, colors::kMuted, false);

    Button* again = MakeButton(world, "btnAgain", card, at::kTop, {0, -500}, {620, 130}, Tr("RETRY"),
                               {colors::kGreen, "retry", type::kTitle * 0.8f}, Call(&menu, &MenuManager::StartLevel));
    Pulse(again);
    menu.btnAgain = &again->gameObject();
    Button* next = MakeButton(world, "btnNextLevel", card, at::kTop, {0, -500}, {620, 130}, Tr("NEXT LEVEL"),
                              {colors::kGreen, "play", type::kTitle * 0.7f}, Call(&menu, &MenuManager::StartLevel));
    Pulse(next);
    next->gameObject().SetActive(false);
    menu.btnNextLevel = &next->gameObject();
    Button* skip = MakeButton(world, "btnNextLevelAds", card, at::kTop, {0, -640}, {620, 120}, Tr("SKIP LEVEL"),
                              {colors::kPink, "video"}, Call(&menu, &MenuManager::NextLevel));
    skip->gameObject().AddComponent<UiVideoButton>()->button = skip;
    menu.btnNextLevelAds = &skip->gameObject();
    auto* tip = root->AddComponent<UiTextWhile>();
    tip->text = hint;
    tip->when = &next->gameObject();
    tip->whileShown = Tr("Level skipped: on to the next one!");
    tip->otherwise = Tr("Jump at the right moment and try again!");
    card->AddComponent<UiColumn>()->items = {&stage->gameObject(), &hint->gameObject(), &again->gameObject(),
                                             &next->gameObject(), &skip->gameObject()};
    MakeButton(world, "btnGoStartMenu", card, at::kBottom, {0, 76}, {300, 104}, Tr("MENU"), {colors::kBlue, "home", type::kBody},
               Call(&menu, &MenuManager::GoStartMenu))
        ->focus.backAction = true;

    root->SetActive(false);
    menu.looseMenu = root;
}

} // namespace mk::panels
