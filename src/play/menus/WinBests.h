#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// The win panel's record line: the stars this race earned (the new ones marked) and its time
// against the best, or the daily race's streak; read off the race's RaceBests when shown.
class WinBests : public Component {
public:
    WidgetRef<Text> textBest{"textBest"};
    WidgetRef<GameObject> recordRow{"recordRow"};
    // Names the achievements the race reached, on a plate shown only then.
    WidgetRef<GameObject> achievementPlate{"achievementPlate"};
    WidgetRef<Text> textAchievement{"textAchievement"};
    Ref<Image> stars[3];
    Ref<GameObject> newStarMarks[3];  // over a star earned for the first time
    // Where the line sits beside the stars, and alone (the daily race has no stars).
    float lineBesideStars = 0;
    Color starOn{1, 1, 0, 1};
    Color starOff{0.5f, 0.5f, 0.5f, 1};

    void OnEnable() override { Refresh(); }
    void Refresh();
};

} // namespace mk
