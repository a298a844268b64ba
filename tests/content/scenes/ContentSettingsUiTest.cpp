// The settings dialog from the menu and the pause dialog, and the race's knock-out readouts:
// the "NEXT OUT" badge over the runner the rule takes next and the banner naming who went out.
// Pictures of both go to <tmp>/maneken-ui-shots for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "support/ContentUiFixture.h"
#include "platform/Presentation.h"
#include "platform/window/WindowInput.h"
#include "content/hud/LevelUiNextOut.h"
#include "content/hud/LevelUiStandingsColors.h"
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

// Hands back a reference to the controller's settings, so a test that needs the earlier values has
// to copy them before it clicks. With no controller in the scene it records a failure and returns
// a static default object, which outlives the call and lets the test run on.
const GameSettings& Current(UiGame& g) {
    auto* c = g.W().FindObjectOfType<SettingsController>();
    EXPECT_NE(c, nullptr);
    static const GameSettings none;
    return c ? c->Current() : none;
}

// Reads the first Text on the named object or below it, so a button's name is enough to get its
// label. The two bracketed results can't match a real label, so a failed comparison says whether
// the object or its text was absent.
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
    // x0 and y0 are inside the box, x1 and y1 just past it, with y counted downwards from the top
    // of the picture. A default box is empty.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// One scale, taken from the widths, serves both axes, so the picture must have the proportions of
// the reference screen. Widget rectangles count y upwards from their bottom edge and pictures
// count rows downwards, hence the flip: with a reference height of 1000 and a scale of 0.5, a
// widget at y 100 and 50 high covers rows 425 to 450. The object must exist and have a
// RectTransform.
Box BoxOf(GameObject* o) {
    const float k = static_cast<float>(kScreenshotWidth) / RectTransform::kReferenceWidth;
    const Rect r = o->GetComponent<RectTransform>()->WorldRect();
    return {static_cast<int>(r.x * k), static_cast<int>((RectTransform::kReferenceHeight - r.y - r.height) * k),
            static_cast<int>((r.x + r.width) * k), static_cast<int>((RectTransform::kReferenceHeight - r.y) * k)};
}
// The part, from 0 to 1, of the box's pixels that pass the test. The box is clipped to the picture
// first, so a widget partly outside it is judged by what was drawn.
template <class F>
double Share(const Picture& pic, Box b, F&& test) {
    int n = 0, all = 0;
    for (int y = std::max(0, b.y0); y < std::min(pic.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(pic.width, b.x1); ++x) {
            n += test(pic.At(x, y));
            ++all;
        }
    // A box wholly outside the picture has no pixels, and the answer is then 0 instead of a
    // division by zero.
    return all ? static_cast<double>(n) / all : 0;
}
// These three tests take bands, not exact values, so that shading and blended edges still count.
// White fails Red on its green and blue, and fails Violet on its red; a pixel of 120, 80, 230 is
// violet.
bool Red(Rgba8 p) { return p.r > 200 && p.g < 130 && p.b < 140; }
bool Violet(Rgba8 p) { return p.b > 200 && p.r > 90 && p.r < 160 && p.g < 120; }
bool White(Rgba8 p) { return p.r > 225 && p.g > 225 && p.b > 225; }

// Creating the directory is harmless when it already exists, so each picture can ask for its path
// without a set-up step.
fs::path ShotPath(const std::string& file) {
    const fs::path dir = fs::temp_directory_path() / "maneken-ui-shots";
    fs::create_directories(dir);
    return dir / file;
}

// Draws the world as it stands at this moment, so a caller must first run the frames or seconds
// its widgets need. The checks are EXPECT because a function that returns a value can't use
// gtest's ASSERT.
Picture Shoot(UiGame& g, const std::string& file) {
    OffscreenRenderer renderer{kScreenshotWidth, kScreenshotHeight};
    EXPECT_TRUE(renderer.Render(g.W())) << renderer.Error();
    Picture pic = renderer.Read();
    std::string error;
    EXPECT_TRUE(pic.SavePng(ShotPath(file).string(), &error)) << error;
    return pic;
}


// Protanopia, deuteranopia and tritanopia at full strength, as Machado, Oliveira and Fernandes
// (2009) model them on linear RGB; and the CIE76 distance of two colours in Lab.
struct Lab {
    // l is lightness, 0 for black and 100 for white; a runs from green to red and b from blue to
    // yellow.
    double l, a, b;
};
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The inverse of Linear, with a clamp first because the matrices can leave the range: under
// protanopia pure green gives a red of 1.052583, cut to 1, and pure blue gives -0.204868, raised
// to 0.
double Encoded(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
using Matrix = std::array<std::array<double, 3>, 3>;
// Each row makes one output channel, red, green or blue, from the three linear inputs. The rows
// add up to 1 within rounding, so greys and white keep their look and coloured pixels are what
// shifts.
const std::pair<const char*, Matrix> kColourBlindness[] = {
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
// Takes an encoded colour through linear light, the matrix, XYZ and then Lab, so that distances
// between the results follow what the viewer can tell apart.
Lab SeenAs(std::array<double, 3> srgb, const Matrix& m) {
    std::array<double, 3> lin{}, seen{};
    for (int i = 0; i < 3; ++i) lin[i] = Linear(srgb[i]);
    // Encoding and decoding again cancel out except for the clamp, which keeps the seen colour
    // within what a screen can show.
    for (int i = 0; i < 3; ++i) seen[i] = Linear(Encoded(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]));
    const double x = 0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2];
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = 0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2];
    // The straight piece near zero replaces the cube root, which is too steep there. The divisors
    // below are the XYZ of white, the sums of the rows above, so white gives 1 for all three and
    // comes out as 100, 0, 0.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double fx = f(x / 0.9505), fy = f(y), fz = f(z / 1.089);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}
// Straight-line distance in Lab: equal colours give 0, and black against white gives 100.
double Distance(Lab p, Lab q) { return std::hypot(p.l - q.l, p.a - q.a, p.b - q.b); }

} // namespace

// Drives the dialog by its buttons and checks each change in the controller's settings, in the
// dialog's labels, in Presentation and finally in the saved file.
TEST(ContentSettingsUi, TheMenuDialogChangesTheSettingsAndKeepsThem) {
    UiGame g("settings-menu");
    g.Seconds(1);
    EXPECT_FALSE(g.Shown("settingsPanel"));
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Frames(1);
    ASSERT_TRUE(g.Shown("settingsPanel"));
    // A copy, since later clicks change the settings and each toggle is compared with its value
    // here.
    const GameSettings before = Current(g);

    ASSERT_EQ(g.Click("btnMusicUp"), "");
    // The minimum covers a volume that starts within one step of the top.
    EXPECT_FLOAT_EQ(Current(g).musicVolume, std::min(1.f, before.musicVolume + 0.1f));
    // One press up and three down make two steps down: from 0.8 the volume goes to 0.9 and then to
    // 0.6. The sum needs a start with room for the press up.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(g.Click("btnMusicDown"), "");
    EXPECT_NEAR(Current(g).musicVolume, std::max(0.f, before.musicVolume - 0.2f), 1e-6);
    // Presses past an end stay on it.
    for (int i = 0; i < 14; ++i) ASSERT_EQ(g.Click("btnEffectsUp"), "");
    // Fourteen steps of 0.1 cross the whole range from any start. The exact comparison asks for a
    // value held at the end, since repeated float additions of 0.1 could miss it slightly.
    EXPECT_EQ(Current(g).effectsVolume, 1.f);
    g.Frames(1);
    EXPECT_EQ(TextOf(g, "textEffects"), "100%");
    EXPECT_EQ(g.Find("barEffects", true)->GetComponent<Slider>()->value, 1.f);
    for (int i = 0; i < 14; ++i) ASSERT_EQ(g.Click("btnEffectsDown"), "");
    EXPECT_EQ(Current(g).effectsVolume, 0.f);
    ASSERT_EQ(g.Click("btnEffectsUp"), "");
    // One press up from the bottom is enough to reach 0.1, so the surplus presses down were not
    // stored up as a debt.
    EXPECT_NEAR(Current(g).effectsVolume, 0.1f, 1e-6);

    ASSERT_EQ(g.Click("btnToggleMute"), "");
    // Click answers with an empty string when the press worked and with a reason otherwise, so
    // here a refusal is the expected result.
    EXPECT_NE(g.Click("btnToggleFullscreen"), "") << "on the second page";
    ASSERT_EQ(g.Click("btnSettingsNext"), "");
    ASSERT_EQ(g.Click("btnToggleFullscreen"), "");
    ASSERT_EQ(g.Click("btnToggleReducedMotion"), "");
    ASSERT_EQ(g.Click("btnToggleForgivingInput"), "");
    // The screen shake toggle is on the first page, so the dialog has to turn back before it can
    // be pressed.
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
    // Clean state and an existing file are checked together: the first says nothing is waiting to
    // be written, the second that a write took place.
    EXPECT_FALSE(controller->IsDirty());
    ASSERT_TRUE(fs::exists(controller->FilePath())) << controller->FilePath();
    EXPECT_EQ(fs::path(controller->FilePath()).parent_path(), fs::path(g.dataDir));

    ASSERT_EQ(g.Click("btnCloseSettings"), "");
    g.Frames(1);
    EXPECT_FALSE(g.Shown("settingsPanel"));
    EXPECT_TRUE(g.Shown("mainMenu"));
}

// Settings opened over the pause dialog must work and, once closed, leave that dialog showing, so
// the player returns to the held race and not straight into it.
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

// Judges the drawn pixels by the share of an expected colour in each widget's box. The shares are
// well below 1 because labels, borders and rounded corners also take up room in the box.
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
    // The expected look follows the current settings, so the check holds whichever way the toggles
    // stand by default.
    const bool shake = Current(g).screenShake;
    EXPECT_EQ(Share(pic, BoxOf(g.Find("btnToggleScreenShake", true)), green) > 0.4, shake);
    EXPECT_EQ(Share(pic, BoxOf(g.Find("btnToggleMute", true)), green) > 0.4, Current(g).mute);
}

// Follows one race from the first warning, through a knock-out written by hand into the tracker,
// to a threshold that leaves nobody to warn about.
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
    // Reference units for one world unit. With a reference height of 1000 and 10 world units in
    // view it is 100, so a runner 2 units right of the camera is drawn 200 right of the middle.
    const float ppu = RectTransform::kReferenceHeight / camera->VisibleHeight();
    const Vector3 p = runner->transform().GetPosition(), c = camera->transform().GetPosition();
    const float runnerX = RectTransform::kReferenceWidth / 2 + (p.x - c.x) * ppu;
    const float runnerY = RectTransform::kReferenceHeight / 2 + (p.y - c.y) * ppu;
    // The place is compared when the runner is more than 160 units inside either side edge; closer
    // to an edge, or beyond it, the badge is not held to the runner's x.
    if (std::abs(runnerX - RectTransform::kReferenceWidth / 2) < RectTransform::kReferenceWidth / 2 - 160) {
        EXPECT_NEAR(badge.Center().x, runnerX, 40);
        EXPECT_GT(badge.Center().y, runnerY);
    }

    // A knock-out: the banner drops in with the name, and is gone a little after two seconds.
    tracker->knockedOutName = "Rosie";
    // The stamp is in game time, and the banner's showing is measured from it: the checks fall 0.6
    // s and 2.2 s later.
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
    // The tracker must first drop its runner and the badge then follow, so frames have to run
    // before either is read.
    g.Frames(2);
    EXPECT_FALSE(tracker->nextOut);
    EXPECT_FALSE(g.Shown("nextOutBadge"));
}

// Runs the same start three times, so the caption's presence can be put down to the one flag that
// differs.
TEST(ContentSettingsUi, TheRacesSoundCuesShowAsWordsWithCaptionsOnOrTheGameMuted) {
    const struct {
        const char* what;
        // Names the setting to switch on by a pointer to member; null leaves the settings as they
        // are.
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
        // Switched in the menu scene, before the level loads, so the case also needs the setting
        // to carry over into the race.
        if (c.flag) g.W().FindObjectOfType<SettingsController>()->Toggle(c.flag);
        ASSERT_EQ(g.Click("btnStartLevel"), "");
        ASSERT_TRUE(g.Until([&] { return g.Scene() == 1; }, 5));
        g.Seconds(0.5);
        // Checked before the start is pressed, so a caption seen afterwards belongs to the start's
        // own cue.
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

// Measures the colours as drawn, passes each pair of rows through the three kinds of colour
// blindness, and accepts a near match when exactly one of the two rows has the player's mark.
TEST(ContentSettingsUi, ColourBlindPlayersTellTheRunnersApartByColourOrByThePlayersMark) {
    UiGame g("ui-colour-blind");
    StartRaceSettled(g);
    const Picture pic = Shoot(g, "race-standings.png");
    auto* manager = g.W().FindObjectOfType<LevelManager>();
    auto* standings = g.W().FindObjectOfType<StandingsColors>();
    ASSERT_TRUE(manager && standings);
    ASSERT_EQ(standings->playerMarks.size(), 3u);
    // Each row's name as drawn: the mean of its letters' pixels, those near its runner's colour.
    std::array<std::array<double, 3>, 3> drawn{};
    std::array<bool, 3> marked{};
    for (int i = 0; i < 3; ++i) {
        const Movement* runner = manager->readoutRunners[static_cast<std::size_t>(i)].get();
        ASSERT_NE(runner, nullptr);
        const Box b = BoxOf(&standings->readouts[static_cast<std::size_t>(i)]->gameObject());
        const Color want = runner->colorArrow;
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = std::max(0, b.y0); y < std::min(pic.height, b.y1); ++y)
            for (int x = std::max(0, b.x0); x < std::min(pic.width, b.x1); ++x) {
                const Rgba8 p = pic.At(x, y);
                const double c[3] = {p.r / 255.0, p.g / 255.0, p.b / 255.0};
                // Keeps the letters and drops the background and most blended edges. For a wanted
                // colour of 1, 0.5, 0 a pixel of 0.9, 0.5, 0.1 is 0.14 away and counts, while 0.8,
                // 0.6, 0.1 is 0.24 away and doesn't.
                if (std::hypot(c[0] - want.r, c[1] - want.g, c[2] - want.b) > 0.2) continue;
                for (int k = 0; k < 3; ++k) sum[k] += c[k];
                ++n;
            }
        // Guards the division below and keeps a few stray pixels from passing for a row of
        // letters.
        ASSERT_GT(n, 20) << "row " << i + 1 << " shows its runner's colour";
        drawn[static_cast<std::size_t>(i)] = {sum[0] / n, sum[1] / n, sum[2] / n};
        marked[static_cast<std::size_t>(i)] = standings->playerMarks[static_cast<std::size_t>(i)]->activeInHierarchy();
        EXPECT_EQ(marked[static_cast<std::size_t>(i)], !runner->isBot) << "the mark is on the player's row alone";
    }
    // Two rows whose colours merge for a colour-blind player differ by the mark.
    for (const auto& [kind, matrix] : kColourBlindness)
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j) {
                const double d = Distance(SeenAs(drawn[static_cast<std::size_t>(i)], matrix),
                                          SeenAs(drawn[static_cast<std::size_t>(j)], matrix));
                // From a distance of 10 on, colour alone tells the rows apart. Below it the marks
                // must differ, which two bots' rows can't satisfy as neither has one, so the bots'
                // colours have to stay distinct for every kind.
                if (d >= 10) continue;
                EXPECT_NE(marked[static_cast<std::size_t>(i)], marked[static_cast<std::size_t>(j)])
                    << kind << ": rows " << i + 1 << " and " << j + 1 << " look alike (" << d << ") and carry no mark";
            }
}

// Makes one real jump with rumble on and one with it off, and compares the rumble's serial from
// before the jump with the one after the landing.
TEST(ContentSettingsUi, ALandingRumblesAtTheChosenStrengthAndNotAtAllWhenRumbleIsOff) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "rumble on" : "rumble off");
        UiGame g(std::string("ui-rumble-") + (on ? "on" : "off"));
        g.Frames(2);
        auto* settings = g.W().FindObjectOfType<SettingsController>();
        settings->SetRumbleStrength(0.5f);
        if (!on) settings->Toggle(&GameSettings::rumble);
        StartRaceSettled(g);
        // Taken after the race has started, so a rumble from before this point is not mistaken for
        // the landing's.
        const int before = Presentation::Of(g.W()).LastRumble().serial;
        Input::QueueButtonDown("Jump");
        const Movement* runner = g.W().FindObjectOfType<LevelManager>()->curMov.get();
        // Leaving the ground has to be seen first: the runner stands on it now, so waiting for the
        // landing at once would succeed without a jump.
        ASSERT_TRUE(g.Until([&] { return !runner->characterController2D->m_Grounded; }, 1));
        ASSERT_TRUE(g.Until([&] { return runner->characterController2D->m_Grounded; }, 5)) << "up, and down again";
        g.Frames(2);
        const Presentation::Rumble& felt = Presentation::Of(g.W()).LastRumble();
        if (!on) {
            EXPECT_EQ(felt.serial, before);
            continue;
        }
        EXPECT_GT(felt.serial, before) << "the landing was felt";
        EXPECT_GT(felt.strength, 0.f);
        EXPECT_LE(felt.strength, 0.5f) << "never above the player's strength";
    }
}

// Binds the jump switch to a key, unbinds it, then goes round the scan speeds, checking the stored
// value and the label.
TEST(ContentSettingsUi, TheJumpSwitchBindsTheNextKeyAndScanningCyclesItsSpeeds) {
    UiGame g("ui-one-switch");
    g.Seconds(2);
    ASSERT_EQ(g.Click("btnOpenSettings"), "");
    g.Seconds(0.8);
    while (!g.Shown("btnBindJumpSwitch")) ASSERT_EQ(g.Click("btnSettingsNext"), "");
    EXPECT_EQ(TextOf(g, "btnBindJumpSwitch"), "NONE");
    ASSERT_EQ(g.Click("btnBindJumpSwitch"), "");
    g.Frames(1);
    EXPECT_EQ(TextOf(g, "btnBindJumpSwitch"), "Press a key or button");
    // Feeds the key in through the window's input, the path on which a waiting bind has to catch
    // it.
    WindowInput keys{g.W()};
    EXPECT_TRUE(keys.NamedKeyDown("Right Ctrl", false));
    g.Frames(1);
    EXPECT_EQ(Current(g).jumpSwitch, "Right Ctrl");
    EXPECT_EQ(Presentation::Of(g.W()).jumpSwitch, "Right Ctrl");
    EXPECT_EQ(TextOf(g, "btnBindJumpSwitch"), "Right Ctrl");
    // Pressed again while it waits, the switch is unbound.
    ASSERT_EQ(g.Click("btnBindJumpSwitch"), "");
    // The first press starts the wait again and this one ends it with no key, which leaves an
    // empty name.
    ASSERT_EQ(g.Click("btnBindJumpSwitch"), "");
    g.Frames(1);
    EXPECT_EQ(Current(g).jumpSwitch, "");

    while (!g.Shown("btnScanSpeed")) ASSERT_EQ(g.Click("btnSettingsNext"), "");
    std::vector<float> speeds;
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(g.Click("btnScanSpeed"), "");
        speeds.push_back(Current(g).scanSeconds);
    }
    // Five presses from off go through all the speeds and back to 0, so the expected list also
    // fixes where the cycle starts and that it wraps.
    EXPECT_EQ(speeds, (std::vector<float>{1, 1.5f, 2, 3, 0}));
    EXPECT_EQ(TextOf(g, "btnScanSpeed"), "OFF");
}
