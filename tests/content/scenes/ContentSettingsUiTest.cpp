// The settings dialog from the menu and the pause dialog, and the race's knock-out readouts:
// the "NEXT OUT" badge over the runner the rule takes next and the banner naming who went out.
// Pictures of both go to <tmp>/maneken-ui-shots for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "support/ContentUiFixture.h"
#include "platform/Presentation.h"
#include "content/hud/LevelUiNextOut.h"
#include "core/PrefKeys.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/race/LevelManager.h"
#include "play/race/NextOutTracker.h"
#include "play/runner/Movement.h"
#include "services/SettingsController.h"

using namespace mk;
using namespace mk::test;

namespace {

namespace fs = std::filesystem;

const GameSettings& Current(UiGame& g) {
    auto* c = g.W().FindObjectOfType<SettingsController>();
    EXPECT_NE(c, nullptr);
    static const GameSettings none;
    return c ? c->Current() : none;
}

std::string TextOf(UiGame& g, const std::string& name) {
    GameObject* o = g.Find(name, true);
    if (!o) return "<not shown>";
    auto* t = o->GetComponentInChildren<Text>();
    return t ? t->text : "<no text>";
}

void StartRaceSettled(UiGame& g) {
    StartRace(g);
    g.Seconds(0.3);
}

// The widget's rectangle in the picture's pixels.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box BoxOf(GameObject* o) {
    const float k = static_cast<float>(kScreenshotWidth) / RectTransform::kReferenceWidth;
    const Rect r = o->GetComponent<RectTransform>()->WorldRect();
    return {static_cast<int>(r.x * k), static_cast<int>((RectTransform::kReferenceHeight - r.y - r.height) * k),
            static_cast<int>((r.x + r.width) * k), static_cast<int>((RectTransform::kReferenceHeight - r.y) * k)};
}
template <class F>
double Share(const Picture& pic, Box b, F&& test) {
    int n = 0, all = 0;
    for (int y = std::max(0, b.y0); y < std::min(pic.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(pic.width, b.x1); ++x) {
            n += test(pic.At(x, y));
            ++all;
        }
    return all ? static_cast<double>(n) / all : 0;
}
bool Red(Rgba8 p) { return p.r > 200 && p.g < 130 && p.b < 140; }
bool Violet(Rgba8 p) { return p.b > 200 && p.r > 90 && p.r < 160 && p.g < 120; }
bool White(Rgba8 p) { return p.r > 225 && p.g > 225 && p.b > 225; }

fs::path ShotPath(const std::string& file) {
    const fs::path dir = fs::temp_directory_path() / "maneken-ui-shots";
    fs::create_directories(dir);
    return dir / file;
}

Picture Shoot(UiGame& g, const std::string& file) {
    OffscreenRenderer renderer{kScreenshotWidth, kScreenshotHeight};
    EXPECT_TRUE(renderer.Render(g.W())) << renderer.Error();
    Picture pic = renderer.Read();
    std::string error;
    EXPECT_TRUE(pic.SavePng(ShotPath(file).string(), &error)) << error;
    return pic;
}

} // namespace

TEST(ContentSettingsUi, TheMenuDialogChangesTheSettingsAndKeepsThem) {
    UiGame g("settings-menu");
    g.Seconds(1);
    EXPECT_FALSE(g.Shown("settingsPanel"));
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Frames(1);
    ASSERT_TRUE(g.Shown("settingsPanel"));
    const GameSettings before = Current(g);

    ASSERT_EQ(g.Click("btnMusicUp"), "");
    EXPECT_FLOAT_EQ(Current(g).musicVolume, std::min(1.f, before.musicVolume + 0.1f));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(g.Click("btnMusicDown"), "");
    EXPECT_NEAR(Current(g).musicVolume, std::max(0.f, before.musicVolume - 0.2f), 1e-6);
    // Presses past an end stay on it.
    for (int i = 0; i < 14; ++i) ASSERT_EQ(g.Click("btnEffectsUp"), "");
    EXPECT_EQ(Current(g).effectsVolume, 1.f);
    g.Frames(1);
    EXPECT_EQ(TextOf(g, "textEffects"), "100%");
    EXPECT_EQ(g.Find("barEffects", true)->GetComponent<Slider>()->value, 1.f);
    for (int i = 0; i < 14; ++i) ASSERT_EQ(g.Click("btnEffectsDown"), "");
    EXPECT_EQ(Current(g).effectsVolume, 0.f);
    ASSERT_EQ(g.Click("btnEffectsUp"), "");
    EXPECT_NEAR(Current(g).effectsVolume, 0.1f, 1e-6);

    ASSERT_EQ(g.Click("btnToggleMute"), "");
    EXPECT_NE(g.Click("btnToggleFullscreen"), "") << "on the second page";
    ASSERT_EQ(g.Click("btnSettingsNext"), "");
    ASSERT_EQ(g.Click("btnToggleFullscreen"), "");
    ASSERT_EQ(g.Click("btnToggleReducedMotion"), "");
    ASSERT_EQ(g.Click("btnToggleForgivingInput"), "");
    ASSERT_EQ(g.Click("btnSettingsPrevious"), "");
    ASSERT_EQ(g.Click("btnToggleScreenShake"), "");
    g.Frames(1);
    EXPECT_EQ(Current(g).mute, !before.mute);
    EXPECT_EQ(Current(g).fullscreen, !before.fullscreen);
    EXPECT_EQ(Current(g).screenShake, !before.screenShake);
    EXPECT_EQ(Current(g).reducedMotion, !before.reducedMotion);
    EXPECT_EQ(Current(g).forgivingInput, !before.forgivingInput);
    EXPECT_EQ(Presentation::Of(g.W()).reducedMotion, Current(g).reducedMotion) << "handed to the looks at once";
    EXPECT_EQ(Presentation::Of(g.W()).forgivingInput, Current(g).forgivingInput);
    EXPECT_EQ(TextOf(g, "btnToggleMute"), Current(g).mute ? "ON" : "OFF");
    EXPECT_EQ(TextOf(g, "btnToggleScreenShake"), Current(g).screenShake ? "ON" : "OFF");

    // Written to the settings file of the data folder by the frame's end.
    auto* controller = g.W().FindObjectOfType<SettingsController>();
    EXPECT_FALSE(controller->IsDirty());
    ASSERT_TRUE(fs::exists(controller->FilePath())) << controller->FilePath();
    EXPECT_EQ(fs::path(controller->FilePath()).parent_path(), fs::path(g.dataDir));

    ASSERT_EQ(g.Click("btnCloseSettings"), "");
    g.Frames(1);
    EXPECT_FALSE(g.Shown("settingsPanel"));
    EXPECT_TRUE(g.Shown("mainMenu"));
}

TEST(ContentSettingsUi, ThePauseDialogOpensSettingsAndStaysBehindThem) {
    UiGame g("settings-pause");
    g.Seconds(1);
    StartRaceSettled(g);
    ASSERT_EQ(g.Click("btnOpenPanelMenu"), "");
    g.Frames(1);
    ASSERT_TRUE(g.Shown("panelPause"));
    g.Seconds(0.5);
    Shoot(g, "pause-settings-button.png");
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Frames(1);
    ASSERT_TRUE(g.Shown("settingsPanel"));
    const bool shake = Current(g).screenShake;
    ASSERT_EQ(g.Click("btnToggleScreenShake"), "");
    EXPECT_EQ(Current(g).screenShake, !shake);
    ASSERT_EQ(g.Click("btnCloseSettings"), "");
    g.Frames(1);
    EXPECT_FALSE(g.Shown("settingsPanel"));
    EXPECT_TRUE(g.Shown("panelPause"));
}

TEST(ContentSettingsUi, TheSettingsPictureShowsTheDialog) {
    UiGame g("settings-shot");
    g.Seconds(2);
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Seconds(0.8);  // the dialog's pop-in is over
    const Picture pic = Shoot(g, "settings.png");
    GameObject* panel = g.Find("settingsPanel", true);
    ASSERT_NE(panel, nullptr);
    Transform* card = panel->transform().Find("card");
    ASSERT_NE(card, nullptr);
    EXPECT_GT(Share(pic, BoxOf(&card->gameObject()), White), 0.4);
    // The bars show their fill, in the game's violet.
    EXPECT_GT(Share(pic, BoxOf(g.Find("barMusic", true)), Violet), 0.25);
    EXPECT_GT(Share(pic, BoxOf(g.Find("btnCloseSettings", true)), Red), 0.3);
    // An "ON" toggle is green, an "OFF" one is not.
    const auto green = [](Rgba8 p) { return p.g > p.r + 50 && p.g > p.b + 40; };
    const bool shake = Current(g).screenShake;
    EXPECT_EQ(Share(pic, BoxOf(g.Find("btnToggleScreenShake", true)), green) > 0.4, shake);
    EXPECT_EQ(Share(pic, BoxOf(g.Find("btnToggleMute", true)), green) > 0.4, Current(g).mute);
}

TEST(ContentSettingsUi, TheWarningFollowsTheNextOutRunnerAndTheBannerNamesWhoWentOut) {
    UiGame g("next-out");
    g.Seconds(1);
    StartRaceSettled(g);
    auto* tracker = g.W().FindObjectOfType<NextOutTracker>();
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(manager, nullptr);
    // At the start everybody is on the full lap count: the rule names the last in order.
    ASSERT_TRUE(g.Until([&] { return tracker->nextOut.get() != nullptr; }, 2));
    g.Frames(2);
    ASSERT_TRUE(g.Shown("nextOutBadge"));
    EXPECT_EQ(TextOf(g, "nextOutBadge"), "NEXT OUT");

    // Over the runner it names: the badge's centre at the runner's x through the camera, above it.
    Movement* runner = tracker->nextOut.get();
    Camera* camera = Camera::MainOf(g.W());
    ASSERT_NE(camera, nullptr);
    const Rect badge = g.Find("nextOutBadge", true)->GetComponent<RectTransform>()->WorldRect();
    const float ppu = RectTransform::kReferenceHeight / camera->VisibleHeight();
    const Vector3 p = runner->transform().GetPosition(), c = camera->transform().GetPosition();
    const float runnerX = RectTransform::kReferenceWidth / 2 + (p.x - c.x) * ppu;
    const float runnerY = RectTransform::kReferenceHeight / 2 + (p.y - c.y) * ppu;
    if (std::abs(runnerX - RectTransform::kReferenceWidth / 2) < RectTransform::kReferenceWidth / 2 - 160) {
        EXPECT_NEAR(badge.Center().x, runnerX, 40);
        EXPECT_GT(badge.Center().y, runnerY);
    }

    // A knock-out: the banner drops in with the name, and is gone a little after two seconds.
    tracker->knockedOutName = "Rosie";
    tracker->knockedOutTime = Time::Get().time;
    g.Seconds(0.6);
    ASSERT_TRUE(g.Shown("knockOutBanner"));
    EXPECT_EQ(TextOf(g, "knockOutBanner"), "Rosie is out!");
    const Picture pic = Shoot(g, "race-next-out.png");
    GameObject* shownBadge = g.Find("nextOutBadge", true);
    ASSERT_NE(shownBadge, nullptr);
    EXPECT_GT(Share(pic, BoxOf(shownBadge), Red), 0.3);
    EXPECT_GT(Share(pic, BoxOf(g.Find("knockOutBanner", true)), Red), 0.3);
    g.Seconds(1.6);
    EXPECT_FALSE(g.Shown("knockOutBanner"));

    // Nobody at or above the threshold: nobody is warned about.
    manager->maxLapsPlayer = 1000;
    g.Frames(2);
    EXPECT_FALSE(tracker->nextOut);
    EXPECT_FALSE(g.Shown("nextOutBadge"));
}

TEST(ContentSettingsUi, TheRacesSoundCuesShowAsWordsWithCaptionsOnOrTheGameMuted) {
    const struct {
        const char* what;
        bool GameSettings::*flag;
        bool shown;
    } cases[] = {
        {"heard", nullptr, false},
        {"captions asked for", &GameSettings::soundCaptions, true},
        {"muted", &GameSettings::mute, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiGame g(std::string("ui-captions-") + (c.flag ? "on" : "off"));
        g.Frames(2);
        if (c.flag) g.W().FindObjectOfType<SettingsController>()->Toggle(c.flag);
        ASSERT_EQ(g.Click("btnStartLevel"), "");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
        g.Seconds(0.5);
        EXPECT_FALSE(g.Shown("soundCaption"));
        ASSERT_EQ(g.Click("btnStartGame"), "");
        g.Frames(2);
        EXPECT_EQ(g.Shown("soundCaption"), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(std::string(g.Find("soundCaption")->transform().Find("text")->gameObject().GetComponent<Text>()->text),
                  "♪ Go!");
        g.Seconds(2);
        EXPECT_FALSE(g.Shown("soundCaption")) << "a moment, then gone";
    }
}
