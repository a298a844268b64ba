// The menu scene and the level scenes as the program builds them: every widget a component
// refers to is there, named after the field, and every button reaches the operation it names.
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/ContentUiFixture.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/Skins.h"
#include "platform/animation/Animator.h"
#include "core/PrefKeys.h"
#include "play/menus/DevelopPanel.h"
#include "play/menus/ItemShop.h"
#include "play/menus/MenuManager.h"
#include "play/menus/Shop.h"
#include "play/menus/WinMenu.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Widgets.h"
#include "play/race/LevelLoader.h"
#include "play/race/LevelManager.h"
#include "play/race/PauseLevel.h"
#include "play/race/PlayersLevel.h"
#include "play/race/RunnerColors.h"
#include "play/race/Training.h"
#include "play/runner/Movement.h"
#include "play/track/PhysicsLayers.h"
#include "play/race/UIChanger.h"
#include "services/AdMobScropt.h"
#include "services/AnalitycsInit.h"

using namespace mk;
using namespace mk::test;

namespace {

const std::string kPlaythroughLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

// These overloads turn any kind of reference into its game object, so one list can mix objects,
// transforms and components. An unset reference gives null, which ExpectNamed reports with the
// field's name.
GameObject* Obj(const Ref<GameObject>& r) { return r.get(); }
GameObject* Obj(const Ref<Transform>& r) { return r ? &r->gameObject() : nullptr; }
template <class T>
GameObject* Obj(const Ref<T>& r) {
    return r ? &r->gameObject() : nullptr;
}

// One reference to check. The name may be written as field=object when the object is called
// something else than the field that holds it.
struct Field {
    std::string name;
    GameObject* object;
};

// Every field is set and its object carries the field's name (or the name given after "=").
void ExpectNamed(const std::string& owner, const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        // For "panelMoney=PanelMoney" the expected object name is "PanelMoney"; without an equals
        // sign the whole name is expected.
        const std::string expected = f.name.find('=') == std::string::npos ? f.name : f.name.substr(f.name.find('=') + 1);
        // ASSERT leaves just this helper, so after an unset field the rest of the list is skipped
        // while the calling test goes on.
        ASSERT_NE(f.object, nullptr) << owner << "." << f.name << " is not set";
        EXPECT_EQ(f.object->name, expected) << owner << "." << f.name;
        EXPECT_NE(f.object->GetComponentInParent<Canvas>(), nullptr) << owner << "." << f.name << " is not under a canvas";
    }
}

// The menu's references that must be set in the menu scene and in a level scene alike, so both
// tests use this list. The shop panel is left out because a level scene has none.
std::vector<Field> MenuFields(MenuManager& m) {
    return {{"reviewM", Obj(m.reviewM)},
            {"hand", Obj(m.hand)},
            {"text_Name", Obj(m.text_Name)},
            {"text_curLevel", Obj(m.text_curLevel)},
            {"text_coins", Obj(m.text_coins)},
            {"mainMenu", Obj(m.mainMenu)},
            {"PanelMoney", Obj(m.PanelMoney)},
            {"leadersMenu", Obj(m.leadersMenu)},
            {"winMenu", Obj(m.winMenu)},
            {"looseMenu", Obj(m.looseMenu)},
            {"btnAds2", Obj(m.btnAds2)},
            {"btnRewardX3", Obj(m.btnRewardX3)},
            {"btnJump", Obj(m.btnJump)},
            {"finishPlayer1", Obj(m.finishPlayer1)},
            {"finishPlayer2", Obj(m.finishPlayer2)},
            {"finishPlayer3", Obj(m.finishPlayer3)},
            {"curLevelWniText", Obj(m.curLevelWniText)},
            {"curLevelLooseText", Obj(m.curLevelLooseText)},
            {"winExplosion", Obj(m.winExplosion)},
            {"rewardText", Obj(m.rewardText)},
            {"btnAgain", Obj(m.btnAgain)},
            {"btnNextLevelAds", Obj(m.btnNextLevelAds)},
            {"btnNextLevel", Obj(m.btnNextLevel)},
            {"panelPause", Obj(m.panelPause)},
            {"btnRevardX3", Obj(m.btnRevardX3)},
            {"developPanel", Obj(m.developPanel)}};
}

// Objects with a button: those a field names are checked above; every other one is named
// after what it does.
void ExpectButtonsNamed(World& world) {
    // Starts at every root object of the world, so buttons outside the menu's own tree are checked
    // too. Objects without a button may have any name.
    for (GameObject* root : world.RootObjects())
        root->VisitTree([](GameObject& o) {
            if (o.GetComponent<Button>()) {
                EXPECT_TRUE(o.name.starts_with("btn") || o.name.starts_with("cellSkin") || o.name.starts_with("cellAnim"))
                    << o.name;
            }
            return true;
        });
}

// Gives null when the scene has no menu manager; the tests on scene contents check that before
// using it.
MenuManager* Menu(UiGame& g) { return g.W().FindObjectOfType<MenuManager>(); }

} // namespace

// Checks the references of each menu component in turn, then the objects that must outlive the
// scene, then the button names. A pointer used further on is asserted first, so a failed lookup
// ends the test instead of crashing it.
TEST(ContentUiScene, MenuSceneHoldsEveryReferencedObjectByItsFieldName) {
    UiGame g("ui-menu-fields");
    g.Frames(2);
    MenuManager* m = Menu(g);
    ASSERT_NE(m, nullptr);
    ExpectNamed("MenuManager", MenuFields(*m));
    ExpectNamed("MenuManager", {{"shopPanel", Obj(m->shopPanel)}});
    EXPECT_TRUE(m->levelLoader);
    EXPECT_TRUE(m->adMobScript);

    auto* changer = g.W().FindObjectOfType<UIChanger>();
    ASSERT_NE(changer, nullptr);
    ExpectNamed("UIChanger", {{"UIMenu", Obj(changer->UIMenu)},
                              {"panelMoney=PanelMoney", Obj(changer->panelMoney)},
                              {"UILevel", Obj(changer->UILevel)}});
    // Two components refer to the coin panel; they must share one object, or one would show or
    // hide a panel the other doesn't know.
    EXPECT_EQ(changer->panelMoney.get(), m->PanelMoney.get());

    auto* loader = g.W().FindObjectOfType<LevelLoader>();
    ASSERT_NE(loader, nullptr);
    ExpectNamed("LevelLoader", {{"PanelLoadder", Obj(loader->PanelLoadder)},
                                {"slot1", Obj(loader->slot1)},
                                {"slot2", Obj(loader->slot2)},
                                {"slot3", Obj(loader->slot3)},
                                {"name1", Obj(loader->name1)},
                                {"name2", Obj(loader->name2)},
                                {"name3", Obj(loader->name3)},
                                {"slider", Obj(loader->slider)}});
    // The bar works in fractions, which is why the loading test can read its value as a share of
    // the way.
    EXPECT_EQ(loader->slider->minValue, 0);
    EXPECT_EQ(loader->slider->maxValue, 1);
    // Each slot shows the models put under it on the user-interface layer.
    for (const Ref<Transform>* slot : {&loader->slot1, &loader->slot2, &loader->slot3}) {
        // A slot needs both the view and the right layer: with another layer the models placed
        // under it would not be the ones it draws.
        auto* view = (*slot)->gameObject().GetComponent<ModelView>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->layer, layers::kUiModels);
    }

    auto* win = m->winMenu->GetComponent<WinMenu>();
    ASSERT_NE(win, nullptr);
    ExpectNamed("WinMenu", {{"btnAdsWin=btnRewardX3", Obj(win->btnAdsWin)},
                            {"btnNewSkin", Obj(win->btnNewSkin)},
                            {"textStage", Obj(win->textStage)}});
    // The win menu names this button differently from the menu manager, but both must point at the
    // same one.
    EXPECT_EQ(Obj(win->btnAdsWin), m->btnRewardX3.get());
    EXPECT_NE(m->developPanel->GetComponent<DevelopPanel>(), nullptr);
    EXPECT_NE(m->panelPause->GetComponent<PauseLevel>(), nullptr);

    Shop* shop = m->shopPanel->GetComponent<Shop>();
    ASSERT_NE(shop, nullptr);
    ExpectNamed("Shop", {{"panelContent", Obj(shop->panelContent)},
                         {"btnBuyManeken", Obj(shop->btnBuyManeken)},
                         {"btnBuyManekenText", Obj(shop->btnBuyManekenText)},
                         {"btnAds", Obj(shop->btnAds)},
                         {"btnPageCharacters", Obj(shop->btnPageCharacters)},
                         {"btnPageAnimations", Obj(shop->btnPageAnimations)},
                         {"shopCharacters", Obj(shop->shopCharacters)},
                         {"shopAnimations", Obj(shop->shopAnimations)},
                         {"focusSkins", Obj(shop->focusSkins)},
                         {"focusAnimations", Obj(shop->focusAnimations)}});
    auto* preview = shop->panelContent->GetComponent<ModelView>();
    ASSERT_NE(preview, nullptr);
    // The shop's preview has a layer of its own, apart from that of the loading slots.
    EXPECT_EQ(preview->layer, layers::kShopPreview);

    // The services the whole run keeps, with every character template, and the login.
    auto* roster = PlayersLevel::instance.get();
    ASSERT_NE(roster, nullptr);
    // One template for each skin, so an added skin without its character shows up here; the fixed
    // minimum catches a shrunken list, which the comparison alone would accept.
    EXPECT_EQ(roster->manekens.size(), Skins::Templates().size());
    EXPECT_GE(roster->manekens.size(), 11u);
    // Kept objects stay when a scene is replaced, which the level scenes count on to find the
    // roster.
    EXPECT_TRUE(roster->gameObject().IsKept());
    ASSERT_TRUE(AdMobScropt::instance);
    EXPECT_TRUE(AdMobScropt::instance->gameObject().IsKept());
    EXPECT_NE(g.W().FindObjectOfType<AnalitycsInit>(), nullptr);
    EXPECT_EQ(g.trace.Count("analytics", "login"), 1);

    ExpectButtonsNamed(g.W());
}

// Goes through the skins page and the dances page with the same checks: each cell has a valid id
// of its own, the parts it refers to, one press action and a price that fits its kind.
TEST(ContentUiScene, ShopSellsTenSkinsAndFiveDancesAtRisingPrices) {
    UiGame g("ui-shop-cells");
    g.Frames(1);
    Shop* shop = Menu(g)->shopPanel->GetComponent<Shop>();
    ASSERT_NE(shop, nullptr);
    for (TypeItem type : {TypeItem::skin, TypeItem::animation}) {
        GameObject* page = type == TypeItem::skin ? shop->shopCharacters.get() : shop->shopAnimations.get();
        // The argument includes inactive objects, needed because the two pages are not both on
        // show and hidden cells have to be found as well.
        std::vector<ItemShop*> cells = page->GetComponentsInChildren<ItemShop>(true);
        const int known = type == TypeItem::skin ? Skins::Count() : static_cast<int>(WinDances().size());
        EXPECT_GE(cells.size(), type == TypeItem::skin ? 10u : 5u);
        std::set<int> ids;
        // Below any real price, so the first cell for sale passes the rising check whatever it
        // costs.
        int lastPrice = -1;
        for (ItemShop* cell : cells) {
            SCOPED_TRACE(cell->gameObject().name);
            EXPECT_EQ(cell->typeItem, type);
            EXPECT_EQ(cell->gameObject().name, (type == TypeItem::skin ? "cellSkin" : "cellAnim") + std::to_string(cell->idItem));
            // The insertion reports false for an id already seen. Together with the range checks
            // below and the count after the loop, this proves that the ids are exactly 0 up to the
            // last known item, with no gap.
            EXPECT_TRUE(ids.insert(cell->idItem).second);
            EXPECT_GE(cell->idItem, 0);
            EXPECT_LT(cell->idItem, known);
            ExpectNamed(cell->gameObject().name, {{"obPrice", Obj(cell->obPrice)},
                                                  {"glow_green", Obj(cell->glow_green)},
                                                  {"back_Glow_green", Obj(cell->back_Glow_green)},
                                                  {"glow_blue", Obj(cell->glow_blue)},
                                                  {"back_Glow_blue", Obj(cell->back_Glow_blue)},
                                                  {"imageSp", Obj(cell->imageSp)}});
            EXPECT_NE(cell->sprite_green, cell->sprite_blue);
            auto* button = cell->gameObject().GetComponent<Button>();
            ASSERT_NE(button, nullptr);
            // One listener exactly: with none a press would do nothing, and with two it would act
            // twice.
            EXPECT_EQ(button->onClick.size(), 1u);
            // Item 0 is free, so it leaves the loop before the price checks and doesn't touch the
            // last price.
            if (cell->idItem == 0) {
                EXPECT_EQ(cell->price, 0);
                continue;
            }
            // Dances have no skin record, so the pointer stays null for them and the reward case
            // below is passed over.
            const SkinInfo* skin = type == TypeItem::skin ? Skins::Find(cell->idItem) : nullptr;
            if (skin && !skin->forSale) {
                // The video's reward skin: no coin price to show, and none a balance could reach.
                EXPECT_FALSE(cell->textPrice);
                EXPECT_EQ(cell->price, std::numeric_limits<int>::max());
                continue;
            }
            ExpectNamed(cell->gameObject().name, {{"textPrice", Obj(cell->textPrice)}});
            // Compares neighbours among the cells that are for sale, in the order the page holds
            // them; equal prices fail too. The free item and the reward skin take no part.
            EXPECT_GT(cell->price, lastPrice) << "prices rise with the id";
            lastPrice = cell->price;
        }
        EXPECT_EQ(ids.size(), static_cast<std::size_t>(known)) << "every item has a cell";
    }
}

// Sets the field's text directly and reads the stored name back after each change, so filtering
// and cutting are judged by what is saved and not by what is drawn.
TEST(ContentUiScene, NameFieldKeepsLongNamesWholeAndSaysWhenAPasteIsCut) {
    UiGame g("ui-name");
    g.Frames(2);
    MenuManager* m = Menu(g);
    InputField* field = m->text_Name.get();
    ASSERT_NE(field, nullptr);
    // The field must begin with the stored name, or the first edit would start from something
    // else.
    EXPECT_EQ(field->GetText(), g.Prefs().GetString(PrefKeys::kNamePlayer));
    // Eighteen code points, several of them more than one byte, and an emoji: stored unchanged.
    const std::string longName = "Ёжик-Бегун-Ракета! \U0001F98A";
    field->SetText(longName);
    EXPECT_EQ(g.Prefs().GetString(PrefKeys::kNamePlayer), longName);
    g.Frames(1);
    EXPECT_FALSE(g.Shown("nameLimitNote"));

    // A control character (a typed CR) never reaches the name: it would break the standings line.
    field->SetText("Ann\rBob\x01");
    // Both control characters are dropped, the one in the middle and the one at the end, and the
    // letters around them close up.
    EXPECT_EQ(g.Prefs().GetString(PrefKeys::kNamePlayer), "AnnBob");

    // A pasted flood stops at the cap, and the menu says so.
    field->SetText(std::string(1 << 20, 'x'));
    // The text is 1,048,576 letters of one code point each, so the stored count must equal the
    // limit itself. Counting code points, not bytes, gives a name in any script the same room.
    EXPECT_EQ(Utf8::CountCodePoints(g.Prefs().GetString(PrefKeys::kNamePlayer)), field->characterLimit);
    EXPECT_GE(field->characterLimit, 64) << "a generous cap";
    g.Frames(1);
    EXPECT_TRUE(g.Shown("nameLimitNote"));
    // A name within the limit takes the note away again, so it reports the latest change and not
    // an earlier one.
    field->SetText("Ann");
    g.Frames(1);
    EXPECT_FALSE(g.Shown("nameLimitNote"));
}

// One run through the menu in which later steps rest on earlier ones: the video's coins pay for
// the dance bought in the shop, and the level number is changed last because it alters what the
// play button does.
TEST(ContentUiScene, MenuButtonsReachTheirOperations) {
    UiGame g("ui-menu-buttons");
    g.Seconds(2.5);  // the menu's video button follows readiness from 2 s on
    MenuManager* m = Menu(g);

    EXPECT_TRUE(g.Shown("hand")) << "first level: the hint points at the play button";
    // The label has a carriage return and a line feed between the word and the number, and the
    // comparison includes both.
    EXPECT_EQ(m->text_curLevel->text, "Level\r\n1");
    EXPECT_EQ(m->text_coins->text, "50");

    EXPECT_EQ(g.Click("btnOpenRate"), "");
    EXPECT_TRUE(g.Shown("reviewM"));
    // A refusal comes back as a non-empty reason, so this press has to be stopped by the dialog
    // lying over the button.
    EXPECT_NE(g.Click("btnOpenShop"), "") << "the dialog covers the menu";
    EXPECT_EQ(g.Click("btnOnClickRateUs"), "");
    EXPECT_EQ(g.trace.Count("analytics", "ClickRate"), 1);
    EXPECT_EQ(g.Click("btnCloseRate"), "");
    EXPECT_FALSE(g.Shown("reviewM"));
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kRate3), 1);

    ASSERT_TRUE(g.Shown("btnAds2"));
    EXPECT_EQ(g.Click("btnAds2"), "");
    EXPECT_TRUE(g.Ads().Video().showing);
    EXPECT_TRUE(g.Ads().WatchVideo());
    // The reward is read after the frames that follow the watched video: 50 coins at the start and
    // 100 more make 150.
    g.Frames(2);
    EXPECT_EQ(m->GetCoins(), 150);

    EXPECT_EQ(g.Click("btnOpenShop"), "");
    EXPECT_TRUE(g.Shown("shopPanel"));
    EXPECT_EQ(g.trace.Count("analytics", "Open_shop"), 1);
    g.Frames(1);
    EXPECT_EQ(g.Click("btnPageAnimations"), "");
    EXPECT_TRUE(g.Shown("focusAnimations"));
    EXPECT_FALSE(g.Shown("shopCharacters"));
    EXPECT_EQ(g.Click("cellAnim1"), "");
    g.Frames(1);
    EXPECT_TRUE(g.Shown("btnBuyManeken"));
    // The price equals the whole balance, so this purchase also covers the edge where the coins
    // just suffice and 0 are left.
    EXPECT_EQ(Menu(g)->shopPanel->GetComponent<Shop>()->btnBuyManekenText->text, "150");
    EXPECT_EQ(g.Click("btnBuyManeken"), "");
    // Buying the dance also makes it the active one, without another press on its cell.
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kActiveAnim), 1);
    EXPECT_EQ(m->GetCoins(), 0);
    EXPECT_EQ(g.Click("btnPageCharacters"), "");
    EXPECT_TRUE(g.Shown("cellSkin10"));
    EXPECT_EQ(g.Click("cellSkin10"), "");
    g.Frames(1);
    // The frame before this lets the shop react to the chosen cell. The balance is 0 here, yet the
    // button was visible for the dance, so it has to be the skin that hides it.
    EXPECT_FALSE(g.Shown("btnBuyManeken")) << "the reward skin is not for sale";
    EXPECT_EQ(g.Click("btnCloseShop"), "");
    EXPECT_FALSE(g.Shown("shopPanel"));
    EXPECT_TRUE(g.Shown("PanelMoney")) << "the main menu keeps its coin panel";

    // Every level played: the develop panel instead of a load.
    g.Prefs().SetInt(PrefKeys::kCurLevel, g.W().SceneCount());
    // Scene 0 is the menu, so a stored level equal to the number of scenes is one past the last:
    // with four scenes the levels are 1 to 3 and level 4 has nothing to load.
    EXPECT_EQ(g.Click("btnStartLevel"), "");
    EXPECT_TRUE(g.Shown("developPanel"));
    EXPECT_EQ(g.Click("btnCloseDevelopPanel"), "");
    EXPECT_FALSE(g.Shown("developPanel"));
    // Still the menu scene: the press opened the panel and started no load behind it.
    EXPECT_EQ(g.Scene(), 0);
}

// Follows the loading panel on the game clock: a runner at once, the second at half a second, the
// third at one second, and the level no sooner than 1.3 seconds.
TEST(ContentUiScene, LoadingPanelPresentsTheRunnersThenLoadsTheLevel) {
    UiGame g("ui-loading");
    g.Frames(2);
    auto* loader = g.W().FindObjectOfType<LevelLoader>();
    ASSERT_EQ(g.Click("btnStartLevel"), "");
    EXPECT_TRUE(g.Shown("PanelLoadder"));
    EXPECT_FALSE(g.Shown("mainMenu"));
    EXPECT_NE(g.Click("btnOpenShop"), "") << "nothing behind the loading panel takes a press";
    // Taken right after the press with no frame in between, so the times below count from the
    // press itself.
    const double start = g.W().Clock().time;
    auto models = [&] {
        // Counts the slots that hold anything, each as one however many children it has, so the
        // result runs from 0 to 3.
        int n = 0;
        for (const Ref<Transform>* s : {&loader->slot1, &loader->slot2, &loader->slot3}) n += (*s)->ChildCount() > 0;
        return n;
    };
    EXPECT_EQ(models(), 1);
    EXPECT_EQ(loader->name1->color, RunnerColors::kPlayer);
    EXPECT_EQ(loader->name1->text, g.Prefs().GetString(PrefKeys::kNamePlayer));
    ASSERT_TRUE(g.Until([&] { return models() == 2; }, 2));
    // The models are looked for once a frame, so the time seen can be a little off the exact half
    // second; the tolerance allows for that.
    EXPECT_NEAR(g.W().Clock().time - start, 0.5, 0.05);
    ASSERT_TRUE(g.Until([&] { return models() == 3; }, 2));
    EXPECT_NEAR(g.W().Clock().time - start, 1.0, 0.05);
    EXPECT_EQ(loader->name2->color, RunnerColors::kOpponent1);
    EXPECT_EQ(loader->name3->color, RunnerColors::kOpponent2);
    // Read at about one second, when the third model has come and the load is still ahead, so the
    // bar must be well along.
    EXPECT_GT(loader->slider->value, 0.7f);
    // The models are display copies on the interface layer.
    Movement* model = loader->slot1->GetChild(0)->gameObject().GetComponent<Movement>();
    // The model in the slot is a runner with its own Movement, and the menu flag below is what
    // marks it as one for show.
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isMenu);
    EXPECT_EQ(model->gameObject().GetLayer(), layers::kUiModels);
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
    // A lower bound, because loading may take longer. The tiny allowance is for rounding in a
    // clock summed up frame by frame.
    EXPECT_GE(g.W().Clock().time - start, 1.3 - 1e-6);
}

// Enters the first level directly, without the loading panel, checks what is wired and shown
// before the start, then plays through the start, a jump, and the pause dialog's two answers.
TEST(ContentUiScene, LevelSceneShowsTheLevelFormAndWiresTheRaceManager) {
    UiGame g("ui-level-fields");
    g.Frames(2);
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    g.Frames(2);
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // Here too a name after the equals sign is the object's, used where the field is spelled
    // differently from the object it holds.
    ExpectNamed("LevelManager", {{"textStart", Obj(manager->textStart)},
                                 {"pos1text", Obj(manager->pos1text)},
                                 {"pos2text", Obj(manager->pos2text)},
                                 {"pos3text", Obj(manager->pos3text)},
                                 {"btnSkipLevel", Obj(manager->btnSkipLevel)},
                                 {"rewiewM=reviewM", Obj(manager->rewiewM)}});
    MenuManager* m = Menu(g);
    ExpectNamed("MenuManager", MenuFields(*m));
    EXPECT_FALSE(m->shopPanel) << "the shop belongs to the menu scene";
    // Both managers must open the same review dialog, not one copy each.
    EXPECT_EQ(manager->rewiewM.get(), m->reviewM.get());
    ExpectButtonsNamed(g.W());

    // The level form: race widgets up, menu and coins away.
    EXPECT_TRUE(g.Shown("UILevel"));
    EXPECT_FALSE(g.Shown("UIMenu"));
    EXPECT_FALSE(g.Shown("PanelMoney"));
    EXPECT_TRUE(g.Shown("btnJump"));
    EXPECT_TRUE(g.Shown("textStart"));
    EXPECT_TRUE(g.Shown("btnStartGame"));
    EXPECT_FALSE(g.Shown("btnSkipLevel")) << "its first state comes a second into the level";
    // The first level teaches the jump; its overlay hangs under the race manager's `train`.
    GameObject* train = manager->train.get();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->name, "train");
    EXPECT_TRUE(g.Shown("trainingOverlay"));
    // The counter sits on the overlay's own object, and its count below shows that the press on
    // the jump button reached the tutorial.
    auto* counter = train->GetComponent<training>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(manager->pos1text->text, g.Prefs().GetString(PrefKeys::kNamePlayer));
    g.W().PrepareDraw();  // the readouts take their colours for a draw
    EXPECT_EQ(manager->pos1text->color, RunnerColors::kPlayer) << "readouts wear their runners' colours";

    // The wait has to come before the start is pressed, since the button is absent for the first
    // second.
    ASSERT_TRUE(g.Until([&] { return g.Shown("btnSkipLevel"); }, 2.5)) << "a video is ready";
    EXPECT_EQ(g.Click("btnStartGame"), "");
    EXPECT_EQ(g.trace.Count("bus", "StartGame"), 1);
    EXPECT_FALSE(g.Shown("textStart"));
    g.Frames(1);
    EXPECT_EQ(g.Click("btnJump"), "");
    // One press must do two things: count once for the tutorial and ask the player's runner to
    // jump. The flag is read with no frame run, while the request is still standing.
    EXPECT_EQ(counter->countTap, 1);
    EXPECT_TRUE(manager->curMov->jumpMob);

    EXPECT_EQ(g.Click("btnOpenPanelMenu"), "");
    EXPECT_TRUE(g.Shown("panelPause"));
    // The jump button is still in the scene, so this refusal shows that the dialog takes the
    // press.
    EXPECT_NE(g.Click("btnJump"), "") << "the dialog covers the race";
    EXPECT_EQ(g.Click("btnOtvetNo"), "");
    EXPECT_FALSE(g.Shown("panelPause"));
    EXPECT_EQ(g.Click("btnOpenPanelMenu"), "");
    EXPECT_EQ(g.Click("btnOtvetYes"), "");
    // Leaving for the menu takes effect with the next frame, so the scene is read after one has
    // run.
    g.Frames(1);
    EXPECT_EQ(g.Scene(), 0);
    // Walking out of a race must not move the player on; 1 is also the default, so a value never
    // written passes.
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCurLevel, 1), 1);
}

// Takes the skip from its button to the next level number: the video has to be watched to its end
// before the menu returns with level 2 stored.
TEST(ContentUiScene, SkipLevelButtonSkipsByAWatchedVideo) {
    UiGame g("ui-skip");
    g.Frames(2);
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    ASSERT_TRUE(g.Until([&] { return g.Shown("btnSkipLevel"); }, 3));
    EXPECT_EQ(g.Click("btnSkipLevel"), "");
    EXPECT_EQ(g.trace.Count("analytics", "ShowAdSkipLevel"), 1);
    // The pause panel stands while the video plays, and the player goes from there to the menu and
    // not back into the race.
    EXPECT_TRUE(g.Shown("panelPause"));
    ASSERT_TRUE(g.Ads().Video().showing);
    EXPECT_TRUE(g.Ads().WatchVideo());
    g.Frames(2);
    EXPECT_EQ(g.Scene(), 0);
    EXPECT_EQ(g.Prefs().GetInt(PrefKeys::kCurLevel), 2);
}

// Uses levels made for the play-through tests, whose first one has no tutorial. The race manager
// then holds no reference to it, and code that counts taps must cope with that.
TEST(ContentUiScene, LevelsWithoutTrainingHaveNoOverlay) {
    UiGame g("ui-no-training", 7, kPlaythroughLevels);
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    g.Frames(1);
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->train);
    EXPECT_EQ(g.Find("trainingOverlay"), nullptr);
    EXPECT_EQ(g.Click("btnJump"), "") << "the jump button works without a tutorial";
}

// With two equal names a row coloured by looking its text up could get the wrong runner's colour,
// so each row is compared with the runner whose position it shows.
TEST(ContentUiScene, StandingsWearTheColourOfTheRunnerInEachRowEvenWhenNamesMatch) {
    UiGame g("ui-standings-same-name");
    g.Frames(2);
    // The player named themself like the first opponent.
    PlayersLevel* roster = PlayersLevel::instance.get();
    ASSERT_NE(roster, nullptr);
    g.Prefs().SetString(PrefKeys::kNamePlayer, "Gena");
    // Both names are set before the level loads, because the runners and their rows are made from
    // them in the load.
    roster->opponent1.name = "Gena";
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    g.Frames(2);
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // Row colours are applied while a draw is prepared, so without this call the test would read
    // the ones from before.
    g.W().PrepareDraw();
    // Holds the colours read so far, and its size doubles as the row index: with one colour stored
    // the loop is at row 2 and looks for the runner in position 2.
    std::vector<Color> worn;
    for (const WidgetRef<Text>* row : {&manager->pos1text, &manager->pos2text, &manager->pos3text}) {
        const Movement* runner = nullptr;
        for (const Ref<Movement>& m : manager->movementsBot)
            if (m && m->position == static_cast<int>(worn.size()) + 1) runner = m.get();
        ASSERT_NE(runner, nullptr);
        EXPECT_EQ((*row)->color, runner->colorArrow) << "row " << worn.size() + 1 << " shows " << (*row)->text;
        worn.push_back((*row)->color);
    }
    // Neither zero nor two: the player's colour must be on one row although two rows show the same
    // name.
    EXPECT_EQ(std::count(worn.begin(), worn.end(), RunnerColors::kPlayer), 1) << "one row is the player's";
}

// Separates where a runner's body is from where its figure is drawn. Before the start the figures
// stand apart while the bodies share one x; after it each figure has moved back onto its body.
TEST(ContentUiScene, TheStartPromptPresentsTheRunnersSideBySideAndTheStartLinesThemUp) {
    UiGame g("ui-start-lineup");
    g.Frames(2);
    ASSERT_TRUE(g.W().LoadSceneNow(1));
    g.Frames(30);
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->movementsBot.size(), 3u);
    // Reads the x of the animated figures, not of the bodies, after preparing a draw since that is
    // when the figures are placed. Sorting makes the gaps independent of which runner stands
    // where.
    auto drawnX = [&] {
        g.W().PrepareDraw();
        std::vector<float> xs;
        for (const Ref<Movement>& m : manager->movementsBot) xs.push_back(m->animator->transform().GetPosition().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    };
    const std::vector<float> presented = drawnX();
    // Sorted from left to right, so both gaps are positive and comparing the two neighbouring
    // pairs covers all three runners.
    EXPECT_GT(presented[1] - presented[0], 0.56f) << "a body's width apart, not stacked";
    EXPECT_GT(presented[2] - presented[1], 0.56f);
    for (const Ref<Movement>& m : manager->movementsBot)
        EXPECT_EQ(m->transform().GetPosition().x, manager->startPosPlayer1->GetPosition().x)
            << "the bodies stand on the start point: only the look moves";

    EXPECT_EQ(g.Click("btnStartGame"), "");
    // The figures need some time to slide back, so the check waits and then prepares another draw
    // to have them placed again.
    g.Seconds(0.6);
    g.W().PrepareDraw();
    for (const Ref<Movement>& m : manager->movementsBot)
        EXPECT_NEAR(m->animator->transform().GetPosition().x, m->transform().GetPosition().x, 1e-4f)
            << "lined up on their bodies once the race runs";
}
