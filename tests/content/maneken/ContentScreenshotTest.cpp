// Windowless pictures of the game's art, saved under /tmp for a person to look at, with a few
// checks that the pictures hold what they should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/Stage.h"
#include "content/maneken/ManekenAnimations.h"
#include "content/maneken/ManekenRig.h"
#include "content/maneken/Skins.h"
#include "platform/render/Picture.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/ui/Widgets.h"
#include "play/runner/Movement.h"
#include "support/NoDisplay.h"

using namespace mk;

namespace {

using mk::test::NoDisplay;

// A runner frozen in one state of its controller: its own logic is off, the animator gets
// the flags the state needs.
GameObject* Posed(World& world, int skin, Vector3 at, const std::string& state,
                  std::vector<std::pair<std::string, bool>> flags, float seconds, int dance = 0, float swingX = 0.5f) {
    GameObject* runner = world.Instantiate(*Skins::Template(skin), at);
    // With Movement off nothing overwrites the flags set below, and a kinematic body stays where
    // it was put.
    runner->GetComponent<Movement>()->SetEnabled(false);
    runner->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* movement = runner->GetComponent<Movement>();
    // A runner starts with its body hidden and Movement shows it later. Movement is off here, so
    // without this line the picture would be empty.
    movement->skin->SetEnabled(true);
    Animator* animator = movement->animator.get();
    // Play alone enters the state; the flags keep the controller's transitions from leading out of
    // it again in a following frame. A caller therefore has to pass flags that fit the state.
    for (auto& [name, value] : flags) animator->SetBool(name, value);
    animator->SetFloat("SwingX", swingX);
    animator->SetInteger("IdAnimation", dance);
    animator->SetFloat("Speed", 40);
    animator->Play(state, 0, 0);
    // Moves the animation on by this many seconds without running the world, so runners in one
    // picture can be at different moments.
    animator->Evaluate(seconds);
    return runner;
}

} // namespace

TEST(ContentScreenshot, PoseGallery) {
    NoDisplay noDisplay;
    World world;
    test::MainCamera(world, {0.55f, 0.78f, 0.96f, 1}, {0, 0, -7.5f});

    namespace s = manekenState;
    // The order matters: the last six entries must stay the dances 0 to 5 in turn, because the
    // loop works out the dance number from the position in this list.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, bool>>>> poses = {
        {s::kIdle, {{"Idle", true}}},
        {s::kStart, {{"Start", true}}},
        {s::kRun, {{"IsGraunded", true}}},
        {s::kFlip, {{"Jump", true}}},
        {s::kMiniJump, {{"Jump", true}, {"MiniJump", true}}},
        {s::kFall, {}},
        {s::kWallSlide, {{"isWall", true}}},
        {s::kRope, {{"Rope", true}}},
        {s::kStairHorizontal, {{"StairHorizontal", true}}},
        {s::kSling, {{"Sling", true}}},
        {s::kSwing, {{"Swing", true}}},
        {s::kHill, {{"Hill", true}}},
        {s::kLoose, {{"Loose", true}}},
        {s::Win(0), {{"Win", true}}},
        {s::Win(1), {{"Win", true}}},
        {s::Win(2), {{"Win", true}}},
        {s::Win(3), {{"Win", true}}},
        {s::Win(4), {{"Win", true}}},
        {s::Win(5), {{"Win", true}}},
    };
    const float spacing = 1.35f;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        // Ten to a row. Pose 12 lands in row 1, column 2, at x = -6.1 + 2 * 1.35 = -3.4 and y =
        // 1.9 - 4 = -2.1.
        const int row = static_cast<int>(i) / 10, col = static_cast<int>(i) % 10;
        const Vector3 at{-6.1f + spacing * static_cast<float>(col), 1.9f - 4.f * static_cast<float>(row), 0};
        const float t = poses[i].first == s::kFlip ? 0.3f : 0.2f;
        // With 19 poses the dances start at index 13: 13 + 6 - 19 = 0, up to 18 + 6 - 19 = 5.
        // Adding before subtracting keeps the unsigned value from wrapping.
        const int dance = i >= poses.size() - 6 ? static_cast<int>(i + 6 - poses.size()) : 0;
        Posed(world, static_cast<int>(i) % Skins::Count(), at, poses[i].first, poses[i].second, t, dance);
    }
    world.Frame(mk::Time::kFrameSeconds);
    ASSERT_TRUE(SaveScreenshot(world, "/tmp/maneken_poses.png"));
}

TEST(ContentScreenshot, SkinLineup) {
    NoDisplay noDisplay;
    World world;
    test::MainCamera(world, {0.55f, 0.78f, 0.96f, 1}, {0, 0.1f, -4.2f});
    // Eleven skins 0.78 apart run from x = -3.9 to 3.9, so the line is centred; another skin would
    // push it off to the right.
    for (int i = 0; i < Skins::Count(); ++i)
        Posed(world, i, {-3.9f + 0.78f * static_cast<float>(i), 0, 0}, manekenState::kIdle, {{"Idle", true}}, 0.3f);
    world.Frame(mk::Time::kFrameSeconds);
    ASSERT_TRUE(SaveScreenshot(world, "/tmp/maneken_skins.png"));
}

TEST(ContentScreenshot, EverySkinHasItsPortrait) {
    NoDisplay noDisplay;
    World world;
    test::MainCamera(world, {0.3f, 0.35f, 0.5f, 1});
    GameObject* canvas = test::ScreenCanvas(world);
    const float cell = 160;
    for (const SkinInfo& skin : Skins::All()) {
        ASSERT_TRUE(Sprites::Has(skin.photo)) << skin.name;
        GameObject* back = world.CreateObject("cellSkin" + std::to_string(skin.id), &canvas->transform());
        // Six cells to a row. Skin 7 sits in row 1, column 1, at x = 110 + 176 = 286 and y = 760 -
        // 420 = 340. The pixel check below repeats this formula, so the two must be changed
        // together.
        back->AddComponent<RectTransform>()->Place({0, 0}, {110 + cell * static_cast<float>(skin.id % 6) * 1.1f, 760 - 420 * static_cast<float>(skin.id / 6)},
                                                      {cell, cell * 1.6f});
        back->AddComponent<Image>()->color = {1, 1, 1, 1};
        GameObject* photo = world.CreateObject("photo", &back->transform());
        photo->AddComponent<RectTransform>()->Stretch(8);
        photo->AddComponent<Image>()->sprite = skin.photo;
    }
    // Half the canvas's 1920 by 1080 in each direction, which is where the factor 0.5 below comes
    // from.
    OffscreenRenderer offscreen(960, 540);
    ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
    ASSERT_TRUE(offscreen.Render(world));
    const Picture picture = offscreen.Read();
    picture.SavePng("/tmp/maneken_portraits.png", nullptr);
    // Each white cell holds a figure: pixels that are neither white nor the background.
    for (const SkinInfo& skin : Skins::All()) {
        // Canvas y counts from the bottom and picture rows from the top, so y is flipped before
        // halving. Skin 7 at (286, 340) is looked for around pixel (143, 370).
        const int cx = static_cast<int>((110 + cell * static_cast<float>(skin.id % 6) * 1.1f) * 0.5f);
        const int cy = static_cast<int>((1080 - (760 - 420 * static_cast<float>(skin.id / 6))) * 0.5f);
        int figure = 0;
        // A cell covers 80 by 128 pixels in the picture. The window of 60 by 100 stays inside it,
        // so no background is counted as figure.
        for (int y = cy - 50; y < cy + 50; ++y)
            for (int x = cx - 30; x < cx + 30; ++x) {
                const Rgba8 p = picture.At(x, y);
                // The margin below 255 lets slightly tinted white pass as white.
                if (!(p.r > 245 && p.g > 245 && p.b > 245)) ++figure;
            }
        // At least about 7 percent of the 6000 pixels looked at, so a few stray pixels do not pass
        // for a portrait.
        EXPECT_GT(figure, 400) << skin.name;
    }
}

// Eight moments of each motion side by side, to judge how the poses flow.
TEST(ContentScreenshot, MotionStrips) {
    NoDisplay noDisplay;
    namespace s = manekenState;
    struct Row {
        std::string state;
        std::vector<std::pair<std::string, bool>> flags;
        // Sweeps SwingX across the row instead of holding it at 0.5, since the swing's pose
        // depends on that value as well as on time.
        bool blendSwing = false;
    };
    const std::vector<std::vector<Row>> sheets = {
        {{s::kRun, {{"IsGraunded", true}}}, {s::kFlip, {{"Jump", true}}}, {s::kMiniJump, {{"Jump", true}, {"MiniJump", true}}},
         {s::kStart, {{"Start", true}}}, {s::kRope, {{"Rope", true}}}, {s::kSwing, {{"Swing", true}}, true}},
        {{s::kStairHorizontal, {{"StairHorizontal", true}}}, {s::kLoose, {{"Loose", true}}}, {s::Win(1), {{"Win", true}}},
         {s::Win(3), {{"Win", true}}}, {s::Win(4), {{"Win", true}}}, {s::Win(5), {{"Win", true}}}},
    };
    int sheetIndex = 0;
    for (const auto& rows : sheets) {
        // A new world for each sheet, so the runners of the first do not show up in the second.
        World world;
        test::MainCamera(world, {0.55f, 0.78f, 0.96f, 1}, {0, -5.4f, -12});
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 8; ++col) {
                // Runs from 0 to 0.875 in eighths. For a swinging row SwingX then goes from -0.1
                // to 0.875 * 1.25 - 0.1, about 0.99.
                const float t = static_cast<float>(col) / 8;
                GameObject* runner = Posed(world, static_cast<int>(r + 3 * sheetIndex) % Skins::Count(),
                                           {-8.75f + 2.5f * static_cast<float>(col), 0.3f - 2.3f * static_cast<float>(r), 0},
                                           rows[r].state, rows[r].flags, 0, rows[r].state == s::Win(1) ? 1 : rows[r].state == s::Win(3) ? 3 : rows[r].state == s::Win(4) ? 4 : 5,
                                           rows[r].blendSwing ? t * 1.25f - 0.1f : 0.5f);
                Animator* a = runner->GetComponent<Movement>()->animator.get();
                // Posed has started the state at 0; this starts it again at t, and evaluating by 0
                // seconds applies that pose without moving past it.
                a->Play(rows[r].state, 0, t);
                a->Evaluate(0);
                // This test runs no world frame before the picture, so each rig is redrawn by hand
                // to take on its new pose.
                a->gameObject().GetComponent<ManekenRig>()->Redraw();
            }
        // The increment gives the files the numbers 1 and 2 and must come after the loops, which
        // use the old value to pick other skins for the second sheet: its rows start at skin 3.
        ASSERT_TRUE(SaveScreenshot(world, "/tmp/maneken_strip" + std::to_string(++sheetIndex) + ".png"));
    }
}
