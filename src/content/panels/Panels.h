#pragma once
#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mk {

class AchievementsMenu;
class DailyRaceMenu;
class LevelLoader;
class LevelMap;
class MenuManager;
class World;

// The panels of the shared interface, each built under `parent` with the menu controller's
// fields pointing at its widgets and its buttons bound to the controller's operations.
namespace panels {

// A dialog: a veil over the screen and a card with a ribbon title. `root` carries `name`.
struct Dialog {
    GameObject* root = nullptr;
    GameObject* card = nullptr;
};
Dialog MakeDialog(World& world, const ui::Name<GameObject>& name, GameObject* parent, Vector2 size,
                  const Words& title, Color ribbon);

void BuildMainMenu(World& world, GameObject* uiMenu, MenuManager& menu);
GameObject* BuildCoinPanel(World& world, GameObject* parent, MenuManager& menu);
void BuildLevelControls(World& world, GameObject* uiLevel, MenuManager& menu);
void BuildLeadersPanel(World& world, GameObject* parent, MenuManager& menu);
void BuildWinPanel(World& world, GameObject* parent, MenuManager& menu, const Words& levelTitle);
void BuildLosePanel(World& world, GameObject* parent, MenuManager& menu);
void BuildPausePanel(World& world, GameObject* parent, MenuManager& menu);
void BuildRatePanel(World& world, GameObject* parent, MenuManager& menu);
void BuildDevelopPanel(World& world, GameObject* parent, MenuManager& menu);
void BuildNewSkinPanel(World& world, GameObject* parent, MenuManager& menu);
// Shown by the menu a refused level file sent the player back to.
void BuildLevelRefusedPanel(World& world, GameObject* parent);
void BuildLoadingPanel(World& world, GameObject* parent, LevelLoader& loader);

// The level map (one cell per level, with the level's par time; 0: none), the daily race and the
// achievements, and the main menu's buttons that open them.
LevelMap* BuildLevelMapPanel(World& world, GameObject* parent, const std::vector<double>& parSeconds);
DailyRaceMenu* BuildDailyPanel(World& world, GameObject* parent);
AchievementsMenu* BuildAchievementsPanel(World& world, GameObject* parent);
void BuildProgressButtons(World& world, GameObject* mainMenu, LevelMap& map, DailyRaceMenu& daily,
                          AchievementsMenu& achievements);

} // namespace panels
} // namespace mk
