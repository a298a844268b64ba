#pragma once
// The screens a player meets, each audited as drawn (covered words, text out of its rectangle,
// contrast): a play-through of the fixture levels, and the first shipped level with its tutorial.
// A fault names the screen and the widget.
#include <string>
#include <vector>

#include "ContentUiFixture.h"
#include "core/PrefKeys.h"
#include "platform/Input.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/Widgets.h"

namespace mk::test {

inline const std::string kPlayThroughLevels = MANEKEN_TESTS_DIR "/fixtures/playthrough";

struct AuditedScreens {
    explicit AuditedScreens(UiGame& game) : g(game) {}
    UiGame& g;
    OffscreenRenderer offscreen{kScreenshotWidth, kScreenshotHeight};
    std::vector<std::string> faults;

    void Screen(const std::string& name) {
        for (const std::string& f : offscreen.Audit(g.W())) faults.push_back(name + ": " + f);
        TouchTargets(name);
    }
    // Every widget a finger can reach takes a square of 44 css px around its centre on a phone
    // 390 css px tall (the reference's 1080 pixels), neighbours and covers counted.
    void TouchTargets(const std::string& name) {
        constexpr float kPhoneFinger = 44.f * RectTransform::kReferenceHeight / 390.f;
        UiPointer& pointer = UiPointer::Of(g.W());
        for (Canvas* canvas : pointer.ScreenCanvases())
            canvas->gameObject().VisitTree([&](GameObject& o) {
                if (!o.activeInHierarchy()) return true;
                const auto* b = o.GetComponent<Button>();
                const auto* f = o.GetComponent<InputField>();
                if (!(b && b->IsEnabled() && b->interactable) && !(f && f->IsEnabled() && f->interactable)) return true;
                // 0: covered, not reachable on this screen at all.
                if (const float side = pointer.TouchSide(o); side > 0 && side < kPhoneFinger)
                    faults.push_back(name + ": " + o.name + " takes a finger over only " +
                                     std::to_string(static_cast<int>(side * 390.f / RectTransform::kReferenceHeight)) +
                                     " css px on a phone");
                return true;
            });
    }
    void Click(const std::string& widget) { ASSERT_EQ(g.Click(widget), "") << widget; }
    std::string Report() const {
        std::string report;
        for (const std::string& f : faults) report += "\n  " + f;
        return report;
    }

    // Menu, shop (both tabs, the short-of-coins cue), settings, loading, pre-race, race, pause,
    // win, lose and the panel past the last level, on the fixture levels (UiGame with
    // kPlayThroughLevels).
    void PlayThrough() {
        g.Seconds(2.5);
        Screen("menu");
        Click("btnOpenShop");
        g.Seconds(1);
        Screen("shop, skins");
        Click("cellSkin3");
        Click("btnBuyManeken");  // short of coins: the cue
        g.Seconds(0.2);
        Screen("shop, not enough coins");
        Click("btnPageAnimations");
        g.Seconds(0.3);
        Screen("shop, dances");
        Click("btnCloseShop");
        g.Seconds(0.5);
        Click("btnOpenSettings");
        g.Seconds(1);
        Screen("settings");
        Click("btnCloseSettings");
        g.Seconds(0.5);

        Click("btnStartLevel");
        g.Seconds(1.05);
        Screen("loading");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
        g.Seconds(1);
        Screen("pre-race");
        Click("btnStartGame");
        for (int i = 0; i < 8; ++i) {
            Input::QueueButtonDown("Jump");
            g.Seconds(0.5);
        }
        Screen("race");
        Click("btnOpenPanelMenu");
        g.Seconds(0.5);
        Screen("pause");
        Click("btnOtvetNo");
        g.Seconds(0.3);
        for (int f = 0; f < 60 * 60 && !g.Shown("winMenu"); ++f) {
            if (f % 20 == 0) Input::QueueButtonDown("Jump");
            g.Frames(1);
        }
        g.Seconds(1);
        Screen("win");

        Click("btnStartLevel");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 2; }, 5));
        g.Seconds(1);
        Click("btnStartGame");
        ASSERT_TRUE(g.Until([&] { return g.Shown("looseMenu"); }, 60));
        g.Seconds(1);
        Screen("lose");

        g.Prefs().SetInt(PrefKeys::kCurLevel, 99);
        Click("btnGoStartMenu");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 0; }, 5));
        g.Seconds(1);
        Click("btnStartLevel");
        g.Seconds(0.5);
        Screen("develop panel");
    }

    // The first shipped level, with its tutorial bubble and the NEXT OUT badge, every half
    // second of the race, and the win panel with the new-skin offer on it (UiGame on the
    // shipped levels).
    void FirstLevel() {
        g.Prefs().SetInt(PrefKeys::kAdsCount, 10);
        g.Seconds(2.5);
        Click("btnStartLevel");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
        for (int i = 0; i < 4; ++i) {
            g.Seconds(0.25);
            Screen("pre-race " + std::to_string(i));
        }
        Click("btnStartGame");
        for (int i = 0; i < 240 && !g.Shown("winMenu") && !g.Shown("looseMenu"); ++i) {
            if (i % 2 == 0) Input::QueueButtonDown("Jump");
            g.Seconds(0.25);
            Screen("race at " + std::to_string(i * 0.25));
        }
        g.Seconds(1.5);
        Screen(g.Shown("winMenu") ? "win" : "lose");
    }
};

} // namespace mk::test
