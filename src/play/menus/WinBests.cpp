/*
 * Fills the win panel's record row and achievement plate from the scene's RaceBests. One pass of
 * Refresh sets visibility first, then the achievement names, and goes on to stars and time only
 * for a settled win. A daily race hides the stars and compares the time with its own best.
 */
#include "play/menus/WinBests.h"

#include <string>

#include "core/Achievements.h"
#include "core/LevelRecords.h"
#include "platform/Translation.h"
#include "platform/ui/RectTransform.h"
#include "platform/World.h"
#include "play/menus/Bests.h"
#include "play/menus/LevelMap.h"

namespace mk {

void WinBests::Refresh() {
    const RaceBests* bests = FindObjectOfType<RaceBests>();
    const bool shown = bests && bests->settled && bests->won;
    Show(recordRow, shown);
    // Winning is not required here, so a settled loss that reached an achievement still shows the
    // plate.
    Show(achievementPlate, bests && bests->settled && !bests->achievements.empty());
    if (bests && !bests->achievements.empty()) {
        Words names;
        // The separator is skipped while names is empty: titles A and B give "A, B".
        for (const std::string& title : bests->achievements)
            names += (names.empty() ? "" : ", ") + Words::Say(Achievements::kTextDomain, title);
        if (Text* t = textAchievement.get()) t->text = Tr("Achievement: %s", {names});
    }
    // Past this point bests is non-null, because shown implies it.
    if (!shown) return;

    const bool daily = bests->kind == RaceChoice::Kind::Daily;
    for (int i = 0; i < 3; ++i) {
        if (Image* star = stars[i].get()) {
            star->gameObject().SetActive(!daily);
            star->color = (bests->gain.stars & LevelRecords::kStarBits[i]) ? starOn : starOff;
        }
        if (GameObject* mark = newStarMarks[i].get()) mark->SetActive(!daily && (bests->gain.newStars & LevelRecords::kStarBits[i]));
    }
    Text* line = textBest.get();
    if (!line) return;
    // Written for both kinds, so a refresh never keeps the other kind's position.
    if (auto* rect = line->gameObject().GetComponent<RectTransform>()) rect->anchoredPosition.x = daily ? 0 : lineBesideStars;
    const std::string time = LevelMap::TimeText(LevelRecords::ToMs(bests->seconds));
    if (daily) {
        line->text = bests->daily.newBest ? Tr("Today's new best: %s!", {time})
                                          : Tr("Time %s, today's best %s", {time, LevelMap::TimeText(bests->daily.bestMs)});
    } else {
        line->text = bests->gain.newBest ? Tr("New best: %s!", {time})
                                         : Tr("Time %s, best %s", {time, LevelMap::TimeText(bests->gain.bestMs)});
    }
}

} // namespace mk
