/*
 * Builds the menu interface object by object, so tests can drive the real menu controllers without
 * the game's own scenes. The constructor registers one builder per scene; loading a scene runs its
 * builder, which creates the widgets, wires them into the controllers and stores handles to the
 * same objects for the tests to inspect. Scene 0 is the menu and higher numbers are levels. The
 * option fields are read while a scene is built, so a test sets them before entering it. The
 * remaining helpers run frames until a video, a notice or an amount of game time has arrived.
 */
#pragma once
// The menu side of the game for tests: the kept bus, roster and ad service, a scene list of the
// menu scene and a few level scenes, each carrying the shared interface with its menu
// controller, panels, loading panel and (in the menu scene) the shop.
#include <cmath>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "play/menus/DevelopPanel.h"
#include "play/menus/ItemShop.h"
#include "play/menus/MenuManager.h"
#include "play/menus/Shop.h"
#include "play/menus/WinMenu.h"
#include "platform/AdsSystem.h"
#include "platform/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "play/race/LevelLoader.h"
#include "play/race/LevelManager.h"
#include "services/AdMobScropt.h"

namespace mk::test {

using test::kFrame;

// Handles to the parts of one shop cell, with checks on the look it currently has.
struct Cell {
    Ref<ItemShop> item;
    Ref<GameObject> obPrice, glowGreen, backGreen, glowBlue, backBlue;
    Ref<Image> image;
    Ref<Text> textPrice;

    // Compares both pairs of glows and the sprite, so a half-switched cell is neither green nor
    // blue; that is also the state a cell is built in. The test uses each object's own flag, so
    // the answer does not depend on whether the shop panel or the page is open.
    bool Green() const {
        return glowGreen->activeSelf() && backGreen->activeSelf() && !glowBlue->activeSelf() &&
               !backBlue->activeSelf() && image->sprite == "green";
    }
    bool Blue() const {
        return !glowGreen->activeSelf() && !backGreen->activeSelf() && glowBlue->activeSelf() &&
               backBlue->activeSelf() && image->sprite == "blue";
    }
    bool PriceTag() const { return obPrice->activeSelf(); }
};

// What one scene's interface holds; rebuilt with every scene.
struct Interface {
    Ref<MenuManager> menu;
    // btnRewardX3 and btnRevardX3 are two separate objects under the win menu, held in two
    // separate fields of the controller, so a check must name the right one.
    Ref<GameObject> reviewM, hand, mainMenu, PanelMoney, leadersMenu, winMenu, looseMenu, shopPanel, btnAds2,
        btnRewardX3, btnJump, btnAgain, btnNextLevelAds, btnNextLevel, panelPause, btnRevardX3, developPanel;
    Ref<InputField> text_Name;
    Ref<Text> text_curLevel, text_coins, rewardText;
    Ref<WinMenu> winPanel;
    Ref<Button> btnAdsWin;
    Ref<GameObject> btnNewSkin;
    Ref<Text> textStage;
    Ref<LevelLoader> loader;
    Ref<GameObject> panelLoadder;
    Ref<Transform> playerSlot;
    // Shop (menu scene only).
    Ref<Shop> shop;
    // Left empty in level scenes, like the shop handle above, because the whole structure is reset
    // before each build.
    Ref<GameObject> panelContent, btnBuyManeken, shopCharacters, shopAnimations, focusSkins, focusAnimations,
        notEnoughCoins;
    Ref<Text> btnBuyManekenText;
    Ref<Button> btnAds;
    // In the order of the cell lists, not indexed by id: with the default list, skins[3] is the
    // cell with id 10.
    std::vector<Cell> skins, anims;
};

struct ShopCellData {
    int id;
    int price;
};

// The scene builders capture this object's address, so it must stay where it was constructed for
// as long as scenes can be loaded.
struct MenuGame : test::Game {
    Interface ui;
    // Scene numbers in the order they were built; loading the same scene again adds another entry.
    std::vector<int> builtScenes;
    // Levels without the menu: 3 levels make four scenes, numbered 0 to 3.
    int levelCount;
    // Widget states the scenes start with, so tests can see the controller change them.
    bool btnAds2ShownAtStart = false;
    bool newSkinShownAtStart = false;
    // Level scenes carry a race manager with a start point, which places the roster's runners.
    bool withRace = false;
    // Ids and prices of the cells made for the menu scene. Changing a list affects the next build
    // of that scene, not cells that already exist.
    std::vector<ShopCellData> skinCells{{0, 0}, {1, 100}, {2, 200}, {10, 500}};
    std::vector<ShopCellData> animCells{{0, 0}, {1, 150}, {2, 300}};
    // Stays null when the game is made without ads; waiting for a video then fails.
    AdMobScropt* ads = nullptr;

    // 11 characters, so skin 10 has a template.
    explicit MenuGame(int levels = 3, bool withAds = true) : Game(11), levelCount(levels) {
        // The setting belongs to Application and not to this object, so the destructor has to turn
        // links back on for later tests.
        Application::SetLaunchLinks(false);
        if (withAds) ads = world.CreateObject("AdMobScropt")->AddComponent<AdMobScropt>();
        std::vector<SceneDefinition> scenes;
        // Inclusive, because the menu takes number 0. The index is captured by value, so each
        // builder keeps its own scene number.
        for (int i = 0; i <= levels; ++i)
            scenes.push_back({"scene" + std::to_string(i), nullptr,
                              [this, i](World& w, const SceneData*) { Build(w, i); }});
        world.SetSceneList(std::move(scenes));
    }
    ~MenuGame() { Application::SetLaunchLinks(true); }

    // Loads a scene outside the frame and runs its first frame.
    void Enter(int scene) {
        // An EXPECT, so a failed load is recorded and the frame below still runs.
        EXPECT_TRUE(world.LoadSceneNow(scene));
        world.Frame(kFrame);
    }

    SimulatedAdNetwork& Network() { return world.System<AdsSystem>().Network(); }
    // Runs frames until a video is loaded (at most 20 s: failed loads back off).
    void WaitForVideo() {
        // 1200 frames of a sixtieth of a second make the 20 s. The check comes before each frame,
        // so a video that is already loaded costs none.
        for (int i = 0; i < 1200 && !(ads && ads->RewardedVideoEnter()); ++i) world.Frame(kFrame);
        // A failed ASSERT leaves this helper but not the calling test, which carries on unless it
        // checks for a fatal failure itself.
        ASSERT_TRUE(ads && ads->RewardedVideoEnter());
    }
    // Plays the showing video through and delivers its notices.
    void Watch() {
        // Needs a video on screen; otherwise the assertion fails and the frame that delivers the
        // notices is not run.
        ASSERT_TRUE(world.System<AdsSystem>().WatchVideo());
        world.Frame(kFrame);
    }
    // Frames until `seconds` of game time have passed.
    void GameSeconds(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost one extra frame at the end. The game clock must be advancing, since the loop ends
        // on game time and not on a frame count.
        const double end = world.Clock().time + seconds - 1e-9;
        while (world.Clock().time < end) world.Frame(kFrame);
    }

private:
    // A null parent puts the object at the top of the scene. Visibility is set before returning,
    // so components that callers add to a hidden object join it while it is already inactive.
    static GameObject* Obj(World& w, const std::string& name, GameObject* parent, bool shown = true) {
        GameObject* o = w.CreateObject(name, parent ? &parent->transform() : nullptr);
        o->SetActive(shown);
        return o;
    }
    static Text* Label(World& w, const std::string& name, GameObject* parent) {
        return Obj(w, name, parent)->AddComponent<Text>();
    }

    // Runs on each scene load. Parents are created before their children, and most widgets are
    // assigned twice in one statement, to the controller's field and to the test's handle, so both
    // refer to the same object.
    void Build(World& w, int scene) {
        builtScenes.push_back(scene);
        // Drops the handles of the previous scene first, so that shop handles from the menu do not
        // linger in a level.
        ui = Interface{};
        const bool menuScene = scene == 0;
        GameObject* canvas = Obj(w, "Canvas", nullptr);

        MenuManager* m = Obj(w, "MenuManager", nullptr)->AddComponent<MenuManager>();
        ui.menu = m;
        ui.mainMenu = m->mainMenu = Obj(w, "mainMenu", canvas, menuScene);
        ui.PanelMoney = m->PanelMoney = Obj(w, "PanelMoney", canvas, menuScene);
        ui.text_coins = m->text_coins = Label(w, "text_coins", ui.PanelMoney.get());
        ui.hand = m->hand = Obj(w, "hand", ui.mainMenu.get(), false);
        InputField* field = Obj(w, "text_Name", ui.mainMenu.get())->AddComponent<InputField>();
        // Connects the field to the controller, so a change of the text reaches ChangedName as it
        // would from typing.
        field->onValueChanged.push_back([m] { m->ChangedName(); });
        ui.text_Name = m->text_Name = field;
        ui.text_curLevel = m->text_curLevel = Label(w, "text_curLevel", ui.mainMenu.get());
        ui.btnAds2 = m->btnAds2 = Obj(w, "btnAds2", ui.mainMenu.get(), btnAds2ShownAtStart);
        // The opposite of what the controller must make of it.
        ui.btnJump = m->btnJump = Obj(w, "btnJump", canvas, menuScene);
        ui.reviewM = m->reviewM = Obj(w, "reviewM", canvas, false);
        ui.panelPause = m->panelPause = Obj(w, "panelPause", canvas, false);
        ui.leadersMenu = m->leadersMenu = Obj(w, "leadersMenu", canvas, false);
        GameObject* dev = Obj(w, "developPanel", canvas, false);
        dev->AddComponent<DevelopPanel>();
        ui.developPanel = m->developPanel = dev;

        GameObject* win = Obj(w, "winMenu", canvas, false);
        ui.winMenu = m->winMenu = win;
        ui.rewardText = m->rewardText = Label(w, "rewardText", win);
        ui.rewardText->text = "Reward +50";
        ui.btnRevardX3 = m->btnRevardX3 = Obj(w, "btnRevardX3", win);
        // One object with two users: the controller holds it as btnRewardX3, and the win panel
        // holds its Button as btnAdsWin. Hiding it through one is seen by the other.
        GameObject* x3 = Obj(w, "btnRewardX3", win);
        ui.btnRewardX3 = m->btnRewardX3 = x3;
        WinMenu* panel = win->AddComponent<WinMenu>();
        ui.winPanel = panel;
        ui.btnAdsWin = panel->btnAdsWin = x3->AddComponent<Button>();
        ui.btnNewSkin = panel->btnNewSkin = Obj(w, "btnNewSkin", win, newSkinShownAtStart);
        ui.textStage = panel->textStage = Label(w, "textStage", win);

        GameObject* loose = Obj(w, "looseMenu", canvas, false);
        ui.looseMenu = m->looseMenu = loose;
        ui.btnAgain = m->btnAgain = Obj(w, "btnAgain", loose);
        ui.btnNextLevelAds = m->btnNextLevelAds = Obj(w, "btnNextLevelAds", loose);
        // Starts hidden, unlike its two neighbours, so a test can tell when it has been brought
        // up.
        ui.btnNextLevel = m->btnNextLevel = Obj(w, "btnNextLevel", loose, false);

        GameObject* loading = Obj(w, "PanelLoadder", canvas, false);
        ui.panelLoadder = loading;
        LevelLoader* loader = Obj(w, "LevelLoader", nullptr)->AddComponent<LevelLoader>();
        loader->PanelLoadder = loading;
        Transform* slots[3];
        Text* names[3];
        for (int i = 0; i < 3; ++i) {
            slots[i] = &Obj(w, "slot" + std::to_string(i + 1), loading)->transform();
            names[i] = Label(w, "name" + std::to_string(i + 1), loading);
        }
        loader->slot1 = slots[0];
        loader->slot2 = slots[1];
        loader->slot3 = slots[2];
        loader->name1 = names[0];
        loader->name2 = names[1];
        loader->name3 = names[2];
        ui.loader = loader;
        // The first of the loader's three slots is the one tests treat as the player's.
        ui.playerSlot = slots[0];

        if (menuScene) BuildShop(w, canvas, m);
        if (!menuScene && withRace) {
            // The tagged start pose is created before the manager, so it already exists whenever
            // the manager looks for the tag.
            Obj(w, "startPose", nullptr)->tag = LevelManager::kStartPoseTag;
            Obj(w, "LevelManager", nullptr)->AddComponent<LevelManager>();
        }
    }

    // Runs after the common interface, since it needs the canvas and the controller. The shop
    // opens on its characters page: that page and its focus mark start shown, the animations page
    // and its mark hidden.
    void BuildShop(World& w, GameObject* canvas, MenuManager* m) {
        GameObject* panel = Obj(w, "shopPanel", canvas, false);
        ui.shopPanel = m->shopPanel = panel;
        Shop* shop = panel->AddComponent<Shop>();
        ui.shop = shop;
        ui.panelContent = shop->panelContent = Obj(w, "panelContent", panel);
        GameObject* buy = Obj(w, "btnBuyManeken", panel);
        ui.btnBuyManeken = shop->btnBuyManeken = buy;
        buy->AddComponent<Button>();
        ui.notEnoughCoins = shop->notEnoughCoins = Obj(w, "notEnoughCoins", panel, false);
        ui.btnBuyManekenText = shop->btnBuyManekenText = Label(w, "btnBuyManekenText", buy);
        ui.btnAds = shop->btnAds = Obj(w, "btnAds", panel)->AddComponent<Button>();
        ui.shopCharacters = shop->shopCharacters = Obj(w, "shopCharacters", panel);
        ui.shopAnimations = shop->shopAnimations = Obj(w, "shopAnimations", panel, false);
        ui.focusSkins = shop->focusSkins = Obj(w, "focusSkins", panel);
        ui.focusAnimations = shop->focusAnimations = Obj(w, "focusAnimations", panel, false);
        // The pages must exist by now, as each cell is created as a child of its page.
        for (const ShopCellData& s : skinCells)
            ui.skins.push_back(MakeCell(w, "cellSkin", ui.shopCharacters.get(), TypeItem::skin, s));
        for (const ShopCellData& s : animCells)
            ui.anims.push_back(MakeCell(w, "cellAnim", ui.shopAnimations.get(), TypeItem::animation, s));
    }

    // Makes one cell and returns its handles. The object's name joins prefix and id, so skin 10 is
    // "cellSkin10".
    static Cell MakeCell(World& w, const std::string& prefix, GameObject* page, TypeItem type, ShopCellData data) {
        GameObject* o = Obj(w, prefix + std::to_string(data.id), page);
        Cell c;
        ItemShop* item = o->AddComponent<ItemShop>();
        item->typeItem = type;
        item->idItem = data.id;
        item->price = data.price;
        // Plain markers instead of real image names; Cell compares the shown sprite with these
        // same two texts.
        item->sprite_green = "green";
        item->sprite_blue = "blue";
        c.item = item;
        // The face is a child of its own, as the game builds it.
        c.image = item->imageSp = Obj(w, "imageSp", o)->AddComponent<Image>();
        c.obPrice = item->obPrice = Obj(w, "obPrice", o);
        // The label is a child of the price tag, so hiding the tag takes the text with it.
        c.textPrice = item->textPrice = Label(w, "textPrice", c.obPrice.get());
        // Scene state that the cell must overwrite: both glows on.
        c.glowGreen = item->glow_green = Obj(w, "glow_green", o);
        c.backGreen = item->back_Glow_green = Obj(w, "back_Glow_green", o);
        c.glowBlue = item->glow_blue = Obj(w, "glow_blue", o);
        c.backBlue = item->back_Glow_blue = Obj(w, "back_Glow_blue", o);
        return c;
    }
};

// The one runner in the loaded scenes, if any.
inline Movement* OnlyRunner(World& w) {
    auto runners = w.FindObjectsOfType<Movement>();
    // Several runners give null just as none does, so a test that expects one also notices a
    // duplicate.
    return runners.size() == 1 ? runners[0] : nullptr;
}

} // namespace mk::test
