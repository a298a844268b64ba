/*
 * Checks what the character controller senses about its surroundings and how that changes its
 * flags, jump count and position. Each test builds a Track, places colliders and a runner, and
 * advances it with Step or StepUntil. The runner's MoveDriver supplies speed and jump requests and
 * records velocity and position before and after the move, so a test can separate the controller's
 * own effect from the physics step that follows. Contacts such as a swing or a teleport also leave
 * state that later steps depend on, which is why several tests go on stepping after the first
 * contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/TrackFixture.h"
#include "platform/physics/Physics2D.h"

using namespace mk;
using namespace mk::test;

namespace {

void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

} // namespace

// The start height of 1.25 must not show up in the result: deltaCelling is the probe's offset from
// the runner, not its height in the world.
TEST(CharacterControllerSensing, StartMeasuresTheCeilingProbeHeight) {
    Track t;
    Runner r = t.AddRunner({0, 1.25f, 0});
    t.Step();
    EXPECT_FLOAT_EQ(r.controller->deltaCelling, kCeilingCheck.y);
    EXPECT_EQ(r.controller->m_Rigidbody2D.get(), r.body);
}

TEST(CharacterControllerSensing, LandingOnTwoGroundCollidersAnnouncesTwiceThenNothing) {
    // The boxes span x -4 to 0 and 0 to 4 with their tops at y 0, so a runner at x 0 touches both
    // at once and the event fires once for each collider.
    Track t;
    // The feet come down on the seam of two boxes.
    t.Ground({-2, -0.5f}, {4, 1});
    t.Ground({2, -0.5f}, {4, 1});
    Runner r = t.AddRunner({0, 1.6f, 0});
    r.driver->speed = 0;
    int landings = 0;
    r.controller->OnLandEvent.AddListener([&] { ++landings; });
    // Set to a value that landing does not produce, so the 2 expected below must come from the
    // landing.
    r.controller->m_CountJumps = -1;

    ASSERT_TRUE(t.StepUntil([&] { return r.controller->m_Grounded; }, 100));
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(r.controller->m_CountJumps, 2);
    t.Step(30);
    EXPECT_TRUE(r.controller->m_Grounded);
    EXPECT_EQ(landings, 2);
}

TEST(CharacterControllerSensing, HillOnGroundEndsWithNoJumpsAndTheHillsDirection) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored hill" : "hill");
        Track t;
        t.Ground({0, -0.5f}, {40, 1});
        t.Hill({0, 0.2f}, {30, 0.6f}, mirrored);
        Runner r = t.AddRunner({0, kStandingHeight, 0});
        // Starts opposite to the direction the hill gives: the plain hill turns right to false and
        // the mirrored one to true. Without this the direction check could pass with no change at
        // all.
        r.controller->right = mirrored ? false : true;
        r.driver->speed = 0.2f;
        t.Step(3);
        EXPECT_TRUE(r.controller->m_Grounded);
        EXPECT_TRUE(r.controller->m_Hill);
        // Plain ground would give 2 jumps. The hill is touched together with the ground and its 0
        // must win.
        EXPECT_EQ(r.controller->m_CountJumps, 0);
        EXPECT_EQ(r.controller->right, mirrored);
        // A hill triples the input.
        const MoveDriver& d = *r.driver;
        const Vector2 expected = d.Smoothed(d.velocityBefore, {d.input * 3 * 10, d.velocityBefore.y});
        EXPECT_FLOAT_EQ(d.velocityAfter.x, expected.x);
        // A jump request on a hill does nothing.
        r.driver->jump = true;
        t.Step();
        EXPECT_EQ(r.controller->m_CountJumps, 0);
        // A jump that went through would leave about 8 here, so staying under 1 shows the request
        // was dropped.
        EXPECT_LT(r.driver->velocityAfter.y, 1.f);
    }
}

TEST(CharacterControllerSensing, SwingBlendFollowsThePivotAngle) {
    struct Case {
        float angle;
        bool right;
        float swingX;
    };
    // Facing right, the values fit 0.5 + angle / 90, with angles from 180 up taken minus 360: 30
    // gives 0.8333 and 330, as -30, gives 0.1667. Facing left, they fit the absolute value of 1
    // minus that: 50 gives |1 - 1.0556| = 0.0556. The blend is not clamped to 0..1, as 180 shows
    // with -1.5 and 2.5.
    const Case cases[] = {
        {0, true, 0.5f},      {0, false, 0.5f},     {30, true, 0.8333333f}, {30, false, 0.1666667f},
        {330, true, 0.1666667f}, {45, true, 1.0f},  {50, true, 1.0555556f}, {315, true, 0.0f},
        {50, false, 0.0555556f}, {180, true, -1.5f}, {180, false, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.right ? " right" : " left"));
        Track t;
        GameObject* swing = t.Swing({0, 6}, 2, c.angle);
        const Vector3 hang = swing->transform().GetPosition();
        // Subtracting the probe offset puts the ceiling probe exactly on the swing's point, so the
        // first step already catches it.
        Runner r = t.AddRunner(hang - kCeilingCheck);
        r.controller->right = c.right;
        t.Step();
        ASSERT_TRUE(r.controller->m_Swing);
        EXPECT_EQ(r.controller->transformSwing.get(), &swing->transform());
        EXPECT_NEAR(r.controller->m_SwingX, c.swingX, 1e-5);
        // Hanging: carried at the swing's point with one jump left and no own speed.
        EXPECT_EQ(r.controller->m_CountJumps, 1);
        EXPECT_FLOAT_EQ(r.driver->positionAfter.x, hang.x);
        EXPECT_FLOAT_EQ(r.driver->positionAfter.y, hang.y - r.controller->deltaCelling);
        // The target velocity is zero, but the controller smooths towards it, so the expected
        // value is the smoothed one and not zero itself.
        const Vector2 still = r.driver->Smoothed(r.driver->velocityBefore, {0, 0});
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.x, still.x);
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, still.y);
    }
}

// m_SwingLiving remembers that the runner has let go. While the probe still overlaps the swing,
// m_Swing may be true again, but the flag stops the runner from being carried. It is cleared once
// the probe is free, so the swing can be caught again later.
TEST(CharacterControllerSensing, JumpLetsGoOfASwingUntilTheProbeIsClear) {
    Track t;
    GameObject* swing = t.Swing({0, 6}, 2, 0);
    Runner r = t.AddRunner(swing->transform().GetPosition() - kCeilingCheck);
    r.driver->speed = 0;
    t.Step();
    ASSERT_TRUE(r.controller->m_Swing);
    r.driver->jump = true;
    t.Step();
    EXPECT_TRUE(r.controller->m_SwingLiving);
    EXPECT_TRUE(r.controller->m_MiniJump);
    EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
    // Still touching: the pose flag comes back but the runner is not carried.
    t.Step();
    EXPECT_TRUE(r.controller->m_Swing);
    EXPECT_TRUE(r.controller->m_SwingLiving);
    EXPECT_EQ(r.driver->positionAfter, r.driver->positionBefore);
    ASSERT_TRUE(t.StepUntil([&] { return !r.controller->m_Swing; }, 200));
    EXPECT_FALSE(r.controller->m_SwingLiving);
}

// A runner whose position equals oldPose counts as still. Without a wall or ground contact it gets
// an upward push, and either contact suppresses it.
TEST(CharacterControllerSensing, UnstickPushOnlyForAStillRunnerInTheAir) {
    struct Case {
        const char* name;
        bool ground;
        bool wall;
        bool pushed;
    };
    const Case cases[] = {{"in the air", false, false, true}, {"at a wall", false, true, false}, {"on ground", true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Track t;
        if (c.ground) t.Ground({0, -0.5f}, {10, 1});
        if (c.wall) t.Wall({0.8f, 5}, {0.4f, 10});
        Runner r = t.AddRunner({0, c.ground ? kStandingHeight : 5.f, 0});
        r.driver->speed = 0;
        if (c.ground) {
            // The body rests on its foot circle a little below the start height: let it settle.
            ASSERT_TRUE(t.StepUntil(
                [&] { return r.controller->m_Grounded && std::fabs(r.body->GetVelocity().y) < 1e-4f; }, 60));
        } else {
            r.body->SetGravityScale(0);  // hangs without moving
            t.Step();                    // the first step compares with the initial oldPose
            EXPECT_NEAR(r.body->GetVelocity().y, 0, 1e-4);
            ExpectVec(r.controller->oldPose, r.Position());
        }
        t.Step();
        // One step of a constant force changes the speed by force / mass * step time, which is the
        // whole speed here because the runner was at rest without gravity.
        const float pushedSpeed = CharacterController2D::k_UnstickForce / r.body->mass * kStep;
        EXPECT_NEAR(r.body->GetVelocity().y, c.pushed ? pushedSpeed : 0.f, 1e-3);
        if (c.wall) {
            EXPECT_TRUE(r.controller->m_Walled);
        }
    }
}

TEST(CharacterControllerSensing, DustShowsOnlyWhileRunningOnGround) {
    Track t;
    t.Ground({0, -0.5f}, {60, 1});
    Runner r = t.AddRunner({-20, kStandingHeight, 0});
    r.driver->speed = 0;
    t.Step(10);
    EXPECT_TRUE(r.controller->m_Grounded);
    EXPECT_FALSE(r.smoke->activeSelf());
    r.driver->speed = 0.5f;
    t.Step(5);
    EXPECT_TRUE(r.smoke->activeSelf());
    r.driver->jump = true;
    t.Step(2);
    EXPECT_FALSE(r.controller->m_Grounded);
    EXPECT_FALSE(r.smoke->activeSelf());
    ASSERT_TRUE(t.StepUntil([&] { return r.controller->m_Grounded; }, 200));
    // The dust is checked one step after the landing, so the test does not require it on the
    // landing step itself.
    t.Step();
    EXPECT_TRUE(r.smoke->activeSelf());
}

TEST(CharacterControllerSensing, TwoFlipsRestoreTheScalesAndTheDustTakesTheRunnersScale) {
    Track t;
    t.Ground({0, -0.5f}, {60, 1});
    Runner r = t.AddRunner({0, kStandingHeight, 0});
    // Differs from the runner's scale on purpose: after the flip the dust is at -1, 1, 1, not
    // -0.5, 0.5, 1, so the runner's scale is copied and not just mirrored.
    r.smoke->transform().SetLocalScale({0.5f, 0.5f, 1});
    bool facingAfterMove = true;
    // Runs inside the step, right after the move, and catches m_FacingRight before the next
    // sensing can update it.
    r.driver->afterMove = [&](MoveDriver& d) { facingAfterMove = d.controller->m_FacingRight; };

    // Input 0 never flips, whatever the direction.
    r.driver->speed = 0;
    r.controller->right = false;
    t.Step(3);
    ExpectVec(r.object->transform().GetLocalScale(), {1, 1, 1});

    r.driver->speed = 0.3f;
    t.Step();
    ExpectVec(r.object->transform().GetLocalScale(), {-1, 1, 1});
    ExpectVec(r.smoke->transform().GetLocalScale(), {-1, 1, 1});
    EXPECT_TRUE(facingAfterMove);  // recomputed by the next sensing, not by the flip
    t.Step();
    EXPECT_FALSE(r.controller->m_FacingRight);
    ExpectVec(r.object->transform().GetLocalScale(), {-1, 1, 1});  // flipped once only

    r.controller->right = true;
    t.Step();
    ExpectVec(r.object->transform().GetLocalScale(), {1, 1, 1});
    ExpectVec(r.smoke->transform().GetLocalScale(), {1, 1, 1});
    t.Step();
    EXPECT_TRUE(r.controller->m_FacingRight);
}

TEST(CharacterControllerSensing, TeleportMovesToTheExitAndRearmsAfterOneSecond) {
    Track t;
    t.Ground({25, -0.5f}, {70, 1});
    // The entry is marked false and the exit true, so the direction checked after the jump can be
    // told apart from the entry's own. At about 5 units per second, x 24 is 4 units or 0.8 s past
    // the exit and x 28.5 is 8.5 units or 1.7 s past it.
    auto [entry, exit] = t.TeleportPair({3, kStandingHeight}, false, {20, kStandingHeight}, true);
    // Reached about 0.8 s after arriving at the exit: must be ignored.
    Teleport* early = t.TeleportAt({24, kStandingHeight}, false);
    // If the early teleport did fire, the runner would land back at x 3 and fail the check for x
    // above 20.
    early->exit = entry;
    // Reached about 1.7 s after arriving: must work.
    auto [late, far] = t.TeleportPair({28.5f, kStandingHeight}, true, {45, kStandingHeight}, false);
    Runner r = t.AddRunner({0, kStandingHeight, 0});
    r.driver->speed = 0.5f;

    ASSERT_TRUE(t.StepUntil([&] { return r.Position().x > 10; }, 200));
    ExpectVec(r.Position(), exit->transform().GetPosition());
    EXPECT_TRUE(r.controller->right);  // the exit's direction
    // porting is true when the runner may teleport and false while it waits. Without the wait the
    // runner, standing in the exit's trigger, could be caught again at once.
    EXPECT_FALSE(r.controller->porting);
    const float speedAtExit = r.body->GetVelocity().x;
    EXPECT_GT(speedAtExit, 4.f);  // the velocity is kept

    t.Step(47);  // 0.96 s
    EXPECT_FALSE(r.controller->porting);
    EXPECT_GT(r.Position().x, 20);  // the exit's own trigger and the early one did nothing
    t.Step(5);   // 1.04 s
    EXPECT_TRUE(r.controller->porting);

    ASSERT_TRUE(t.StepUntil([&] { return r.Position().x > 40; }, 200));
    ExpectVec(r.Position(), far->transform().GetPosition());
    EXPECT_FALSE(r.controller->right);
    EXPECT_FALSE(r.controller->porting);
    t.Step(20);
    EXPECT_GT(r.Position().x, 40);  // arriving at the far exit did not send it back
    (void)late;
}

// Nothing is used up by a teleport that leads nowhere: the runner walks through, porting stays
// true and the teleport's own false direction is not applied.
TEST(CharacterControllerSensing, TeleportWithoutExitIsIgnored) {
    Track t;
    t.Ground({10, -0.5f}, {40, 1});
    t.TeleportAt({3, kStandingHeight}, false);
    Runner r = t.AddRunner({0, kStandingHeight, 0});
    ASSERT_TRUE(t.StepUntil([&] { return r.Position().x > 5; }, 200));
    EXPECT_TRUE(r.controller->porting);
    EXPECT_TRUE(r.controller->right);
}

TEST(CharacterControllerSensing, NearbyQueriesAnswerAsPlainQueries) {
    Track t;
    t.Ground({0, -0.5f}, {40, 1});
    t.Wall({0.6f, 1}, {0.4f, 2});
    Runner r = t.AddRunner({0, kStandingHeight, 0});
    r.driver->speed = 0;
    t.Step(3);
    const Vector2 feet = r.controller->m_GroundCheck->GetPosition().xy();
    // The masks include everything and nothing, and the points cover the feet, the wall spanning x
    // 0.4 to 0.8, and a spot 9 units away, outside the runner's surroundings.
    for (const LayerMask mask : {r.controller->m_WhatIsGround, r.controller->m_WhatIsWall, LayerMask::All(), LayerMask{}})
        for (const Vector2 at : {feet, Vector2{feet.x + 0.5f, feet.y + 1}, Vector2{feet.x + 9, feet.y}}) {
            SCOPED_TRACE(testing::Message() << mask.value << " at " << at.x << ", " << at.y);
            EXPECT_EQ(r.controller->OverlapNearby(at, 0.2f, mask), Physics2D::OverlapCircle(at, 0.2f, mask));
        }
    // Guards against an empty comparison: if both queries found nothing everywhere, the loop above
    // would still pass.
    EXPECT_NE(r.controller->OverlapNearby(feet, 0.2f, r.controller->m_WhatIsGround), nullptr);
}
