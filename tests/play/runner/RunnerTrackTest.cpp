#include <gtest/gtest.h>

#include "support/TrackFixture.h"

using namespace mk;
using namespace mk::test;

namespace {

// Start on ground running right, jump onto a wall, slide, wall-jump back left, climb a rope,
// ride a sling up and off its end, and take a teleport to a far platform that sends the
// runner right again.
struct FixtureTrack {
    Track t;
    Sling* sling = nullptr;
    Teleport* entry = nullptr;
    Teleport* exit = nullptr;

    FixtureTrack() {
        t.Ground({-25, -0.5f}, {70, 1});  // x from -60 to 10
        t.Wall({14.5f, 0}, {1, 20});       // face at x = 14, over a gap
        t.AddRope({-8, 2.75f}, {0.2f, 4.5f}, true);
        sling = t.AddSling({-18, 1.95f}, {-28, 4.5f}, false);
        auto pair = t.TeleportPair({-45, kStandingHeight}, false, {-100, kStandingHeight}, true);
        entry = pair.first;
        exit = pair.second;
        t.Ground({-100, -0.5f}, {30, 1});
    }
};

} // namespace

TEST(RunnerTrack, RunsGroundWallRopeSlingAndTeleportToTheFarPlatform) {
    FixtureTrack f;
    Runner r = f.t.AddRunner({0, kStandingHeight, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.5f;

    bool leapt = false;
    int slideSteps = 0;
    bool wallJumped = false, climbed = false, slung = false;
    r.driver->decideJump = [&](MoveDriver& d) {
        if (!leapt && c.right && c.m_Grounded && d.positionBefore.x >= 8) return leapt = true;
        if (c.m_WallSliding && ++slideSteps >= 5) return true;
        return false;
    };
    r.driver->afterMove = [&](MoveDriver&) {
        if (slideSteps >= 5 && !c.m_WallSliding && !c.right) wallJumped = true;
        if (c.m_Rope && c.ropeVec > 0) climbed = true;
        if (c.m_Sling) {
            slung = true;
            EXPECT_FALSE(c.right);
        }
    };

    ASSERT_TRUE(f.t.StepUntil([&] { return r.Position().x < -80; }, 3000))
        << "stuck at " << r.Position().x << ", " << r.Position().y;
    EXPECT_TRUE(leapt);
    EXPECT_GE(slideSteps, 5);
    EXPECT_TRUE(wallJumped);
    EXPECT_TRUE(climbed);
    EXPECT_TRUE(slung);
    EXPECT_TRUE(c.right);
    EXPECT_FALSE(c.porting);

    f.t.Step(50);
    EXPECT_TRUE(c.right);
    EXPECT_TRUE(c.m_Grounded);
    EXPECT_GT(r.object->transform().GetLocalScale().x, 0);  // facing the new direction
    EXPECT_GT(r.Position().x, -100);
    EXPECT_LT(r.Position().x, -90);
    EXPECT_NEAR(r.Position().y, kStandingHeight, 0.05f);
}
