/*
 * Brings the achievement rows up to date before the panel is shown, marking and saving whatever
 * has been reached since.
 */
#include "play/menus/AchievementsMenu.h"

#include <string>

#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace mk {

void AchievementsMenu::OpenAchievements() {
    Refresh();
    Show(achievementsPanel, true);
}

void AchievementsMenu::CloseAchievements() { Show(achievementsPanel, false); }

void AchievementsMenu::Refresh() {
    // RaceBests::Settle takes one off the scene count in the same way; with 11 scenes both pass
    // 10.
    const int levels = SceneManager::sceneCountInBuildSettings() - 1;
    // Reached since the table was last looked at (a level set that grew, an older save).
    if (!Achievements::MarkReached(Achievements::Shipped(), levels).empty()) PlayerPrefs::Save();
    for (Row& row : rows) {
        if (!row.entry) continue;
        const Achievements::Progress p = Achievements::ProgressOf(*row.entry, levels);
        // A reached entry reads as full, 10 / 10, even when its count is now only 7.
        if (Text* t = row.progress.get()) t->text = std::to_string(p.reached ? p.goal : p.count) + " / " + std::to_string(p.goal);
        if (Image* face = row.face.get()) face->color = p.reached ? reachedColor : openColor;
        if (GameObject* tick = row.tick.get()) tick->SetActive(p.reached);
    }
}

} // namespace mk
