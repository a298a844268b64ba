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
#include "play/menus/WinBests.h"
#include "play/menus/WinMenu.h"
#include "platform/World.h"
#include "platform/ui/PressSettle.h"
#include "platform/Translation.h"

namespace mk::panels {

using namespace ui;

namespace {

// Both end panels sit right of the standings card.
constexpr Vector2 kResultCardAt{380, -20};
// With the card widths used below, the standings (680) cover x -810 to -130 and the result card
// (820) covers -30 to 790, which leaves 100 between them. Changing a width or a centre means
// checking this gap again.
constexpr Vector2 kStandingsAt{-470, -20};
// The record line of the win panel, right of its stars.
constexpr float kBestLineX = 130;

// Adds an entrance to the object's own rect, starting at the given offset after the delay in
// seconds. The duration stays at the tween's default.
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

// Builds the standings behind menu.leadersMenu, a panel separate from the win and lose panels,
// which is why their cards keep to the right of it. The three rows are made here once;
// StandingsBoard holds their widgets and the menu's finishPlayer fields point at the same name
// labels.
void BuildLeadersPanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* root = Cover(world, menu.leadersMenu, parent);
    root->AddComponent<PressSettle>();  // comes up by itself as the race ends
    Veil(world, "veil", root);
    GameObject* card = Box(world, "resultsCard", root, at::kCenter, kStandingsAt, {680, 590});
    Paint(card, "cardGradient", colors::kNight, 44);
    PopIn(card, {-700, 0}, 0);
    Ribbon(world, card, Tr("RESULTS"), colors::kViolet, 560);

    auto* board = root->AddComponent<StandingsBoard>();
    const Color medals[3] = {colors::kGold, colors::kSilver, colors::kBronze};
    // Pointers to the menu's references themselves, so that the loop can bind each row's name
    // label to the field of its place.
    WidgetRef<Text>* fields[3] = {&menu.finishPlayer1, &menu.finishPlayer2, &menu.finishPlayer3};
    for (int i = 0; i < 3; ++i) {
        const std::string place = std::to_string(i + 1);
        // Rows are 120 high with a step of 136, so 16 stays free between them: the centres are
        // -170, -306 and -442, and the last row ends at -502 on a card 590 high.
        GameObject* row = Box(world, "row" + place, card, at::kTop, {0, -170 - 136.f * static_cast<float>(i)}, {600, 120});
        // The rows follow one another in: their delays are 0.15, 0.27 and 0.39 seconds, after the
        // card, which starts at 0.
        PopIn(row, {-500, 0}, 0.15f + 0.12f * static_cast<float>(i));
        // A faint white plate behind the row's contents; the board gets the image as the row's
        // highlight.
        Image* highlight = Paint(row, "rounded", palette::Alpha(colors::kWhite, 0.14f), 30);
        GameObject* medal = Box(world, "medal", row, at::kLeft, {70, 0}, {100, 100});
        Paint(medal, "medal", medals[i]);
        Label(world, medal, {.name = "place", .size = {100, 100}, .text = place, .fontSize = type::kBody * 1.2f,
                             .color = colors::kInk})
            ->shadow = false;
        if (i == 0) Icon(world, "crown", medal, at::kTop, {0, 14}, 60, "crown", colors::kGold);
        Text* name = Label(world, row, {.name = *fields[i], .at = at::kLeft, .pos = {350, 10}, .size = {420, 70},
                                        .fontSize = type::kBody * 1.1f, .align = TextAlign::Left});
        // Keeps a long player name on one line, where it shrinks to the 420 units beside the
        // medal.
        name->wrap = false;
        name->shrinkToFit = true;
        name->outline = colors::kNameRim;
        Text* note = Label(world, row, {.name = "note", .at = at::kLeft, .pos = {350, -36}, .size = {420, 40},
                                        .fontSize = type::kSmall * 0.8f, .color = palette::Alpha(colors::kWhite, 0.75f),
                                        .align = TextAlign::Left});
        // Added in order of place, so rows[0] is the winner's row, the one with the crown.
        board->rows.push_back({row, name, note, highlight});
    }
    root->SetActive(false);
}

// Builds the win panel behind menu.winMenu. Two components on the root share the work with the
// menu: WinMenu holds the stage text, the video bonus and the skin offer, WinBests the record row
// and the achievement plate. Each is added before the widgets that take its fields as their names.
// The level's title is written here once, from levelTitle.
void BuildWinPanel(World& world, GameObject* parent, MenuManager& menu, const Words& levelTitle) {
    GameObject* root = Cover(world, menu.winMenu, parent);
    root->AddComponent<PressSettle>();  // comes up by itself as the race ends
    ShowCoins(root);
    // Confetti over the whole screen, behind the card.
    GameObject* confetti = Cover(world, menu.winExplosion, root);
    UiConfetti::Build(world, confetti, 46);

    GameObject* card = Card(world, "card", root, at::kCenter, kResultCardAt, {820, 960});
    PopIn(card, {0, 700}, 0.05f);
    Ribbon(world, card, Tr("VICTORY!"), colors::kGreen, 620);

    // The rays share the trophy's centre and are made first, so they turn behind it.
    GameObject* rays = Box(world, "rays", card, at::kTop, {0, -205}, {330, 330});
    auto* spin = UiTween::Add(*rays, UiTween::Kind::Spin);
    // The spin is given the painted image, where the other tweens in these panels are given a
    // rect.
    spin->image = Paint(rays, "rays0", palette::Alpha(colors::kGold, 0.35f));
    Icon(world, "trophy", card, at::kTop, {0, -205}, 170, "trophy", colors::kGold);

    auto* panel = root->AddComponent<WinMenu>();
    Text* stage = Label(world, card, {.name = panel->textStage, .at = at::kTop, .pos = {0, -352}, .size = {760, 80},
                                      .text = Tr("STAGE %d", {"1"}), .fontSize = type::kHeading,
                                      .color = palette::Shade(colors::kViolet, 0.85f)});  // deep enough over the rays
    stage->shadow = false;
    Text* title = Label(world, card, {.name = menu.curLevelWniText, .at = at::kTop, .pos = {0, -410}, .size = {760, 50},
                                      .text = levelTitle, .fontSize = type::kSmall, .color = colors::kMuted,
                                      .bold = false});

    // What the race did for the level's record: stars and time.
    auto* record = root->AddComponent<WinBests>();
    // The two colours WinBests has for a star: gold for one that is earned and the dark well
    // colour for one that is not.
    record->starOn = colors::kGold;
    record->starOff = colors::kWellDark;
    GameObject* recordRow = Box(world, record->recordRow, card, at::kTop, {0, -500}, {760, 110});
    for (int i = 0; i < 3; ++i) {
        // The star centres fall at -324, -250 and -176, so the last star ends at -142. The record
        // line, 470 wide around kBestLineX, begins at -105 and clears it.
        const float x = (static_cast<float>(i) - 1) * 74 - 250;
        record->stars[i] = Icon(world, "star" + std::to_string(i + 1), recordRow, at::kCenter, {x, 0}, 68, "star", colors::kGold);
        // A sparkle on a star earned for the first time.
        record->newStarMarks[i] = &Icon(world, "newStar", recordRow, at::kCenter, {x + 30, 30}, 40, "sparkle", colors::kPink)
                                       ->gameObject();
    }
    Text* best = Label(world, recordRow, {.name = record->textBest, .at = at::kCenter, .pos = {kBestLineX, 0}, .size = {470, 90},
                                          .fontSize = type::kBody * 0.85f, .color = colors::kText});
    best->shadow = false;
    best->shrinkToFit = true;
    // The same constant that placed the label, so WinBests knows where the line stands beside the
    // stars. Move the line through kBestLineX and both stay in step.
    record->lineBesideStars = kBestLineX;
    // Starts hidden; WinBests reaches the row through its recordRow reference.
    recordRow->SetActive(false);

    // Under the standings: the achievements this race reached.
    GameObject* plate = Box(world, record->achievementPlate, root, at::kBottom, {kStandingsAt.x, 90}, {680, 100});
    Paint(plate, "bar", palette::Alpha(colors::kNight, 0.92f));
    Icon(world, "trophy", plate, at::kLeft, {56, 0}, 72, "trophy", colors::kGold);
    Text* achieved = Label(world, plate, {.name = record->textAchievement, .at = at::kLeft, .pos = {384, 0},
                                          .size = {540, 90}, .fontSize = type::kBody * 0.8f});
    achieved->shrinkToFit = true;
    plate->SetActive(false);

    GameObject* reward = Box(world, "reward", card, at::kTop, {0, -610}, {600, 96});
    Paint(reward, "bar", colors::kWell);
    Icon(world, "coin", reward, at::kLeft, {56, 0}, 80, "coin");
    // Shows the reward that menu.revardLevel holds while the panel is built; a later change has to
    // be written through menu.rewardText.
    Text* rewardText = Label(world, reward, {.name = menu.rewardText, .pos = {36, 0}, .size = {480, 90},
                                             .text = Tr("Reward +%d", {std::to_string(menu.revardLevel)}),
                                             .fontSize = type::kHeading * 0.9f, .color = colors::kText});
    rewardText->shadow = false;

    // The x3 bonus is paid for a watched video only; the direct button stays hidden.
    Button* x3 = MakeButton(world, card, {.name = menu.btnRewardX3, .at = at::kTop, .pos = {0, -732},
                                          .size = {620, 124}, .text = Tr("x3 REWARD"),
                                          .look = {.color = colors::kPink, .icon = "video"},
                                          .onClick = Call(&menu, &MenuManager::RewardX3)});
    // The button is reachable from two sides, as menu.btnRewardX3 and as the panel's btnAdsWin, so
    // both refer to the same object.
    panel->btnAdsWin = x3;
    // Occupies exactly the place of the video button, so the two must not be visible together.
    Button* direct = MakeButton(world, card, {.name = menu.btnRevardX3, .at = at::kTop, .pos = {0, -732},
                                              .size = {620, 124}, .text = Tr("x3 NOW"),
                                              .look = {.color = colors::kGold},
                                              .onClick = Call(&menu, &MenuManager::getRevardx3)});
    direct->gameObject().SetActive(false);
    // The column gets its items from top to bottom, in the order they stand on the card. A new
    // line on the card has to be listed here too, at its right position, or the column will not
    // know of it.
    card->AddComponent<UiColumn>()->items = {&stage->gameObject(), &title->gameObject(), recordRow, reward,
                                             &x3->gameObject(), &direct->gameObject()};

    MakeButton(world, card, {.name = "btnGoStartMenu", .at = at::kBottom, .pos = {-232, 92}, .size = {200, 124},
                             .look = {.color = colors::kBlue, .icon = "home", .cornerRadius = 36},
                             .onClick = Call(&menu, &MenuManager::GoStartMenu)})
        ->focus.backAction = true;
    // At the card's bottom the home button covers x -332 to -132 and this one -104 to 316, with 28
    // between them. Its top is 157 above the lower edge, about 803 down the card, just under the
    // bonus button, which ends at 794.
    Button* next = MakeButton(world, card, {.name = "btnStartLevel", .at = at::kBottom, .pos = {106, 92},
                                            .size = {420, 130}, .text = Tr("NEXT"),
                                            .look = {.icon = "play", .fontSize = type::kTitle * 0.8f},
                                            .onClick = Call(&menu, &MenuManager::StartLevel)});
    Pulse(next);

    // The new-skin offer, a sticker on the card's corner; the panel shows it while it stands.
    // Clear of the ribbon.
    GameObject* offer = Box(world, panel->btnNewSkin, card, at::kTopRight, {-10, -150}, {230, 230});
    // The corner radius is half of the 230 side, which makes the sticker round.
    Paint(offer, "button", colors::kGold, 115);
    // Put together by hand because the sticker stacks two icons and a label, while MakeButton is
    // given one icon and one text. It therefore needs its own Button and listener.
    auto* offerButton = offer->AddComponent<Button>();
    offerButton->AddListener(Call(&menu, &MenuManager::NewSkin));
    // Crown, words and video stacked with room between them.
    Icon(world, "crown", offer, at::kCenter, {0, 60}, 78, "crown", colors::kWhite);
    // The label covers y -28 to 16, the crown above it starts at 21 and the video icon below it
    // ends at -35, so a taller text soon touches one of them.
    RimOn(Label(world, offer, {.name = "label", .pos = {0, -6}, .size = {210, 44}, .text = Tr("NEW SKIN"),
                               .fontSize = type::kSmall}),
          colors::kGold);
    Icon(world, "video", offer, at::kCenter, {0, -64}, 58, "video", colors::kWhite);
    // Calls UiTween directly instead of the Pulse helper, which would also mark this button as the
    // main action and compete with NEXT for the starting focus.
    UiTween::Add(*offer, UiTween::Kind::Pulse)->rect = RectOf(offer);
    offer->SetActive(false);

    // The root is hidden last, once its components and widgets are in place; the menu reaches it
    // through menu.winMenu.
    root->SetActive(false);
}

// Builds the lose panel behind menu.looseMenu, on a card at the same spot as the win card. It has
// two states: RETRY with the offer to skip, or NEXT LEVEL after a skip. The menu holds references
// to the three buttons, and the hint follows the visibility of NEXT LEVEL by itself.
void BuildLosePanel(World& world, GameObject* parent, MenuManager& menu) {
    GameObject* root = Cover(world, menu.looseMenu, parent);
    root->AddComponent<PressSettle>();  // comes up by itself as the race ends
    ShowCoins(root);
    GameObject* card = Card(world, "card", root, at::kCenter, kResultCardAt, {820, 850});
    PopIn(card, {0, 700}, 0.05f);
    Ribbon(world, card, Tr("SO CLOSE!"), colors::kRed, 620);

    GameObject* flagWell = Box(world, "flagWell", card, at::kTop, {0, -200}, {190, 190});
    Paint(flagWell, "circle", colors::kWellDark);
    Icon(world, "flag", flagWell, at::kCenter, {0, 0}, 130, "flag", colors::kRed);

    Text* stage = Label(world, card, {.name = menu.curLevelLooseText, .at = at::kTop, .pos = {0, -340},
                                      .size = {760, 80}, .text = Tr("STAGE %d", {"1"}), .fontSize = type::kHeading,
                                      .color = colors::kViolet});
    stage->shadow = false;
    // Holds the stage label, whose "STAGE 1" is only what it is built with.
    auto* stageText = root->AddComponent<UiStageText>();
    stageText->text = stage;
    // Made without a text, because the UiTextWhile component below supplies it.
    Text* hint = Label(world, card, {.name = "hint", .at = at::kTop, .pos = {0, -398}, .size = {760, 50},
                                     .fontSize = type::kSmall, .color = colors::kMuted, .bold = false});

    Button* again = MakeButton(world, card, {.name = menu.btnAgain, .at = at::kTop, .pos = {0, -500},
                                             .size = {620, 130}, .text = Tr("RETRY"),
                                             .look = {.icon = "retry", .fontSize = type::kTitle * 0.8f},
                                             .onClick = Call(&menu, &MenuManager::RetryLevel)});
    Pulse(again);
    // Has the same place and size as RETRY, and both are marked as the main action. Whoever shows
    // one of them must hide the other, or they overlap and both claim the focus.
    Button* next = MakeButton(world, card, {.name = menu.btnNextLevel, .at = at::kTop, .pos = {0, -500},
                                            .size = {620, 130}, .text = Tr("NEXT LEVEL"),
                                            .look = {.icon = "play", .fontSize = type::kTitle * 0.7f},
                                            .onClick = Call(&menu, &MenuManager::StartLevel)});
    Pulse(next);
    // A lost race starts with RETRY; this button waits for a skipped level.
    next->gameObject().SetActive(false);
    Button* skip = MakeButton(world, card, {.name = menu.btnNextLevelAds, .at = at::kTop, .pos = {0, -640},
                                            .size = {620, 120}, .text = Tr("SKIP LEVEL"),
                                            .look = {.color = colors::kPink, .icon = "video"},
                                            .onClick = Call(&menu, &MenuManager::NextLevel)});
    // Sits on the skip button's own object and is given that same button to look after.
    skip->gameObject().AddComponent<UiVideoButton>()->button = skip;
    auto* tip = root->AddComponent<UiTextWhile>();
    tip->text = hint;
    // The choice of wording hangs on the NEXT LEVEL object: while it is shown the hint says the
    // level was skipped, otherwise it tells the player to try again. No extra flag has to be kept
    // in step.
    tip->when = &next->gameObject();
    tip->whileShown = Tr("Level skipped: on to the next one!");
    tip->otherwise = Tr("Jump at the right moment and try again!");
    // Lists the hidden NEXT LEVEL button as well, right after RETRY, since either of them can fill
    // that slot.
    card->AddComponent<UiColumn>()->items = {&stage->gameObject(), &hint->gameObject(), &again->gameObject(),
                                             &next->gameObject(), &skip->gameObject()};
    // Its upper edge is 128 above the card's lower one, so 722 down the 850 high card, and the
    // skip button ends at 700. That leaves 22 units, the limit for anything added above.
    MakeButton(world, card, {.name = "btnGoStartMenu", .at = at::kBottom, .pos = {0, 76}, .size = {300, 104},
                             .text = Tr("MENU"),
                             .look = {.color = colors::kBlue, .icon = "home", .fontSize = type::kBody},
                             .onClick = Call(&menu, &MenuManager::GoStartMenu)})
        ->focus.backAction = true;

    root->SetActive(false);
}

} // namespace mk::panels
