/*
 * Fills and opens the daily race card and starts its race. Refresh and StartDaily each ask Today()
 * for the pick, so card and race follow the calendar at the moment of the call. Starting hands the
 * pick to RaceChoice first and then lets MenuManager load the level.
 */
#include "play/menus/DailyRaceMenu.h"

#include <string>

#include "core/Calendar.h"
#include "platform/Scene.h"
#include "platform/Translation.h"
#include "platform/World.h"
#include "play/menus/LevelMap.h"
#include "play/menus/MenuManager.h"
#include "core/RaceChoice.h"

namespace mk {

DailyRace::Pick DailyRaceMenu::Today() {
    // Scene 0 is the menu, so the number of levels is the scene count less one: 11 scenes give 10
    // levels.
    return DailyRace::PickFor(Calendar::Today(), SceneManager::sceneCountInBuildSettings() - 1);
}

void DailyRaceMenu::OpenDaily() {
    Refresh();
    Show(dailyRace, true);
}

void DailyRaceMenu::CloseDaily() { Show(dailyRace, false); }

void DailyRaceMenu::Refresh() {
    const DailyRace::Pick pick = Today();
    if (Text* t = textDailyLevel.get())
        t->text = Tr("%s: level %d", {Calendar::DateText(pick.day), std::to_string(pick.level)});
    if (Text* t = textDailyBest.get()) {
        const int best = DailyRace::BestOn(pick.day);
        t->text = best > 0 ? Tr("Today's best: %s", {LevelMap::TimeText(best)}) : Tr("No win yet today");
    }
    if (Text* t = textDailyStreak.get()) t->text = Tr("Days in a row: %d", {std::to_string(DailyRace::StreakOn(pick.day))});
    if (Text* t = textDailyReward.get()) {
        const int coins = DailyRace::WinPay(pick.day);
        t->text = coins > 0 ? Tr("Today's first win pays +%d", {std::to_string(coins)})
                            : Tr("Today's coins are won: race for your best!");
    }
}

void DailyRaceMenu::StartDaily() {
    MenuManager* menu = FindObjectOfType<MenuManager>();
    const DailyRace::Pick pick = Today();
    // Checked before the card closes, so a press that cannot start a race leaves the card open.
    if (!menu || pick.level >= SceneManager::sceneCountInBuildSettings()) return;
    CloseDaily();
    if (RaceChoice* choice = RaceChoice::Find()) choice->Choose(RaceChoice::Kind::Daily, pick.level, pick.seed, pick.day);
    menu->RaceLevel(pick.level);
}

} // namespace mk
