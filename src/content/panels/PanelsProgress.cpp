// The screens of a player's progress: the level map, the daily race and the achievements, with
// the main menu's buttons that open them.
#include <algorithm>
#include <string>

#include "content/panels/Panels.h"
#include "content/ui/UiKit.h"
#include "core/Achievements.h"
#include "play/menus/AchievementsMenu.h"
#include "play/menus/DailyRaceMenu.h"
#include "play/menus/LevelMap.h"
#include "platform/Translation.h"
#include "platform/World.h"

namespace mk::panels {

using namespace ui;

namespace {

// Builds the level map, daily race and achievements dialogs and the main menu buttons that lead to
// them. A builder puts the screen's controller on an object of its own, has a dialog card made for
// it, fills the card with widgets and hands the controller the references it needs later. The
// dialog's root is switched off last, so the screen starts hidden and the controller's own methods
// run it from then on. The menu buttons take the finished controllers by reference, so the three
// panels have to be built before them.
constexpr Vector2 kScreenCard{1720, 920};

// The corner radius of 56 is half the 112 side, which makes the button a full circle; change the
// two together. The caller says what closing means, and the handler is moved into the button.
Button* CloseButton(World& world, GameObject* card, const std::string& name, std::function<void()> onClick) {
    Button* close = MakeButton(world, card, {.name = name, .at = at::kTopRight, .pos = {-10, -10}, .size = {112, 112},
                                             .look = {.color = colors::kRed, .icon = "cross", .cornerRadius = 56},
                                             .onClick = std::move(onClick)});
    close->focus.backAction = true;
    return close;
}

// Builds the button for one level and appends its record to map.cells. Levels count from 1 and
// cells are appended in call order, so with the caller's loop cells[0] is level 1. The click
// handler holds the map by reference and the level by value, so the map must live as long as the
// button.
void BuildMapCell(World& world, GameObject* grid, LevelMap& map, int level, double par, Vector2 pos, Vector2 size) {
    LevelMap::Cell cell;
    cell.level = level;
    cell.parSeconds = par;
    const std::string number = std::to_string(level);
    Button* button = MakeButton(world, grid, {.name = LevelMap::kCellPrefix + number, .at = at::kTopLeft, .pos = pos,
                                              .size = size, .look = {.color = colors::kViolet, .cornerRadius = 28},
                                              .onClick = [&map, level] { map.RaceFromMap(level); }});
    GameObject* face = &button->gameObject();
    cell.button = button;
    cell.face = face->GetComponent<Image>();
    Text* numberText = Label(world, face, {.name = "number", .at = at::kTop, .pos = {0, -34}, .size = {size.x - 20, 56},
                                           .text = number, .fontSize = type::kHeading * 0.8f});
    // The face changes colour with the level's state; a deep rim reads on each of them.
    RimOn(numberText, colors::kNight);
    cell.number = numberText;
    // Stars sit at x -50, 0 and 50 for i = 0, 1 and 2, at one shared height. They start in the
    // map's unlit colour, so map.starOff must be set before a cell is built.
    const float starY = 68;  // above the time line
    for (int i = 0; i < 3; ++i) {
        cell.stars[i] = Icon(world, "star" + std::to_string(i + 1), face, at::kBottom,
                             {(static_cast<float>(i) - 1) * 50, starY}, 44, "star", map.starOff);
    }
    // The dash has the same place as the third star, x 50 at starY, so the two overlap if both are
    // shown. The cell keeps both, so that one can stand in for the other.
    Text* noPar = Label(world, face, {.name = "noPar", .at = at::kBottom, .pos = {50, starY}, .size = {48, 44},
                                      .text = "–", .fontSize = type::kBody});
    RimOn(noPar, colors::kNight);
    cell.noPar = noPar;
    // Made without text; the cell keeps the label so that a time can be written into it later. A
    // long time shrinks instead of running past the cell's width.
    Text* time = Label(world, face, {.name = "bestTime", .at = at::kBottom, .pos = {0, 20}, .size = {size.x - 20, 32},
                                     .fontSize = type::kSmall * 0.85f});
    time->shrinkToFit = true;
    RimOn(time, colors::kNight);
    cell.time = time;
    Image* lock = Icon(world, "lock", face, at::kCenter, {0, 0}, 84, "lock", palette::Alpha(colors::kWhite, 0.85f));
    cell.lock = &lock->gameObject();
    // The record is copied into the list, so changes made to the local cell after this line would
    // not reach the map.
    map.cells.push_back(cell);
}

} // namespace

// The size of parSeconds sets how many levels are on the map: entry 0 is the par time of level 1.
// An empty list gives a dialog with an empty grid.
LevelMap* BuildLevelMapPanel(World& world, GameObject* parent, const std::vector<double>& parSeconds) {
    auto* map = world.CreateObject("LevelMap")->AddComponent<LevelMap>();
    // These colours come before the cells, because BuildMapCell already reads starOff while it
    // makes the stars.
    map->currentColor = colors::kGreen;
    map->openColor = colors::kViolet;
    map->lockedColor = palette::Shade(colors::kMuted, 0.8f);
    map->starOn = colors::kGold;
    map->starOff = palette::Alpha(colors::kNight, 0.45f);
    Dialog d = MakeDialog(world, map->levelMap, parent, kScreenCard, Tr("LEVELS"), colors::kViolet);
    CloseButton(world, d.card, "btnCloseLevelMap", Call(map, &LevelMap::CloseMap));

    const int count = static_cast<int>(parSeconds.size());
    // Up to 24 levels make six columns, more make eight: 24 levels fill 4 rows of six, and 25
    // levels still need only 4 rows of eight.
    const int columns = count <= 24 ? 6 : 8;
    // Division rounded up, so a part-filled last row counts. With no levels it would give 0, and
    // the lower bound of 1 keeps the cell height below from dividing by zero.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const Vector2 gap{22, 18};
    const Vector2 area{kScreenCard.x - 120, 680};
    // What the gaps leave of the area is shared out evenly. Six columns give (1600 - 5 * 22) / 6,
    // about 248 wide; four rows give (680 - 3 * 18) / 4 = 156.5 high. With three rows the share
    // would be about 215, so the cap of 180 applies.
    const Vector2 cell{(area.x - gap.x * static_cast<float>(columns - 1)) / static_cast<float>(columns),
                       std::min(180.f, (area.y - gap.y * static_cast<float>(rows - 1)) / static_cast<float>(rows))};
    GameObject* grid = Box(world, "grid", d.card, at::kTop, {0, -120 - area.y * 0.5f}, area);
    for (int i = 0; i < count; ++i) {
        // Positions are cell centres measured from the grid's top left corner, with y falling
        // downwards, hence the half cell and the minus sign. For six columns, i = 7 is column 1 of
        // row 1, and its x is about 248 + 22 + 124 = 394.
        const float x = static_cast<float>(i % columns) * (cell.x + gap.x) + cell.x * 0.5f;
        const float y = -static_cast<float>(i / columns) * (cell.y + gap.y) - cell.y * 0.5f;
        BuildMapCell(world, grid, *map, i + 1, parSeconds[static_cast<std::size_t>(i)], {x, y}, cell);
    }
    Label(world, d.card, {.name = "legend", .at = at::kBottom, .pos = {0, 64}, .size = {kScreenCard.x - 120, 80},
                          .text = Tr("Stars: win · never last at the line · beat the par time (–: no par)"),
                          .fontSize = type::kSmall * 0.9f, .color = colors::kMuted, .bold = false});
    d.root->SetActive(false);
    return map;
}

// The text labels get their names from the menu's own fields and start out empty, since the level,
// best time, streak and reward are not known here.
DailyRaceMenu* BuildDailyPanel(World& world, GameObject* parent) {
    auto* daily = world.CreateObject("DailyRaceMenu")->AddComponent<DailyRaceMenu>();
    Dialog d = MakeDialog(world, daily->dailyRace, parent, {980, 700}, Tr("DAILY RACE"), colors::kPink);
    CloseButton(world, d.card, "btnCloseDaily", Call(daily, &DailyRaceMenu::CloseDaily));
    Label(world, d.card, {.name = daily->textDailyLevel, .at = at::kTop, .pos = {0, -140}, .size = {860, 80},
                          .fontSize = type::kHeading * 0.85f, .color = colors::kText});
    Label(world, d.card, {.name = daily->textDailyBest, .at = at::kTop, .pos = {0, -225}, .size = {860, 56},
                          .fontSize = type::kBody, .color = colors::kText, .bold = false});
    Label(world, d.card, {.name = daily->textDailyStreak, .at = at::kTop, .pos = {0, -290}, .size = {860, 56},
                          .fontSize = type::kBody, .color = colors::kText, .bold = false});
    GameObject* reward = Box(world, "reward", d.card, at::kTop, {0, -380}, {860, 86});
    Paint(reward, "bar", colors::kWell);
    Icon(world, "coin", reward, at::kLeft, {50, 0}, 70, "coin");
    // The shift of 36 keeps the text off the coin: the coin ends 85 from the bar's left edge, and
    // the label starts at 430 + 36 - 370 = 96.
    Label(world, reward, {.name = daily->textDailyReward, .pos = {36, 0}, .size = {740, 80}, .fontSize = type::kBody * 0.9f,
                          .color = colors::kText});
    Button* race = MakeButton(world, d.card, {.name = "btnStartDaily", .at = at::kBottom, .pos = {0, 100},
                                              .size = {520, 140}, .text = Tr("PLAY"),
                                              .look = {.icon = "play", .fontSize = type::kTitle * 0.8f},
                                              .onClick = Call(daily, &DailyRaceMenu::StartDaily)});
    race->focus.mainAction = true;
    d.root->SetActive(false);
    return daily;
}

AchievementsMenu* BuildAchievementsPanel(World& world, GameObject* parent) {
    auto* screen = world.CreateObject("AchievementsMenu")->AddComponent<AchievementsMenu>();
    screen->reachedColor = palette::Alpha(colors::kGold, 0.55f);
    screen->openColor = colors::kWell;
    Dialog d = MakeDialog(world, screen->achievementsPanel, parent, kScreenCard, Tr("ACHIEVEMENTS"), colors::kGold);
    CloseButton(world, d.card, "btnCloseAchievements", Call(screen, &AchievementsMenu::CloseAchievements));

    // Held by reference, because the rows below keep pointers into this table.
    const Achievements::Table& table = Achievements::Shipped();
    // The message does not end the build: the rows that follow are still made from whatever
    // entries the table has.
    if (!table.error.empty()) {
        Label(world, d.card, {.name = "tableBroken", .size = {1400, 120},
                              .text = Tr("The list of achievements could not be read."), .fontSize = type::kBody,
                              .color = colors::kText});
    }
    const int count = static_cast<int>(table.entries.size());
    // Rounded up so that an odd count puts the extra row on the left: 7 entries make 4 and 3. The
    // lower bound of 1 keeps the divisions by perColumn defined for an empty table.
    const int perColumn = std::max(1, (count + 1) / 2);
    // The 700 of height is split among the rows, each giving up 14 as its gap. Five per column
    // give 140 - 14 = 126; four would give 161 and are capped at 150.
    const float rowHeight = std::min(150.f, 700.f / static_cast<float>(perColumn) - 14);
    const float rowWidth = (kScreenCard.x - 160) / 2;
    for (int i = 0; i < count; ++i) {
        const Achievements::Entry& e = table.entries[static_cast<std::size_t>(i)];
        // The first perColumn entries go left and the others right. A row is 780 wide, so the
        // centres are at -410 and 410, with 40 between the columns.
        const float x = (i / perColumn == 0 ? -1.f : 1.f) * (rowWidth * 0.5f + 20);
        const float y = -130 - static_cast<float>(i % perColumn) * (rowHeight + 14) - rowHeight * 0.5f;
        GameObject* row = Box(world, "achievement-" + e.id, d.card, at::kTop, {x, y}, {rowWidth, rowHeight});
        AchievementsMenu::Row r;
        // Points into the shared table, not at a copy, so the table's entries must stay in place
        // while the rows exist.
        r.entry = &e;
        r.face = Paint(row, "rounded", colors::kWell, 26);
        Icon(world, "trophy", row, at::kLeft, {60, 0}, std::min(84.f, rowHeight - 20), "trophy", colors::kGold);
        // The centre is 120 plus half the width, which puts the left edge at 120 whatever the
        // width is. The text ends at 570, short of the progress count that starts at 585.
        Text* title = Label(world, row, {.name = "title", .at = at::kLeft, .pos = {120 + (rowWidth - 330) * 0.5f, rowHeight * 0.2f},
                                         .size = {rowWidth - 330, rowHeight * 0.42f},
                                         .text = Words::Say(Achievements::kTextDomain, e.title), .fontSize = type::kBody * 0.9f,
                                         .color = colors::kText, .align = TextAlign::Left});
        title->shadow = false;
        title->shrinkToFit = true;
        // Title and text share the row by fractions of its height: the title reaches down to -0.01
        // and this one up to -0.02, so they don't touch at any row height.
        Text* text = Label(world, row, {.name = "text", .at = at::kLeft, .pos = {120 + (rowWidth - 330) * 0.5f, -rowHeight * 0.22f},
                                        .size = {rowWidth - 330, rowHeight * 0.4f},
                                        .text = Words::Say(Achievements::kTextDomain, e.text), .fontSize = type::kSmall * 0.85f,
                                        .color = colors::kText, .bold = false, .align = TextAlign::Left});
        text->shrinkToFit = true;
        Text* progress = Label(world, row, {.name = "progress", .at = at::kRight, .pos = {-110, 0}, .size = {170, 60},
                                            .fontSize = type::kBody * 0.85f, .color = colors::kText});
        progress->shadow = false;
        progress->shrinkToFit = true;
        r.progress = progress;
        // On the trophy's shoulder, clear of the count.
        r.tick = &Icon(world, "tick", row, at::kLeft, {96, rowHeight * 0.28f}, 44, "check", colors::kGreen)->gameObject();
        screen->rows.push_back(r);
    }
    d.root->SetActive(false);
    return screen;
}

// The three controllers must outlive these buttons, whose handlers call back into them.
void BuildProgressButtons(World& world, GameObject* mainMenu, LevelMap& map, DailyRaceMenu& daily,
                          AchievementsMenu& achievements) {
    struct Entry {
        const char* name;
        Words text;
        const char* icon;
        Color color;
        std::function<void()> onClick;
    };
    const Entry entries[] = {
        {"btnLevelMap", Tr("LEVELS"), "flag", colors::kViolet, Call(&map, &LevelMap::OpenMap)},
        {"btnDailyRace", Tr("DAILY"), "sparkle", colors::kPink, Call(&daily, &DailyRaceMenu::OpenDaily)},
        {"btnAchievements", Tr("AWARDS"), "trophy", colors::kBlue, Call(&achievements, &AchievementsMenu::OpenAchievements)},
    };
    // The bound has to match the number of entries. Centres fall at -875, -545 and -215 from the
    // right edge; a pitch of 330 with a width of 316 leaves gaps of 14.
    for (int i = 0; i < 3; ++i) {
        const Entry& e = entries[i];
        MakeButton(world, mainMenu, {.name = e.name, .at = at::kBottomRight, .pos = {-875 + 330.f * static_cast<float>(i), 82},
                                     .size = {316, 112}, .text = e.text,
                                     .look = {.color = e.color, .icon = e.icon, .fontSize = type::kBody},
                                     .onClick = e.onClick});
    }
}

} // namespace mk::panels
