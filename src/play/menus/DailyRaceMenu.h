#pragma once
#include "core/DailyRace.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// The daily race's card in the menu: today's level, the day's best, the streak and what a win
// pays today; its button races it (as often as the player likes).
class DailyRaceMenu : public Component {
public:
    WidgetRef<GameObject> dailyRace{"dailyRace"};
    WidgetRef<Text> textDailyLevel{"textDailyLevel"};
    WidgetRef<Text> textDailyBest{"textDailyBest"};
    WidgetRef<Text> textDailyStreak{"textDailyStreak"};
    WidgetRef<Text> textDailyReward{"textDailyReward"};

    // Today's race, by the calendar (MANEKEN_TODAY when set) and the number of levels.
    static DailyRace::Pick Today();

    void OpenDaily();
    void CloseDaily();
    void Refresh();
    void StartDaily();
};

} // namespace mk
