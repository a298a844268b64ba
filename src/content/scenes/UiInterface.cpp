/*
 * Builds the canvas with the menus, panels and dialogs that the menu scene and the level scenes
 * share, along with the objects that drive them. The form decides the extras: the shop, the
 * progress screens and the refused-level panel exist in the menu alone. The menu manager is
 * created first because nearly every panel builder takes it. The calls also run in drawing order,
 * so moving one changes what covers what.
 */
#include "content/scenes/UiInterface.h"

#include <algorithm>

#include "content/panels/Panels.h"
#include "content/panels/ShopUi.h"
#include "content/maneken/Skins.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiShowAlong.h"
#include "play/menus/MenuManager.h"
#include "play/menus/AchievementsMenu.h"
#include "play/menus/DailyRaceMenu.h"
#include "play/menus/LevelMap.h"
#include "play/menus/Shop.h"
#include "platform/Scene.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFocus.h"
#include "play/race/LevelLoader.h"
#include "play/race/UIChanger.h"

namespace mk {

namespace {

void BuildProgressScreens(World& world, GameObject* canvas, MenuManager& menu, std::vector<double> parSeconds) {
    // With no par times given, each level gets a zero. The menu is one of the scenes, so 12 scenes
    // make 11 levels; the max keeps a count of 0 from becoming -1 and then a huge size.
    if (parSeconds.empty()) parSeconds.assign(static_cast<std::size_t>(std::max(0, SceneManager::sceneCountInBuildSettings() - 1)), 0);
    LevelMap* map = panels::BuildLevelMapPanel(world, canvas, parSeconds);
    DailyRaceMenu* daily = panels::BuildDailyPanel(world, canvas);
    AchievementsMenu* achievements = panels::BuildAchievementsPanel(world, canvas);
    // The buttons come last since they take all three panels by reference.
    if (GameObject* main = menu.mainMenu.get()) panels::BuildProgressButtons(world, main, *map, *daily, *achievements);
}

} // namespace

Interface BuildInterface(World& world, InterfaceForm form, const Words& levelTitle, const std::vector<double>& parSeconds) {
    Interface out;
    // The keyboard's focus ring in the game's violet, edged in white.
    UiFocus& focus = UiFocus::Of(world);
    focus.ringColor = ui::colors::kViolet;
    focus.ringEdge = ui::colors::kWhite;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>()->Stretch();
    canvas->AddComponent<Canvas>();
    out.canvas = canvas;

    GameObject* menuObject = world.CreateObject("MenuManager");
    auto* menu = menuObject->AddComponent<MenuManager>();
    menu->prefabMan = Skins::Template(Skins::kFreeSkin);
    out.menu = menu;

    // Drawn in this order: the race widgets, the menu, the end-of-race panels, the shop with
    // the coin panel above it, then the dialogs and the loading panel over everything.
    GameObject* uiLevel = ui::Cover(world, "UILevel", canvas);
    GameObject* uiMenu = ui::Cover(world, "UIMenu", canvas);
    out.uiLevel = uiLevel;
    out.uiMenu = uiMenu;
    panels::BuildLevelControls(world, uiLevel, *menu);
    panels::BuildMainMenu(world, uiMenu, *menu);
    panels::BuildLeadersPanel(world, canvas, *menu);
    panels::BuildWinPanel(world, canvas, *menu, levelTitle);
    panels::BuildLosePanel(world, canvas, *menu);
    // In a level the result's shop stays empty, so callers must test it before use.
    if (form == InterfaceForm::Menu) out.shop = BuildShopPanel(world, canvas, *menu);
    // Must follow the leaders, win and lose panels, because the loop below reaches the components
    // that exist by then, including those on inactive objects. The one BuildLevelHud adds later to
    // hide the race readouts is not among them, so it does not hide the coins.
    out.panelMoney = panels::BuildCoinPanel(world, canvas, *menu);
    // The end-of-race panels bring the coin panel up with them.
    for (UiShowAlong* along : canvas->GetComponentsInChildren<UiShowAlong>(true)) along->targets.push_back(out.panelMoney);
    panels::BuildPausePanel(world, canvas, *menu);
    panels::BuildRatePanel(world, canvas, *menu);
    panels::BuildDevelopPanel(world, canvas, *menu);
    panels::BuildNewSkinPanel(world, canvas, *menu);
    // The par times are used here alone; a level scene leaves them at their default.
    if (form == InterfaceForm::Menu) BuildProgressScreens(world, canvas, *menu, parSeconds);
    if (form == InterfaceForm::Menu) panels::BuildLevelRefusedPanel(world, canvas);

    GameObject* loaderObject = world.CreateObject("LevelLoader");
    auto* loader = loaderObject->AddComponent<LevelLoader>();
    // The loader has to exist before its panel, and the panel is the last thing added to the
    // canvas, so it covers the dialogs too.
    panels::BuildLoadingPanel(world, canvas, *loader);
    out.loader = loader;

    // Gets both layers and the coin panel, so it is set up after they are built.
    auto* changer = world.CreateObject("UIChanger")->AddComponent<UIChanger>();
    changer->UIMenu = uiMenu;
    changer->panelMoney = out.panelMoney;
    changer->UILevel = uiLevel;
    out.changer = changer;
    return out;
}

} // namespace mk
