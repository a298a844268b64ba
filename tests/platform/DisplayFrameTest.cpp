// A window's display frames run gameplay in whole logical frames: whatever the display's pace,
// the game sees the same frames, the same frame times and each press exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Collider2D.h"

using namespace mk;

namespace {

// What gameplay saw: one entry per Update, with its frame time and whether "Jump" was down.
struct Probe : Component {
    std::vector<float> deltas;
    std::vector<long long> jumpFrames;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        deltas.push_back(Time::Get().deltaTime);
        if (Input::GetButtonDown("Jump")) jumpFrames.push_back(Time::Get().frameCount);
    }
};

struct Played {
    Probe* probe = nullptr;
    Vector3 bodyAt;
};

// A falling body and a probe, `press` queued before the display frame of that index.
Played Play(World& world, const std::vector<double>& intervalsMs, int displayFrames, int press) {
    Played run;
    run.probe = world.CreateObject("probe")->AddComponent<Probe>();
    GameObject* body = world.CreateObject("body");
    body->AddComponent<Rigidbody2D>();
    body->AddComponent<CircleCollider2D>();
    for (int i = 0; i < displayFrames; ++i) {
        if (i == press) Input::QueueButtonDown("Jump");
        if (intervalsMs.empty())
            world.Frame(Time::kFrameSeconds);
        else
            world.DisplayFrame(intervalsMs[static_cast<std::size_t>(i) % intervalsMs.size()] / 1000);
    }
    run.bodyAt = body->transform().GetPosition();
    return run;
}

TEST(DisplayFrameTest, AnyDisplayPaceRunsTheSameLogicalFrames) {
    World plainWorld;
    const Played plain = Play(plainWorld, {}, 120, 10);

    struct Case {
        std::vector<double> intervalsMs;
        int displayFrames;  // together two seconds of real time
        int press;
    };
    const Case cases[] = {
        {{1000.0 / 60}, 120, 10},
        {{1000.0 / 144}, 288, 24},
        {{1000.0 / 30}, 60, 5},
        {{7, 16, 33, 11, 1000.0 / 60 * 5 - 67}, 120, 20},  // five frames every five display frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayFrames << " display frames from " << c.intervalsMs.front() << " ms");
        World world;
        const Played run = Play(world, c.intervalsMs, c.displayFrames, c.press);
        EXPECT_EQ(world.Clock().frameCount, 120);
        ASSERT_EQ(run.probe->deltas.size(), 120u);
        for (float d : run.probe->deltas) EXPECT_FLOAT_EQ(d, static_cast<float>(Time::kFrameSeconds));
        EXPECT_EQ(run.probe->fixedSteps, plain.probe->fixedSteps);
        EXPECT_EQ(run.bodyAt.y, plain.bodyAt.y);
        // A press is seen once, in the first logical frame after it, even when the display
        // frame it came in owed none.
        ASSERT_EQ(run.probe->jumpFrames.size(), 1u);
        EXPECT_GE(run.probe->jumpFrames[0], 1);
    }
}

TEST(DisplayFrameTest, APressWaitsThroughDisplayFramesThatOweNoLogicalFrame) {
    World world;
    Probe* probe = world.CreateObject("probe")->AddComponent<Probe>();
    world.DisplayFrame(Time::kFrameSeconds);
    Input::QueueButtonDown("Jump");
    world.DisplayFrame(0.004);  // owes nothing: the press waits
    world.DisplayFrame(0.004);
    EXPECT_TRUE(probe->jumpFrames.empty());
    world.DisplayFrame(0.010);
    ASSERT_EQ(probe->jumpFrames.size(), 1u);
    EXPECT_EQ(probe->jumpFrames[0], 2);
    world.DisplayFrame(Time::kFrameSeconds * 3);  // three frames: the press is not seen again
    EXPECT_EQ(probe->jumpFrames.size(), 1u);
    EXPECT_EQ(world.Clock().frameCount, 5);
}

TEST(DisplayFrameTest, AStallDropsWhatItOwesBeyondTheCapAndTheDrawingLeadsByTheRest) {
    World world;
    Probe* probe = world.CreateObject("probe")->AddComponent<Probe>();
    world.DisplayFrame(2.0);
    EXPECT_EQ(world.Clock().frameCount, Time::kMaxFramesPerDisplayFrame);
    world.DisplayFrame(Time::kFrameSeconds * 1.5);
    EXPECT_EQ(probe->deltas.size(), static_cast<std::size_t>(Time::kMaxFramesPerDisplayFrame) + 1);
    EXPECT_NEAR(world.Clock().drawLead, Time::kFrameSeconds * 0.5, 1e-6);
    world.Clock().timeScale = 2;
    world.DisplayFrame(Time::kFrameSeconds * 0.25);
    EXPECT_NEAR(world.Clock().drawLead, Time::kFrameSeconds * 0.75 * 2, 1e-6);
    world.Frame(Time::kFrameSeconds);
    EXPECT_EQ(world.Clock().drawLead, 0);
}

} // namespace
