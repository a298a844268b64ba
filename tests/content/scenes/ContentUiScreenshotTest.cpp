// Windowless pictures of the game's screens, taken by the scripts tests/scenarios/
// screenshots-*.txt and saved under <tmp>/maneken-ui-shots for a person to look at; each is
// checked for its main elements: the colours of panels and buttons where the layout puts them,
// text in the labels, and the figures drawn (a figure counts when hiding it changes pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ContentUiFixture.h"
#include "common/Script.h"
#include "common/ScriptRunner.h"
#include "play/menus/MenuManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/Widgets.h"
#include "play/race/CanvasName.h"
#include "play/race/LevelLoader.h"
#include "play/runner/Movement.h"

using namespace mk;
using namespace mk::test;

namespace {

namespace fs = std::filesystem;

// The clamps and the centre in the helpers below use this size, so it has to match the renderer in
// Shots, which is built from the same two constants.
constexpr int kWidth = kScreenshotWidth, kHeight = kScreenshotHeight;
// Picture pixels per reference unit, taken from the width alone but applied to heights as well, so
// the picture and the reference layout need the same proportions for boxes to land on their
// widgets.
constexpr float kScale = static_cast<float>(kWidth) / RectTransform::kReferenceWidth;

// Creates the folder on demand and accepts one that already exists. The throwing overloads are
// used, so a failure here surfaces as an exception rather than an empty path.
fs::path ShotDir() {
    const fs::path dir = fs::temp_directory_path() / "maneken-ui-shots";
    fs::create_directories(dir);
    return dir;
}

// Half-open pixel rectangle with y counted downwards: x1 and y1 lie just outside it. The default
// is empty, which the helpers return when there is nothing to measure.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Each side is held at zero before multiplying, so a box inverted on both axes gives 0 and not
    // a positive product of two negatives.
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// A widget's rectangle in the picture's pixels.
Box BoxOf(const GameObject* o, float inset = 0) {
    const auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    const Rect r = rt->WorldRect();
    Box b{static_cast<int>((r.x + inset) * kScale), static_cast<int>((RectTransform::kReferenceHeight - r.y - r.height + inset) * kScale),
          static_cast<int>((r.x + r.width - inset) * kScale), static_cast<int>((RectTransform::kReferenceHeight - r.y - inset) * kScale)};
    // Clamping keeps later pixel reads inside the picture; a widget wholly outside it collapses to
    // an empty box.
    b.x0 = std::clamp(b.x0, 0, kWidth);
    b.x1 = std::clamp(b.x1, 0, kWidth);
    b.y0 = std::clamp(b.y0, 0, kHeight);
    b.y1 = std::clamp(b.y1, 0, kHeight);
    return b;
}

// A box of `half` pixels around a world point, through the main camera.
Box AroundWorld(World& world, Vector3 p, int halfWidth, int halfHeight) {
    Camera* camera = Camera::MainOf(world);
    if (!camera) return {};
    const float ppu = static_cast<float>(kHeight) / camera->VisibleHeight();
    const Vector3 c = camera->transform().GetPosition();
    const int x = static_cast<int>(kWidth * 0.5f + (p.x - c.x) * ppu);
    const int y = static_cast<int>(kHeight * 0.5f - (p.y - c.y) * ppu);
    return {std::max(0, x - halfWidth), std::max(0, y - halfHeight), std::min(kWidth, x + halfWidth),
            std::min(kHeight, y + halfHeight)};
}

using Pixel = std::function<bool(Rgba8)>;
// Returns a loose test on the channels, ignoring alpha, so shading and smoothed edges still count.
// Families overlap: (230, 200, 50) is both gold and yellow, and (230, 170, 50) is both orange and
// gold. A match therefore doesn't rule out a neighbouring family.
Pixel Hue(const std::string& family) {
    if (family == "white") return [](Rgba8 p) { return p.r > 225 && p.g > 225 && p.b > 225; };
    if (family == "green") return [](Rgba8 p) { return p.g > p.r + 50 && p.g > p.b + 40; };
    if (family == "blue") return [](Rgba8 p) { return p.b > p.r + 50 && p.b > p.g + 10; };
    if (family == "pink") return [](Rgba8 p) { return p.r > 200 && p.g < 140 && p.b > 110; };
    if (family == "orange") return [](Rgba8 p) { return p.r > 200 && p.g > 110 && p.g < 190 && p.b < 90; };
    if (family == "gold") return [](Rgba8 p) { return p.r > 200 && p.g > 150 && p.b < 110; };
    if (family == "red") return [](Rgba8 p) { return p.r > 200 && p.g < 120 && p.b < 130; };
    if (family == "violet") return [](Rgba8 p) { return p.b > 180 && p.r > 80 && p.r < 170 && p.g < 120; };
    if (family == "yellow") return [](Rgba8 p) { return p.r > 200 && p.g > 190 && p.b < 90; };
    if (family == "dark") return [](Rgba8 p) { return p.r < 90 && p.g < 90 && p.b < 130; };
    if (family == "grey") return [](Rgba8 p) { return p.r > 100 && p.r < 150 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12; };
    // A misspelt family fails the test by name, and the predicate returned after it matches
    // nothing, so the caller can carry on without a null function.
    ADD_FAILURE() << "no colour family " << family;
    return [](Rgba8) { return false; };
}

// Fraction of the box's pixels that pass the test, from 0 to 1. An empty box gives 0 instead of
// dividing by zero, so any positive minimum then fails.
double Share(const Picture& pic, Box b, const Pixel& test) {
    if (b.Area() == 0) return 0;
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += test(pic.At(x, y));
    return static_cast<double>(n) / b.Area();
}

// Counts pixels that are not exactly equal, so even the slightest change in shade adds one. The
// box must lie within both pictures; an inverted box counts 0.
int Differing(const Picture& a, const Picture& b, Box box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) n += !(a.At(x, y) == b.At(x, y));
    return n;
}

// State shared by the checks of one script run. The picture must hold the current screen before a
// check runs, since the colour tests read it and the hiding tests compare against it.
struct Shots {
    explicit Shots(UiGame& g) : game(g) {}
    UiGame& game;
    OffscreenRenderer renderer{kWidth, kHeight};
    Picture picture;
    std::vector<std::string> taken;

    // A missing widget is recorded as a non-fatal failure and comes back as null, so callers test
    // the pointer and the remaining checks still run.
    GameObject* Widget(const std::string& name) {
        GameObject* o = game.Find(name, true);
        EXPECT_NE(o, nullptr) << name << " is not shown";
        return o;
    }
    // Returns a new picture and leaves the stored one alone, which lets DrawnBy compare the two.
    Picture Render() {
        EXPECT_TRUE(renderer.Render(game.W()));
        return renderer.Read();
    }
    // At least `share` of the widget's rectangle (less `inset` reference pixels) in the colour.
    void ExpectColour(const std::string& name, const std::string& family, double share, float inset = 0) {
        GameObject* o = Widget(name);
        if (!o) return;
        EXPECT_GE(Share(picture, BoxOf(o, inset), Hue(family)), share) << name << " should be " << family;
    }
    // Pixels drawn by the renderers under `root` (they change when those are hidden).
    int DrawnBy(const std::vector<Component*>& parts, Box where) {
        for (Component* c : parts) c->SetEnabled(false);
        const Picture without = Render();
        for (Component* c : parts) c->SetEnabled(true);
        return Differing(picture, without, where);
    }
    // Gathers shape renderers alone, so images and text under the same root stay visible and add
    // nothing to the count.
    int DrawnUnder(GameObject* root, Box where) {
        std::vector<Component*> parts;
        for (ShapeRenderer* r : root->GetComponentsInChildren<ShapeRenderer>()) parts.push_back(r);
        return DrawnBy(parts, where);
    }
};

// Minimum shares follow what fills the rectangle: a button's face covers much of it, while letters
// cover a few percent, so labels ask for far less.
void CheckMenu(Shots& s) {
    s.ExpectColour("btnStartLevel", "green", 0.45, 20);
    s.ExpectColour("btnStartLevel", "white", 0.04, 20);  // "PLAY"
    s.ExpectColour("btnOpenShop", "orange", 0.45, 20);
    s.ExpectColour("logoWord", "white", 0.08);
    s.ExpectColour("text_coins", "white", 0.04);
    if (GameObject* coins = s.Widget("PanelMoney")) {
        // Relies on the coin icon being the first child of the panel; reordering the children
        // would measure another widget.
        GameObject* icon = &coins->transform().GetChild(0)->gameObject();
        EXPECT_GE(Share(s.picture, BoxOf(icon, 12), Hue("gold")), 0.5) << "the coin by the coin count";
    }
    s.ExpectColour("text_Name", "white", 0.5);
    bool hero = false;
    // The podium figure is looked up among the world's root objects by name, and the whole picture
    // is compared because no layout rectangle bounds it.
    for (GameObject* root : s.game.W().RootObjects()) {
        if (root->name != "heroStage") continue;
        hero = true;
        EXPECT_GT(s.DrawnUnder(root, {0, 0, kWidth, kHeight}), 3000) << "the player's figure on its podium";
    }
    // Without this, a missing stage would skip the loop body and pass unnoticed.
    EXPECT_TRUE(hero);
}

// The two skin cells are expected in different colours, so a single shared cell background would
// fail one of them.
void CheckShop(Shots& s) {
    s.ExpectColour("shopPanel", "white", 0.3);
    s.ExpectColour("btnCloseShop", "red", 0.35, 20);
    s.ExpectColour("cellSkin0", "green", 0.08);
    s.ExpectColour("cellSkin1", "blue", 0.08);
    s.ExpectColour("btnPageCharacters", "violet", 0.4, 12);
    s.ExpectColour("textPrice", "white", 0.05);
    if (GameObject* content = s.Widget("panelContent")) {
        // The box limits the count to the panel's own rectangle, so parts of the figure drawn
        // outside it don't help reach the minimum.
        EXPECT_GT(s.DrawnUnder(content, BoxOf(content)), 3000) << "the preview of the player's figure";
    }
    if (GameObject* cell = s.Widget("cellSkin5")) {
        EXPECT_GT(s.DrawnUnder(cell, BoxOf(cell)), 800) << "a skin's figure in its cell";
    }
    if (GameObject* coins = s.Widget("PanelMoney")) {
        EXPECT_GE(Share(s.picture, BoxOf(&coins->transform().GetChild(0)->gameObject(), 12), Hue("gold")), 0.5);
    }
}

void CheckLoading(Shots& s) {
    s.ExpectColour("PanelLoadder", "violet", 0.3);
    auto* loader = s.game.W().FindObjectOfType<LevelLoader>();
    // A fatal assertion returns from this check alone; RunShots goes on to the next command.
    ASSERT_NE(loader, nullptr);
    // Each slot is hidden and measured separately, so one missing runner fails under its own
    // slot's name.
    for (const Ref<Transform>* slot : {&loader->slot1, &loader->slot2, &loader->slot3}) {
        GameObject* o = &(*slot)->gameObject();
        EXPECT_GT(s.DrawnUnder(o, BoxOf(o)), 2000) << o->name << " shows its runner";
    }
    s.ExpectColour("name1", "yellow", 0.03);
    s.ExpectColour("name2", "green", 0.03);
    s.ExpectColour("name3", "grey", 0.03);
    s.ExpectColour("slider", "gold", 0.5, 4);
}

void CheckRace(Shots& s) {
    std::vector<Movement*> runners = s.game.W().FindObjectsOfType<Movement>();
    ASSERT_EQ(runners.size(), 3u);
    for (Movement* runner : runners) {
        // At most 100 by 140 pixels, or 14000, so the 300 asked for below is about 2 percent of
        // the box. The area is asserted first to tell a runner outside the view from one that
        // isn't drawn.
        const Box around = AroundWorld(s.game.W(), runner->transform().GetPosition(), 50, 70);
        ASSERT_GT(around.Area(), 0) << runner->namePlayer << " is out of view";
        Component* body = runner->skin.get();
        ASSERT_NE(body, nullptr);
        EXPECT_GT(s.DrawnBy({body}, around), 300) << runner->namePlayer << " is drawn";
    }
    auto* tag = s.game.W().FindObjectOfType<CanvasName>();
    ASSERT_NE(tag, nullptr);
    // The tag is made of images rather than shapes, so its parts are collected here and passed to
    // DrawnBy directly.
    std::vector<Component*> tagParts;
    for (Image* image : tag->gameObject().GetComponentsInChildren<Image>()) tagParts.push_back(image);
    ASSERT_FALSE(tagParts.empty());
    Movement* player = *std::find_if(runners.begin(), runners.end(), [](Movement* m) { return !m->isBot; });
    // Centred 1.6 world units above the runner's position and at most 120 by 120 pixels. The
    // yellow share of 0.004 then means at least 58 of 14400 pixels.
    const Box overHead = AroundWorld(s.game.W(), player->transform().GetPosition() + Vector3{0, 1.6f, 0}, 60, 60);
    EXPECT_GT(s.DrawnBy(tagParts, overHead), 150) << "the player's tag over its head";
    EXPECT_GT(Share(s.picture, overHead, Hue("yellow")), 0.004) << "in the player's yellow";
    s.ExpectColour("btnJump", "orange", 0.4, 40);
    s.ExpectColour("textLap", "white", 0.04);
    // A minimum of 0 accepts any colour, so this line checks that the widget is shown.
    s.ExpectColour("pos1text", "white", 0.0);
}

void CheckWin(Shots& s) {
    s.ExpectColour("resultsCard", "dark", 0.3);
    s.ExpectColour("finishPlayer1", "yellow", 0.03);
    s.ExpectColour("textStage", "violet", 0.04);
    s.ExpectColour("rewardText", "dark", 0.04);
    s.ExpectColour("btnRewardX3", "pink", 0.4, 12);
    s.ExpectColour("btnStartLevel", "green", 0.4, 12);
    s.ExpectColour("btnGoStartMenu", "blue", 0.4, 12);
    if (GameObject* win = s.Widget("winMenu")) {
        // The card is found by name among the direct children, so its place in the order doesn't
        // matter; the ribbon, however, must be the card's first child.
        GameObject* card = nullptr;
        for (Transform* t : win->transform().Children())
            if (t->gameObject().name == "card") card = &t->gameObject();
        ASSERT_NE(card, nullptr);
        EXPECT_GE(Share(s.picture, BoxOf(card, 40), Hue("white")), 0.3) << "the win card";
        GameObject* ribbon = &card->transform().GetChild(0)->gameObject();
        EXPECT_GE(Share(s.picture, BoxOf(ribbon, 10), Hue("green")), 0.3) << "the win ribbon";
    }
}

void CheckLose(Shots& s) {
    s.ExpectColour("btnAgain", "green", 0.4, 12);
    s.ExpectColour("btnNextLevelAds", "pink", 0.4, 12);
    s.ExpectColour("curLevelLooseText", "violet", 0.04);
    s.ExpectColour("finishPlayer3", "yellow", 0.03);
    if (GameObject* lose = s.Widget("looseMenu")) {
        // Here both steps go by position: the card is the menu's first child and the ribbon the
        // card's first child.
        GameObject* card = &lose->transform().GetChild(0)->gameObject();
        GameObject* ribbon = &card->transform().GetChild(0)->gameObject();
        EXPECT_GE(Share(s.picture, BoxOf(ribbon, 10), Hue("red")), 0.3) << "the lose ribbon";
    }
}

// Runs a script line by line; each screenshot is taken, saved and checked here.
void RunShots(UiGame& game, const std::string& scriptFile, const std::map<std::string, std::function<void(Shots&)>>& checks) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    const ParsedScript script = ParseScript(text.str(), scriptFile);
    ASSERT_EQ(script.error, "");
    Shots shots(game);
    ASSERT_TRUE(shots.renderer.Ok()) << shots.renderer.Error();
    for (const ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Screenshot) {
            SCOPED_TRACE(c.name);
            // Stored before the check is called, because every helper in Shots measures this
            // picture.
            shots.picture = shots.Render();
            std::string error;
            // Saved ahead of the checks, so the image is there to look at even when they fail.
            EXPECT_TRUE(shots.picture.SavePng((ShotDir() / c.name).string(), &error)) << error;
            auto check = checks.find(c.name);
            ASSERT_NE(check, checks.end()) << "no checks for " << c.name;
            check->second(shots);
            shots.taken.push_back(c.name);
            continue;
        }
        // Wraps the command in a script of its own; the session carries the game's state from one
        // such script to the next.
        ParsedScript one;
        one.commands.push_back(c);
        const ScriptResult result = RunScript(game.session, one);
        ASSERT_TRUE(result.ok) << scriptFile << ": " << result.error;
        if (c.kind == ScriptCommand::Kind::Quit) break;
    }
    // Catches checks whose screenshot was never reached, for instance after an early quit or with
    // a script that yielded no commands. The menu script must take 4.
    EXPECT_EQ(shots.taken.size(), checks.size());
}

} // namespace

// One game passes through all four screens, so each picture depends on the script's earlier
// commands having worked.
TEST(ContentUiScreenshot, MenuShopLoadingAndRace) {
    UiGame game("ui-shots-menu", 4);
    RunShots(game, MANEKEN_TESTS_DIR "/scenarios/screenshots-menu.txt",
             {{"menu.png", CheckMenu}, {"shop.png", CheckShop}, {"loading.png", CheckLoading}, {"race.png", CheckRace}});
}

// Started with a fixture folder as an extra argument; both result panels are then reached within a
// single session.
TEST(ContentUiScreenshot, WinAndLosePanels) {
    UiGame game("ui-shots-results", 7, MANEKEN_TESTS_DIR "/fixtures/playthrough");
    RunShots(game, MANEKEN_TESTS_DIR "/scenarios/screenshots-results.txt", {{"win.png", CheckWin}, {"lose.png", CheckLose}});
}
