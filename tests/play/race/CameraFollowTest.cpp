/*
 * Checks how CameraFollow trails a runner: it waits about a second, then each frame closes part of
 * the gap to the runner's position plus an offset and a look-ahead, until an end-of-race event
 * swaps in a fixed framing. The fixture builds one runner and one camera and advances them by
 * whole frames of game time. Most tests first call PastTheFirstSecond to use up the wait and
 * restore a known start, then set target and smoothSpeed.
 */
#include <gtest/gtest.h>

#include <string>

#include "assembly/KeptServices.h"
#include "core/EventAggregator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "play/race/CameraFollow.h"
#include "play/runner/CharacterController2D.h"

using namespace mk;

namespace {

constexpr double kFrame = mk::Time::kFrameSeconds;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct CameraFollowTest : ::testing::Test {
    World world;
    CameraFollow* camera = nullptr;
    CharacterController2D* controller = nullptr;
    Transform* runner = nullptr;
    // Differs from every goal used here on all three axes, so a component that fails to move shows
    // up.
    const Vector3 cameraStart{-3, 4, -10};
    const Vector3 raceOffset{0, 1, -12};

    void SetUp() override {
        AddKeptServices(world);

        GameObject* r = world.CreateObject("runner");
        r->transform().SetPosition(Vector3{10, 2, 0});
        controller = r->AddComponent<CharacterController2D>();
        controller->SetEnabled(false);  // only its run direction matters here
        runner = &r->transform();

        GameObject* c = world.CreateObject("Main Camera");
        c->transform().SetPosition(cameraStart);
        camera = c->AddComponent<CameraFollow>();
        camera->offset = raceOffset;
    }

    Vector3 CameraPosition() const { return camera->transform().GetPosition(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Past the first second, with the camera left where the scene put it.
    void PastTheFirstSecond() {
        // Sixty frames make up the first second, and the camera is seen moving by the 62nd. A
        // target left set by an earlier loop pass moves it during these frames, hence the reset
        // that follows.
        Frames(62);
        camera->transform().SetPosition(cameraStart);
    }
};

TEST_F(CameraFollowTest, LogsItsStartAndHoldsStillForTheFirstSecond) {
    camera->target = runner;
    // Opened before the first frame so that it catches the start message; the second count at the
    // end shows the message is not repeated.
    LogCapture capture;
    Frames(1);
    EXPECT_EQ(capture.Count(LogLevel::Info, "CameraFollowStart"), 1);
    Frames(59);  // one second of game time, just short of the end of the wait
    EXPECT_EQ(CameraPosition(), cameraStart);
    Frames(2);
    EXPECT_NE(CameraPosition(), cameraStart);
    EXPECT_EQ(capture.Count(LogLevel::Info, "CameraFollowStart"), 1);
}

TEST_F(CameraFollowTest, LooksTwoUnitsAheadInTheRunDirection) {
    PastTheFirstSecond();
    camera->target = runner;
    // A fraction of 1 reaches the goal in one frame: the runner at (10, 2, 0) gives (12, 3, -12)
    // running right and (8, 3, -12) running left.
    camera->smoothSpeed = 1;
    Frames(1);
    const Vector3 goal = runner->GetPosition() + raceOffset;
    ExpectNear(CameraPosition(), goal + Vector3{2, 0, 0}, "running right");
    controller->right = false;
    Frames(1);
    ExpectNear(CameraPosition(), goal + Vector3{-2, 0, 0}, "running left");
}

TEST_F(CameraFollowTest, SmoothSpeedIsTheFractionPerFrameClampedToOne) {
    struct Case {
        float smoothSpeed;
        float fraction;
    };
    for (const Case c : {Case{0.125f, 0.125f}, Case{1.7f, 1}, Case{-0.5f, 0}, Case{0, 0}}) {
        PastTheFirstSecond();
        camera->target = runner;
        camera->smoothSpeed = c.smoothSpeed;
        const Vector3 goal = runner->GetPosition() + raceOffset + Vector3{2, 0, 0};
        Frames(1);
        ExpectNear(CameraPosition(), cameraStart + (goal - cameraStart) * c.fraction,
                   ("smoothSpeed " + std::to_string(c.smoothSpeed)).c_str());
        Frames(1);
        // Two steps of fraction f leave (1 - f) squared of the gap: for 0.125 that is 0.765625, so
        // 0.234375 of the way is covered.
        ExpectNear(CameraPosition(), cameraStart + (goal - cameraStart) * (1 - (1 - c.fraction) * (1 - c.fraction)),
                   "second frame");
    }
}

TEST_F(CameraFollowTest, WithoutATargetStaysAndFollowsOneSetLater) {
    PastTheFirstSecond();
    Frames(5);
    EXPECT_EQ(CameraPosition(), cameraStart);
    camera->target = runner;
    camera->smoothSpeed = 1;
    Frames(1);
    ExpectNear(CameraPosition(), runner->GetPosition() + raceOffset + Vector3{2, 0, 0});
}

class CameraEndFramingTest : public CameraFollowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CameraEndFramingTest, FramesTheRunnerFromAFixedDistanceWithoutLookAhead) {
    PastTheFirstSecond();
    camera->target = runner;
    // The event overwrites both the offset from SetUp and the smoothing, so smoothSpeed can be
    // raised to 1 only after it.
    EventAggregator::TriggerEvent(GetParam());
    EXPECT_TRUE(camera->endLevel);
    EXPECT_FLOAT_EQ(camera->smoothSpeed, 0.03f);
    EXPECT_EQ(camera->offset, (Vector3{0, 0, -15}));

    const Vector3 goal = runner->GetPosition() + Vector3{0, 0, -15};
    Frames(1);
    // The gap is (13, -2, -5), so one frame at 0.03 ends at (-2.61, 3.94, -10.15).
    ExpectNear(CameraPosition(), cameraStart + (goal - cameraStart) * 0.03f);
    camera->smoothSpeed = 1;
    controller->right = false;
    Frames(1);
    ExpectNear(CameraPosition(), goal, "no look-ahead either way");
}

INSTANTIATE_TEST_SUITE_P(CameraFollowEndOfRace, CameraEndFramingTest, ::testing::Values("WinLevel", "LooseLevel"));

} // namespace
