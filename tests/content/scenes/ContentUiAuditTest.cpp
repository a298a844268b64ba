// Every screen of a play-through, audited as drawn: no word partly covered by a widget drawn
// after it, no text out of its rectangle, every text at 4.5:1 or better against what is right
// behind it. A fault names the screen and the widget.
#include <string>
#include <vector>

#include "support/ContentUiFixture.h"
#include "core/PrefKeys.h"
#include "platform/Input.h"
#include "platform/render/Screenshot.h"

using namespace mk;
using namespace mk::test;

namespace {

const std::string kLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

struct Audited {
    explicit Audited(UiGame& game) : g(game) {}
    UiGame& g;
    OffscreenRenderer offscreen{kScreenshotWidth, kScreenshotHeight};
    std::vector<std::string> faults;

    void Screen(const std::string& name) {
        for (const std::string& f : offscreen.Audit(g.W())) faults.push_back(name + ": " + f);
    }
    void Click(const std::string& widget) { ASSERT_EQ(g.Click(widget), "") << widget; }
};

} // namespace

TEST(ContentUiAudit, EveryScreenOfAPlayThroughReadsClearly) {
    UiGame g("ui-audit", 4, kLevels);
    Audited a(g);
    g.Seconds(2.5);
    a.Screen("menu");
    a.Click("btnOpenShop");
    g.Seconds(1);
    a.Screen("shop, skins");
    a.Click("cellSkin3");
    a.Click("btnBuyManeken");  // short of coins: the cue
    g.Seconds(0.2);
    a.Screen("shop, not enough coins");
    a.Click("btnPageAnimations");
    g.Seconds(0.3);
    a.Screen("shop, dances");
    a.Click("btnCloseShop");
    g.Seconds(0.5);
    a.Click("btnOpenSettings");
    g.Seconds(1);
    a.Screen("settings");
    a.Click("btnCloseSettings");
    g.Seconds(0.5);

    a.Click("btnStartLevel");
    g.Seconds(1.05);
    a.Screen("loading");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
    g.Seconds(1);
    a.Screen("pre-race");
    a.Click("btnStartGame");
    for (int i = 0; i < 8; ++i) {
        Input::QueueButtonDown("Jump");
        g.Seconds(0.5);
    }
    a.Screen("race");
    a.Click("btnOpenPanelMenu");
    g.Seconds(0.5);
    a.Screen("pause");
    a.Click("btnOtvetNo");
    g.Seconds(0.3);
    for (int f = 0; f < 60 * 60 && !g.Shown("winMenu"); ++f) {
        if (f % 20 == 0) Input::QueueButtonDown("Jump");
        g.Frames(1);
    }
    g.Seconds(1);
    a.Screen("win");

    a.Click("btnStartLevel");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 2; }, 5));
    g.Seconds(1);
    a.Click("btnStartGame");
    ASSERT_TRUE(g.Until([&] { return g.Shown("looseMenu"); }, 60));
    g.Seconds(1);
    a.Screen("lose");

    g.Prefs().SetInt(PrefKeys::kCurLevel, 99);
    a.Click("btnGoStartMenu");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 0; }, 5));
    g.Seconds(1);
    a.Click("btnStartLevel");
    g.Seconds(0.5);
    a.Screen("develop panel");

    std::string report;
    for (const std::string& f : a.faults) report += "\n  " + f;
    EXPECT_TRUE(a.faults.empty()) << report;
}

// The first shipped level, with its tutorial bubble and the NEXT OUT badge, audited every
// half second of the race, and the win panel with the new-skin offer on it.
TEST(ContentUiAudit, TheFirstLevelWithItsTutorialAndTheNewSkinOffer) {
    UiGame g("ui-audit-tutorial", 4);
    Audited a(g);
    g.Prefs().SetInt(PrefKeys::kAdsCount, 10);
    g.Seconds(2.5);
    a.Click("btnStartLevel");
    ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
    for (int i = 0; i < 4; ++i) {
        g.Seconds(0.25);
        a.Screen("pre-race " + std::to_string(i));
    }
    a.Click("btnStartGame");
    for (int i = 0; i < 240 && !g.Shown("winMenu") && !g.Shown("looseMenu"); ++i) {
        if (i % 2 == 0) Input::QueueButtonDown("Jump");
        g.Seconds(0.25);
        a.Screen("race at " + std::to_string(i * 0.25));
    }
    g.Seconds(1.5);
    a.Screen(g.Shown("winMenu") ? "win" : "lose");
    std::string report;
    for (const std::string& f : a.faults) report += "\n  " + f;
    EXPECT_TRUE(a.faults.empty()) << report;
}
