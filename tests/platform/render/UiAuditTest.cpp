// The audit of a drawn screen on a few widgets placed on purpose: a label under a badge, a
// label too long for its box, grey on dark blue with and without a rim, a label over its
// button's icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Stage.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/Translation.h"
#include "platform/render/UiAudit.h"
#include "platform/ui/Widgets.h"
#include "support/NoDisplay.h"

using namespace mk;

namespace {

struct Screen {
    mk::test::NoDisplay noDisplay;
    World world;
    GameObject* canvas = nullptr;
    Screen() {
        test::MainCamera(world, {0.5f, 0.7f, 1, 1});
        canvas = test::ScreenCanvas(world);
    }
    // A plain rectangle at `center` from the corner of the screen.
    GameObject* Box(const char* name, Vector2 center, Vector2 size, Color color) {
        return Rect(canvas, name, {0, 0}, center, size, color);
    }
    // A plain rectangle at `center` from the middle of `on`.
    GameObject* Part(GameObject* on, const char* name, Vector2 center, Vector2 size, Color color) {
        return Rect(on, name, {0.5f, 0.5f}, center, size, color);
    }
    GameObject* Rect(GameObject* on, const char* name, Vector2 anchor, Vector2 center, Vector2 size, Color color) {
        GameObject* o = world.CreateObject(name, &on->transform());
        o->AddComponent<RectTransform>()->Place(anchor, center, size);
        auto* image = o->AddComponent<Image>();
        image->sprite = "rect";
        image->color = color;
        return o;
    }
    Text* Label(GameObject* on, const char* name, const std::string& words, Color color) {
        GameObject* o = world.CreateObject(name, &on->transform());
        o->AddComponent<RectTransform>()->Stretch();
        auto* t = o->AddComponent<Text>();
        t->text = words;
        t->fontSize = 40;
        t->color = color;
        t->shadow = false;
        t->wrap = false;
        return t;
    }
    std::vector<std::string> Audit() {
        OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
        return offscreen.Audit(world);
    }
};

constexpr Color kWhite{1, 1, 1, 1}, kInk{0.1f, 0.1f, 0.2f, 1}, kNavy{0.16f, 0.12f, 0.36f, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

bool Says(const std::vector<std::string>& faults, const std::string& what) {
    for (const std::string& f : faults)
        if (f.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(UiAudit, ALabelUnderABadgeIsFoundAndAClearOneIsNot) {
    Screen s;
    GameObject* row = s.Box("row", {600, 700}, {500, 90}, kWhite);
    s.Label(row, "name", "Jessica", kInk);
    EXPECT_TRUE(s.Audit().empty());
    s.Box("badge", {600, 700}, {220, 70}, {1, 0.3f, 0.3f, 1});  // over the middle of the name
    const auto faults = s.Audit();
    EXPECT_TRUE(Says(faults, "row/name: covered by Canvas/badge")) << ::testing::PrintToString(faults);

    // A widget drawn wholly over a label is a state laid over it, not a covered word.
    Screen t;
    GameObject* tab = t.Box("tab", {600, 700}, {500, 90}, kWhite);
    t.Label(tab, "label", "SKINS", kInk);
    GameObject* focus = t.Box("focus", {600, 700}, {500, 90}, {0.5f, 0.3f, 1, 1});
    t.Label(focus, "label", "SKINS", kWhite);
    EXPECT_TRUE(t.Audit().empty()) << ::testing::PrintToString(t.Audit());
}

TEST(UiAudit, ATextTooWideForItsBoxIsFound) {
    Screen s;
    GameObject* box = s.Box("box", {600, 700}, {160, 90}, kWhite);
    Text* name = s.Label(box, "name", "WWWWWWWWWWWWWWWW", kInk);
    name->shrinkToFit = false;
    EXPECT_TRUE(Says(s.Audit(), "box/name: its text runs out"));
    name->shrinkToFit = true;  // as texts are made: smaller, then cut with an ellipsis
    EXPECT_TRUE(s.Audit().empty()) << ::testing::PrintToString(s.Audit());
    // A name may end in an ellipsis; the game's own words may not.
    name->text = Tr("WWWWWWWWWWWWWWWW");
    EXPECT_TRUE(Says(s.Audit(), "box/name: its words are cut short"));
}

TEST(UiAudit, WrappedLinesTallerThanTheirBoxGetSmallerUntilTheyFit) {
    Screen s;
    GameObject* box = s.Box("box", {600, 400}, {420, 70}, kWhite);
    Text* tip = s.Label(box, "tip", "Salta en el momento justo y vuelve a intentarlo", kInk);
    tip->shrinkToFit = false;
    EXPECT_TRUE(Says(s.Audit(), "box/tip: its text runs out"));
    tip->shrinkToFit = true;
    EXPECT_TRUE(s.Audit().empty()) << ::testing::PrintToString(s.Audit());
}

TEST(UiAudit, GreyOnNavyNeedsARim) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 0.01);
    Screen s;
    GameObject* card = s.Box("card", {600, 700}, {500, 90}, kNavy);
    Text* name = s.Label(card, "name", "Poppy", kGrey);
    EXPECT_TRUE(Says(s.Audit(), "card/name: contrast"));
    name->outline = {0, 0, 0, 1};
    EXPECT_TRUE(s.Audit().empty()) << ::testing::PrintToString(s.Audit());
}

TEST(UiAudit, ALabelOverItsButtonsIconIsFound) {
    constexpr Color kFace{0.1f, 0.35f, 0.1f, 1};
    Screen s;
    GameObject* button = s.Box("btnMenu", {600, 700}, {420, 110}, kFace);
    s.Part(button, "plate", {0, 0}, {400, 90}, kFace);  // the label sits on it: no fault
    s.Part(button, "icon", {-90, 0}, {60, 60}, kWhite);
    GameObject* label = s.world.CreateObject("label", &button->transform());
    auto* rect = label->AddComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0, 0}, {400, 110});
    Text* words = label->AddComponent<Text>();
    words->text = "MAIN MENU";
    words->fontSize = 52;
    words->bold = true;
    words->wrap = false;
    const auto faults = s.Audit();
    EXPECT_TRUE(Says(faults, "btnMenu/label: runs into btnMenu/icon")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Says(faults, "plate")) << ::testing::PrintToString(faults);

    // Laid out as buttons are: the label in the room right of the icon, shrunk to fit it.
    rect->Place({0.5f, 0.5f}, {70, 0}, {240, 110});
    words->shrinkToFit = true;
    EXPECT_TRUE(s.Audit().empty()) << ::testing::PrintToString(s.Audit());
}
