#pragma once
#include <vector>

#include "core/Achievements.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRef.h"

namespace mk {

// The achievements screen: one row per entry of the table, with the progress towards it and a
// mark once reached.
class AchievementsMenu : public Component {
public:
    struct Row {
        const Achievements::Entry* entry = nullptr;
        Ref<Text> progress;
        Ref<Image> face;
        Ref<GameObject> tick;
    };
    std::vector<Row> rows;
    WidgetRef<GameObject> achievementsPanel{"achievementsPanel"};
    Color reachedColor{1, 1, 0, 1};
    Color openColor{1, 1, 1, 1};

    void OpenAchievements();
    void CloseAchievements();
    void Refresh();
};

} // namespace mk
