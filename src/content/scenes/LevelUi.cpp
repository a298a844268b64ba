/*
 * Builds the race widgets of a level and wires them to the race manager and the menu manager.
 * BuildLevelHud takes the finished interface and the finished level world, hangs the widgets under
 * the interface's level layer, and then connects them: buttons call the managers, the results card
 * hides the readouts, and the next-out warning learns which areas to keep clear of. The helpers
 * above it each build one group and return the object that the later wiring needs. Widgets made
 * late, such as the training bubble, are added to lists that were filled earlier, so the order of
 * the steps matters.
 */
#include "content/scenes/LevelUi.h"

#include <string>

#include "content/hud/LevelUiLapCounter.h"
#include "content/hud/LevelUiNextOut.h"
#include "content/hud/LevelStartLineup.h"
#include "content/hud/LevelUiStandingsColors.h"
#include "content/scenes/LevelWorld.h"
#include "content/ui/UiTween.h"
#include "content/scenes/UiInterface.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiShowAlong.h"
#include "level/LevelTexts.h"
#include "play/menus/MenuManager.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "play/race/LevelManager.h"
#include "play/race/Training.h"
#include "platform/Translation.h"

namespace mk {
namespace {

using namespace ui;

// The prompt's box is created through the manager's own textStart field, where other boxes take a
// plain name, so the manager can reach the prompt later.
void BuildStartPrompt(World& world, GameObject* uiLevel, LevelManager& manager, const Words& title) {
    GameObject* prompt = Box(world, manager.textStart, uiLevel, at::kCenter, {0, 250}, {900, 340});
    Paint(prompt, "panel", palette::Alpha(colors::kCard, 0.96f), 48);
    auto* pop = UiTween::Add(*prompt, UiTween::Kind::PopIn);
    pop->rect = RectOf(prompt);
    // The card drops in from above: heights grow upwards here, as the negative positions of the
    // labels below the top edge show.
    pop->offset = {0, 500};
    pop->duration = 0.55f;
    Label(world, prompt, {.name = "ready", .at = at::kTop, .pos = {0, -60}, .size = {840, 100}, .text = Tr("READY?"),
                          .fontSize = type::kTitle, .color = colors::kViolet})
        ->shadow = false;
    Label(world, prompt, {.name = "levelTitle", .at = at::kTop, .pos = {0, -138}, .size = {840, 50}, .text = title,
                          .fontSize = type::kSmall, .color = colors::kMuted, .bold = false});
    Button* start = MakeButton(world, prompt, {.name = "btnStartGame", .at = at::kBottom, .pos = {0, 90},
                                               .size = {460, 136}, .text = Tr("START"),
                                               .look = {.icon = "play", .fontSize = type::kTitle * 0.8f},
                                               .onClick = Call(&manager, &LevelManager::StartGame)});
    UiTween::Add(start->gameObject(), UiTween::Kind::Pulse)->rect = RectOf(&start->gameObject());
    start->focus.mainAction = true;
}

GameObject* BuildStandings(World& world, GameObject* uiLevel, LevelManager& manager) {
    GameObject* box = Box(world, "raceStandings", uiLevel, at::kTopLeft, {215, -150}, {380, 250});
    Paint(box, "panel", palette::Alpha(colors::kNight, 0.78f), 36);
    const Color medals[3] = {colors::kGold, colors::kSilver, colors::kBronze};
    // Index i stands for place i + 1 in the medals, these fields and both lists of the colours
    // component; a change to one must be made to the others.
    WidgetRef<Text>* fields[3] = {&manager.pos1text, &manager.pos2text, &manager.pos3text};
    auto* colorsComponent = box->AddComponent<StandingsColors>();
    colorsComponent->levelManager = &manager;
    for (int i = 0; i < 3; ++i) {
        const std::string place = std::to_string(i + 1);
        // The rows are 76 apart, at -48, -124 and -200. A 58-high medal centred on the last one
        // ends at -229, inside the 250-high box.
        const float y = -48 - 76.f * static_cast<float>(i);
        GameObject* medal = Box(world, "medal" + place, box, at::kTopLeft, {50, y}, {58, 58});
        Paint(medal, "medal", medals[i]);
        Label(world, medal, {.name = "place", .size = {58, 58}, .text = place, .fontSize = type::kSmall,
                             .color = colors::kInk})
            ->shadow = false;
        Image* mark = Icon(world, "playerMark", box, at::kTopLeft, {110, y}, 40, "person", colors::kWhite);
        // Marks start hidden, so no row claims to be the player's before the standings are known.
        mark->gameObject().SetActive(false);
        colorsComponent->playerMarks.emplace_back(&mark->gameObject());
        // Positions are centres: the name spans 138 to 366 of the box's 380, just clear of the
        // mark, which ends at 130.
        Text* name = Label(world, box, {.name = *fields[i], .at = at::kTopLeft, .pos = {252, y}, .size = {228, 64},
                                        .fontSize = type::kBody * 0.95f, .align = TextAlign::Left});
        // A long name stays on one line and gets smaller, since a second line would run into the
        // row below.
        name->wrap = false;
        name->shrinkToFit = true;
        name->outline = colors::kNameRim;
        colorsComponent->readouts.push_back(name);
    }
    return box;
}

GameObject* BuildLapCounter(World& world, GameObject* uiLevel, LevelManager& manager) {
    GameObject* pill = Box(world, "lapCounter", uiLevel, at::kTop, {0, -72}, {380, 100});
    Paint(pill, "bar", palette::Alpha(colors::kNight, 0.8f));
    Icon(world, "flag", pill, at::kLeft, {60, 0}, 70, "flag");
    // Clear of the flag: a longer word for "lap" shrinks rather than reach it.
    Text* text = Label(world, pill, {.name = "textLap", .pos = {44, 0}, .size = {262, 90},
                                     .text = Tr("LAP %d/%d", {"1", "3"}), .fontSize = type::kHeading * 0.8f});
    text->wrap = false;
    auto* counter = pill->AddComponent<LapCounter>();
    counter->levelManager = &manager;
    counter->text = text;
    return pill;
}

// The tutorial's overlay: a hint by the jump button and a hand tapping it. Its canvas hangs
// under the level's training object, so it goes when the race manager hides that object.
GameObject* BuildTrainingOverlay(World& world, GameObject* area, const Words& hint) {
    // The overlay is stretched over its parent so that the bubble's corner anchor means the corner
    // of the screen, not of the training area.
    GameObject* overlay = world.CreateObject("trainingOverlay", &area->transform());
    overlay->AddComponent<RectTransform>()->Stretch();
    overlay->AddComponent<Canvas>()->sortingOrder = -1;  // under the race widgets
    // Above the jump button, its tail pointing down at it, clear of the track.
    GameObject* bubble = Box(world, "bubble", overlay, at::kBottomRight, {-330, 560}, {560, 200});
    Paint(bubble, "bubble", palette::Alpha(colors::kCard, 0.96f), 40);
    // The hint spans 150 to 530 of the bubble's 560, which leaves the left end to the hand,
    // spanning 25 to 135.
    Text* text = Label(world, bubble, {.name = "hint", .at = at::kLeft, .pos = {340, 16}, .size = {380, 150},
                                       .text = hint, .fontSize = type::kBody * 0.9f, .color = colors::kText});
    text->shadow = false;
    auto* pop = UiTween::Add(*bubble, UiTween::Kind::PopIn);
    pop->rect = RectOf(bubble);
    // In from the side: from below it would pass behind the jump button.
    pop->offset = {900, 0};
    pop->delay = 0.4f;
    GameObject* tap = Box(world, "tap", bubble, at::kLeft, {80, 20}, {110, 110});
    Paint(tap, "hand", colors::kWhite);
    auto* bob = UiTween::Add(*tap, UiTween::Kind::Bob);
    bob->rect = RectOf(tap);
    bob->offset = {0, 14};
    bob->frequency = 1.6f;
    // The bubble is returned rather than the overlay: the caller treats it as an area to keep
    // clear, and the overlay covers the whole screen.
    return bubble;
}

} // namespace

// Needs BuildLevelWorld and BuildInterface to have run. If the race manager, the menu manager or
// the level layer is gone, nothing at all is built.
void BuildLevelHud(World& world, Interface& ui, LevelWorld& level) {
    LevelManager* manager = level.levelManager.get();
    MenuManager* menu = ui.menu.get();
    GameObject* uiLevel = ui.uiLevel.get();
    if (!manager || !menu || !uiLevel) return;

    GameObject* standings = BuildStandings(world, uiLevel, *manager);
    GameObject* laps = BuildLapCounter(world, uiLevel, *manager);
    // Under the lap counter: how far ahead of or behind the ghost a lap line was crossed,
    // written, and emptied again, by whoever races a ghost.
    Text* split = Label(world, laps, {.name = "textGhostSplit", .at = at::kBottom, .pos = {0, -44}, .size = {380, 70},
                                      .text = "", .fontSize = type::kBody});
    split->wrap = false;
    split->bold = true;
    split->outline = colors::kNameRim;  // green or red on any sky
    NextOutWarning* warning = BuildNextOutWarning(world, uiLevel);
    GameObject* nextOut = &warning->gameObject();
    // These are the areas the warning must not cover; the training bubble joins them at the end,
    // once it exists.
    warning->keepClear = {standings, laps, menu->btnJump};
    // The results card takes over from the race readouts.
    UiShowAlong* along = nullptr;
    // Without a results card the pointer stays null, which is why the training step tests it again
    // before adding its bubble.
    if (GameObject* results = menu->leadersMenu.get()) {
        along = results->AddComponent<UiShowAlong>();
        along->targets = {standings, laps, nextOut};
        // The pause button is found by its object name among the layer's children. If it is
        // renamed there, the lookup finds nothing and the button stays up beside the results.
        if (Transform* pause = uiLevel->transform().Find("btnOpenPanelMenu")) along->targets.push_back(&pause->gameObject());
        // Reverses the component's usual sense: the targets go away while the card is up, where
        // other panels use it to bring the coin panel up with them.
        along->shown = false;
    }

    // Skipping by video opens the pause dialog; the menus' reward handler then skips the level.
    Button* skip = MakeButton(world, uiLevel, {.name = manager->btnSkipLevel, .at = at::kTopRight, .pos = {-330, -86},
                                               .size = {300, 116}, .text = Tr("SKIP"),
                                               .look = {.color = colors::kPink, .icon = "video"},
                                               .onClick = Call(menu, &MenuManager::ShowAdSkipLevel)});
    // Hidden from the start; the manager holds the button through its btnSkipLevel field and can
    // bring it up.
    skip->gameObject().SetActive(false);
    manager->rewiewM = menu->reviewM;

    BuildStartPrompt(world, uiLevel, *manager, LevelText(level.title));
    uiLevel->AddComponent<LevelStartLineup>()->levelManager = manager;

    // The tutorial hangs on the jump button too: without the button, neither the tap counter nor
    // the overlay is made, even if the level has a training area.
    if (Button* jump = menu->btnJump ? menu->btnJump->GetComponent<Button>() : nullptr) {
        jump->AddListener(Call(manager, &LevelManager::JumpLevel));
        if (GameObject* area = level.train.get()) {
            // The tutorial counts the taps on the jump button.
            auto* counter = area->AddComponent<training>();
            // This is a second listener on the same button, so a tap reaches both the race manager
            // and the counter.
            jump->AddListener(Call(counter, &training::AddJump));
            GameObject* bubble =
                BuildTrainingOverlay(world, area, level.trainingText.empty() ? Tr("Tap to jump!") : LevelText(level.trainingText));
            warning->keepClear.push_back(bubble);
            if (along) along->targets.push_back(bubble);
        }
    }
}

} // namespace mk
