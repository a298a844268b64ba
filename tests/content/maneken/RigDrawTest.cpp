// The mannequins' look is worked out only for a draw: a windowless race leaves poses pending
// and the rigs' shapes stale, and a picture taken at any moment is the one a world drawn every
// frame shows then.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/LevelGame.h"
#include "support/NoDisplay.h"
#include "content/scenes/LevelWorld.h"
#include "content/maneken/ManekenRig.h"
#include "content/maneken/Skins.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/render/Picture.h"
#include "platform/render/Screenshot.h"
#include "play/race/LevelManager.h"
#include "play/race/PlayersLevel.h"
#include "play/runner/Movement.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

LevelData ShippedLevel(const std::string& name) {
    const auto path = std::filesystem::path(MANEKEN_SOURCE_DIR) / "data" / "levels" / name;
    LevelReadResult read = ReadLevelFile(path.string());
    EXPECT_TRUE(read.Ok()) << (read.faults.empty() ? "" : read.faults[0]);
    return read.Ok() ? *read.level : LevelData{};
}

// A level scene with the real roster, raced for a while.
struct Race : mk::test::LevelGame {
    explicit Race(LevelData level) : LevelGame(std::move(level)) {}

    // `drawEach`: a small offscreen draw after every frame, as a window draws.
    void Run(OffscreenRenderer* drawEach) {
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                world.Frame(kFrame);
                if (drawEach) drawEach->Render(world);
            }
        };
        frames(40);
        built.levelManager->StartGame();
        frames(150);
    }

    // What the game did, to show that drawing or not changes none of it.
    std::vector<std::string> Moments() const {
        std::vector<std::string> out;
        for (const Movement* m : world.FindObjectsOfType<Movement>()) {
            const Vector3 p = m->transform().GetPosition();
            const Animator* a = m->animator.get();
            out.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " + (a ? a->GetCurrentStateName() : "") +
                          " " + std::to_string(a ? a->GetCurrentStateNormalizedTime() : 0.0));
        }
        return out;
    }
};

TEST(RigDraw, AWindowlessRaceLeavesTheLookUndoneYetItsPictureEqualsOneDrawnEveryFrame) {
    mk::test::NoDisplay noDisplay;
    for (const char* level : {"10-swings.tmj", "07-ropes.tmj"}) {
        SCOPED_TRACE(level);
        Picture windowless, everyFrame;
        std::vector<std::string> windowlessMoments;
        {
            Race race(ShippedLevel(level));
            race.Run(nullptr);
            const auto animators = race.world.FindObjectsOfType<Animator>();
            const auto rigs = race.world.FindObjectsOfType<ManekenRig>();
            ASSERT_GE(rigs.size(), 3u);
            for (const Animator* a : animators) EXPECT_TRUE(a->PosePending()) << a->gameObject().name;
            for (const ManekenRig* r : rigs) EXPECT_TRUE(r->NeedsRedraw()) << r->gameObject().name;

            OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
            ASSERT_TRUE(offscreen.Ok()) << offscreen.Error();
            ASSERT_TRUE(offscreen.Render(race.world));
            windowless = offscreen.Read();
            for (const Animator* a : animators) EXPECT_FALSE(a->PosePending());
            for (const ManekenRig* r : rigs) EXPECT_FALSE(r->NeedsRedraw());
            windowlessMoments = race.Moments();
        }
        {
            Race race(ShippedLevel(level));
            OffscreenRenderer small(160, 90);
            ASSERT_TRUE(small.Ok()) << small.Error();
            race.Run(&small);
            for (const Animator* a : race.world.FindObjectsOfType<Animator>()) EXPECT_FALSE(a->PosePending());
            OffscreenRenderer offscreen(kScreenshotWidth, kScreenshotHeight);
            ASSERT_TRUE(offscreen.Render(race.world));
            everyFrame = offscreen.Read();
            EXPECT_EQ(race.Moments(), windowlessMoments);
        }
        ASSERT_EQ(windowless.pixels.size(), everyFrame.pixels.size());
        EXPECT_TRUE(windowless.pixels == everyFrame.pixels) << "the two pictures differ";
    }
}

// The layout follows the joints: none while they hold still, again as soon as one moves, and
// also when the part's joint goes away.
TEST(RigDraw, LaysOutAgainOnlyWhenAJointMoved) {
    mk::test::NoDisplay noDisplay;
    World world;
    GameObject* model = world.CreateObject("model");
    GameObject* arm = world.CreateObject("arm", &model->transform());
    GameObject* hand = world.CreateObject("hand", &arm->transform());
    auto* renderer = model->AddComponent<ShapeRenderer>();
    auto* rig = model->AddComponent<ManekenRig>();
    rig->renderer = renderer;
    rig->AddPart(&arm->transform(), 0, {Shape::Capsule({0, 0}, {0, -1}, 0.1f, {1, 1, 1, 1})});
    rig->AddPart(&hand->transform(), 1, {Shape::Circle({0, 0}, 0.2f, {1, 0, 0, 1})});
    hand->transform().SetLocalPosition(Vector3{0, -1, 0});
    world.Frame(kFrame);  // starts the rig
    EXPECT_TRUE(rig->NeedsRedraw());
    EXPECT_TRUE(renderer->shapes.empty()) << "not laid out before a draw";
    world.PrepareDraw();
    ASSERT_EQ(renderer->shapes.size(), 2u);
    EXPECT_FALSE(rig->NeedsRedraw());
    EXPECT_FLOAT_EQ(renderer->shapes[1].center.y, -1);

    world.Frame(kFrame);
    EXPECT_FALSE(rig->NeedsRedraw()) << "nothing moved";
    arm->transform().SetLocalRotationZ(90);  // the hand swings with it
    EXPECT_TRUE(rig->NeedsRedraw());
    world.PrepareDraw();
    EXPECT_NEAR(renderer->shapes[1].center.x, 1, 1e-5);
    EXPECT_NEAR(renderer->shapes[1].center.y, 0, 1e-5);

    hand->transform().SetParent(&model->transform());  // same local values, another chain
    EXPECT_TRUE(rig->NeedsRedraw());
    world.PrepareDraw();
    EXPECT_NEAR(renderer->shapes[1].center.y, -1, 1e-5);

    world.Destroy(hand);
    world.Frame(kFrame);
    EXPECT_TRUE(rig->NeedsRedraw());
    world.PrepareDraw();  // a part without its joint lies in the model's frame
    EXPECT_NEAR(renderer->shapes[1].center.y, 0, 1e-5);
    EXPECT_FALSE(rig->NeedsRedraw());
}

} // namespace
