/*
 * Checks the velocity, jump count and position that a controller move produces on ground, walls,
 * water, springs, ropes, slings and stairs. Each case builds a fresh Track, sets the driver's
 * speed and jump request, and steps until the contact under test happens. MoveDriver records the
 * values on both sides of the move, and Smoothed gives the velocity expected for a target, so most
 * expectations name the target instead of a final speed. Many cases start with the target equal to
 * the current speed, which takes smoothing out of the numbers. An afterMove hook checks rules that
 * must hold over a run of steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/TrackFixture.h"

using namespace mk;
using namespace mk::test;

namespace {

void ExpectVec(Vector2 actual, Vector2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}
// The type of the actual value picks the overload, so a braced expected value can be written
// without naming its type.
void ExpectVec(Vector3 actual, Vector3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

} // namespace

// The count goes 2, 1, -1: the full jump takes one and the mini jump takes two. At -1 a further
// request changes nothing until landing restores 2.
TEST(Move, GroundJumpIsFullAndTheAirJumpIsMiniThenNoMore) {
    // 400 / 50 = 8 equals the full jump's speed, while 300 / 50 = 6 does not. The second value
    // shows that the air jump really uses m_MiniJumpForce.
    for (const float miniForce : {400.f, 300.f}) {
        SCOPED_TRACE(miniForce);
        Track t;
        t.Ground({0, -0.5f}, {40, 1});
        Runner r = t.AddRunner({0, kStandingHeight, 0}, [&](CharacterController2D& c) { c.m_MiniJumpForce = miniForce; });
        CharacterController2D& c = *r.controller;
        r.driver->speed = 0.2f;
        t.Step(5);
        ASSERT_TRUE(c.m_Grounded);
        ASSERT_EQ(c.m_CountJumps, 2);

        r.driver->jump = true;
        t.Step();
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
        EXPECT_EQ(c.m_CountJumps, 1);
        EXPECT_FALSE(c.m_MiniJump);
        EXPECT_FALSE(c.m_Grounded);

        t.Step();
        ASSERT_FALSE(c.m_Grounded);
        r.driver->jump = true;
        t.Step();
        EXPECT_TRUE(c.m_MiniJump);
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, miniForce / 50);
        EXPECT_EQ(c.m_CountJumps, -1);

        r.driver->jump = true;
        t.Step();
        EXPECT_EQ(c.m_CountJumps, -1);
        const MoveDriver& d = *r.driver;
        // With the jump ignored, the vertical target is the velocity the runner already had.
        EXPECT_FLOAT_EQ(d.velocityAfter.y, d.Smoothed(d.velocityBefore, {d.input * 10, d.velocityBefore.y}).y);

        ASSERT_TRUE(t.StepUntil([&] { return c.m_Grounded; }, 200));
        EXPECT_EQ(c.m_CountJumps, 2);
    }
}

TEST(Move, RunningOffAnEdgeLeavesOneMiniAirJump) {
    Track t;
    t.Ground({-5, -0.5f}, {10, 1});  // ends at x = 0
    Runner r = t.AddRunner({-2, kStandingHeight, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.3f;
    t.Step(3);
    ASSERT_TRUE(c.m_Grounded);
    ASSERT_TRUE(t.StepUntil([&] { return !c.m_Grounded; }, 200));
    // Leaving the edge costs nothing by itself. The jump that follows is still a mini one because
    // the runner is in the air, and it takes the count from 2 to 0, where the sequence from the
    // ground ended at -1.
    EXPECT_EQ(c.m_CountJumps, 2);

    r.driver->jump = true;
    t.Step();
    EXPECT_TRUE(c.m_MiniJump);
    EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
    EXPECT_EQ(c.m_CountJumps, 0);

    r.driver->jump = true;
    t.Step();
    EXPECT_EQ(c.m_CountJumps, 0);
    // Another jump would set the speed to 8 again, so a value below 7.9 shows that the runner is
    // just slowing down.
    EXPECT_LT(r.driver->velocityAfter.y, 7.9f);
}

TEST(Move, WallSlideStartsAtAThirdOfTheSpeedAndTheWallJumpTurnsBack) {
    Track t;
    t.Wall({3.5f, 5}, {1, 10});  // face at x = 3, inside the wall probe's reach
    Runner r = t.AddRunner({2.5f, 6, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.5f;  // target speed 5, equal to the speed the runner has
    r.body->SetVelocity({5, -2});
    t.Step();
    ASSERT_TRUE(c.m_Walled);
    EXPECT_TRUE(c.m_WallSliding);
    // The fall at -2 is replaced by 5 / 3, about 1.67 upwards, on the step the slide begins. The x
    // speed stays 5 because it already equals its target.
    ExpectVec(r.driver->velocityAfter, {5, 5.f / 3});

    // Sliding: the input is ignored and one jump is kept.
    int checked = 0;
    r.driver->afterMove = [&](MoveDriver& d) {
        if (!d.controller->m_WallSliding) return;
        ++checked;
        EXPECT_EQ(d.controller->m_CountJumps, 1);
        EXPECT_FLOAT_EQ(d.velocityAfter.x, d.Smoothed(d.velocityBefore, {0, d.velocityBefore.y}).x);
    };
    t.Step(6);
    // The hook returns early when the runner is not sliding, so this count proves that the checks
    // ran on all six steps.
    EXPECT_EQ(checked, 6);
    r.driver->afterMove = nullptr;

    r.driver->jump = true;
    t.Step();
    EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
    EXPECT_FALSE(c.right);
    EXPECT_EQ(c.m_CountJumps, 0);
    EXPECT_FALSE(c.m_MiniJump);  // a wall jump is a full jump
    EXPECT_FALSE(c.m_WallSliding);
    // The jump changes right at once but leaves the model's scale alone. The flip needs a move
    // with the new input, which is one step later.
    EXPECT_FLOAT_EQ(r.object->transform().GetLocalScale().x, 1);
    t.Step();
    EXPECT_FLOAT_EQ(r.object->transform().GetLocalScale().x, -1);  // the next move flips the model
    EXPECT_LT(r.driver->input, 0);
}

TEST(Move, SlidingRunnerThatLandsStopsSlidingAndTurns) {
    Track t;
    t.Ground({0, -0.5f}, {20, 1});
    t.Wall({3.5f, 5}, {1, 10});
    // Low enough that the slide reaches the ground while the runner is still at the wall.
    Runner r = t.AddRunner({2.5f, 2.2f, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.5f;
    r.body->SetVelocity({5, -2});
    t.Step();
    ASSERT_TRUE(c.m_WallSliding);
    ASSERT_TRUE(t.StepUntil([&] { return c.m_Grounded; }, 200));
    EXPECT_FALSE(c.m_WallSliding);
    // Landing from a slide turns the runner away from the wall without a jump request; otherwise
    // it would keep running into it.
    EXPECT_FALSE(c.right);
    EXPECT_EQ(c.m_CountJumps, 2);
}

TEST(Move, WaterSlowsTheInputAndGivesALowJump) {
    Track t;
    t.Ground({0, -0.5f}, {40, 1});
    t.Water({0, 1}, {30, 2});
    Runner r = t.AddRunner({-5, kStandingHeight, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.6f;
    t.Step(4);
    ASSERT_TRUE(c.m_Water);
    ASSERT_TRUE(c.m_Grounded);
    const MoveDriver& d = *r.driver;
    // Water divides the input by 3 before the usual factor of 10: 0.6 gives a target speed of 2
    // instead of 6.
    EXPECT_FLOAT_EQ(d.velocityAfter.x, d.Smoothed(d.velocityBefore, {d.input / 3 * 10, d.velocityBefore.y}).x);

    r.driver->jump = true;
    t.Step();
    EXPECT_FLOAT_EQ(d.velocityAfter.y, 5.2f);
    // The low jump uses up both jumps, going from 2 to 0, yet it is not flagged as a mini jump.
    EXPECT_EQ(c.m_CountJumps, 0);
    EXPECT_FALSE(c.m_MiniJump);
}

TEST(Move, SpringBouncesEvenWithAJumpRequest) {
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "with a jump request" : "without");
        Track t;
        t.Ground({0, -0.5f}, {20, 1});
        t.Spring({0, 0}, {4, 0.1f});
        Runner r = t.AddRunner({0, kStandingHeight, 0});
        r.driver->speed = 0.2f;
        r.driver->jump = jump;
        t.Step();
        EXPECT_TRUE(r.controller->m_Spring);
        // About 14.29, well above a normal jump's 8, so this also shows that the spring wins when
        // a jump is requested. The runner counts as airborne although it started on the ground.
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 400.f / 28);
        EXPECT_EQ(r.controller->m_CountJumps, 0);
        EXPECT_FALSE(r.controller->m_Grounded);
        EXPECT_FALSE(r.controller->m_MiniJump);
    }
}

TEST(Move, FirstRopeContactSlowsTheRunnerAndDropsTheJump) {
    struct Case {
        Vector2 velocity;
        Vector2 expected;
    };
    // Falling at the grab leaves a third of the x speed as upward speed, 4 / 3; rising leaves 0.
    // The x speed stays 4 in both cases, even though the position is pinned.
    for (const Case& k : {Case{{4, -6}, {4, 4.f / 3}}, Case{{4, 3}, {4, 0}}}) {
        SCOPED_TRACE(testing::Message() << "falling " << k.velocity.y);
        Track t;
        Rope* rope = t.AddRope({5, 5}, {0.2f, 6}, false);
        Runner r = t.AddRunner({5.1f, 5, 0});
        CharacterController2D& c = *r.controller;
        // The rope multiplies the input by 9, so 4 / 9 gives a target of 4.
        r.driver->speed = 4.f / 9;  // the rope's target speed equals the runner's own
        r.body->SetVelocity(k.velocity);
        // This request arrives on the grabbing step and is dropped: the count below is 1 and the
        // speed is not 8.
        r.driver->jump = true;
        t.Step();
        ExpectVec(r.driver->velocityAfter, k.expected);
        EXPECT_TRUE(c.m_Rope);
        EXPECT_EQ(c.ropeVec, -1);
        EXPECT_EQ(c.m_CountJumps, 1);
        EXPECT_EQ(c.transformRope.get(), &rope->transform());
        EXPECT_FLOAT_EQ(r.driver->positionAfter.x, 5);  // pinned to the rope

        // Hanging on, then a jump lets go with a mini jump and no pinning afterwards.
        t.Step(3);
        EXPECT_TRUE(c.m_Rope);
        EXPECT_FLOAT_EQ(r.driver->positionAfter.x, 5);
        r.driver->jump = true;
        t.Step();
        EXPECT_TRUE(c.m_RopeLiving);
        EXPECT_FALSE(c.m_Rope);
        EXPECT_TRUE(c.m_MiniJump);
        EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
        EXPECT_EQ(c.m_CountJumps, -1);
        // The probe may still be near the rope, but m_RopeLiving keeps it from catching the runner
        // again and pulling it back to x 5.
        t.Step();
        EXPECT_FALSE(c.m_Rope);
        EXPECT_EQ(r.driver->positionAfter, r.driver->positionBefore);
    }
}

TEST(Move, ClimbsARopeMarkedUpAndLetsGoAtItsTop) {
    Track t;
    t.AddRope({5, 5}, {0.2f, 6}, true);  // y from 2 to 8
    Runner r = t.AddRunner({5, 3.5f, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.8f;
    int holding = 0;
    r.driver->afterMove = [&](MoveDriver& d) {
        // Steps after letting go are skipped, since the rope then no longer pins or lifts the
        // runner.
        if (!c.m_Rope || c.m_RopeLiving) return;
        ++holding;
        EXPECT_EQ(c.ropeVec, 1);
        EXPECT_EQ(c.m_CountJumps, 1);
        EXPECT_FLOAT_EQ(d.positionAfter.x, 5);
        // On a rope marked up the input drives the climb: 0.8 * 9 = 7.2 upwards with no sideways
        // target.
        ExpectVec(d.velocityAfter, d.Smoothed(d.velocityBefore, {0, 7.2f}));
    };
    ASSERT_TRUE(t.StepUntil([&] { return c.m_RopeLiving; }, 300));
    // Makes sure the hook saw a real climb and did not return early on nearly every step.
    EXPECT_GT(holding, 10);
    EXPECT_EQ(c.ropeVec, 0);
    EXPECT_EQ(c.m_CountJumps, 1);  // let go without a jump
    EXPECT_FALSE(c.m_MiniJump);
    // The ceiling probe passing the rope's top at y 8 is what ends the climb. Unlike a jump, this
    // leaves m_Rope set, and m_RopeLiving alone marks that the runner is no longer held.
    EXPECT_GT(r.controller->m_CeilingCheck->GetPosition().y, 8);
    // The rope flag stays until the body probe is free of the rope.
    EXPECT_TRUE(c.m_Rope);
    ASSERT_TRUE(t.StepUntil([&] { return !c.m_Rope; }, 300));
    EXPECT_FALSE(c.m_RopeLiving);
    EXPECT_GT(r.controller->m_BodyCheck->GetPosition().y, 8);
}

TEST(Move, SlingPlacesTheCeilingProbeOnTheLine) {
    Track t;
    Sling* sling = t.AddSling({0, 0}, {10, 5}, false);
    Runner r = t.AddRunner({4, 1.25f, 0});  // ceiling probe at x 4, just above the line
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.2f;
    t.Step();
    ASSERT_TRUE(c.m_Sling);
    EXPECT_EQ(c.scriptSling.get(), sling);
    EXPECT_FALSE(c.right);  // the sling's direction
    EXPECT_EQ(c.m_CountJumps, 1);
    ASSERT_FLOAT_EQ(c.deltaCelling, kCeilingCheck.y);
    // The line is y = x / 2, so at x 4 it is at height 2. The runner's own position lies below
    // that by the probe's offset.
    ExpectVec(r.driver->positionAfter, {4, 2 - kCeilingCheck.y, 0});
    const MoveDriver& d = *r.driver;
    // The sling multiplies the input by 25 and takes out vertical speed. Height comes from the
    // placement on the line, not from the velocity.
    ExpectVec(d.velocityAfter, d.Smoothed(d.velocityBefore, {d.input * 25, 0}));

    int riding = 0;
    r.driver->afterMove = [&](MoveDriver& md) {
        if (!c.m_Sling) return;
        ++riding;
        EXPECT_NEAR(md.positionAfter.y + c.deltaCelling, md.positionAfter.x / 2, 1e-4);
    };
    t.Step(10);
    EXPECT_EQ(riding, 10);
    // The runner slides towards the lower end because the sling set right to false.
    EXPECT_LT(r.Position().x, 4);

    r.driver->jump = true;
    t.Step();
    EXPECT_TRUE(c.m_MiniJump);
    EXPECT_FLOAT_EQ(r.driver->velocityAfter.y, 8);
    EXPECT_TRUE(c.m_SlingLiving);
    EXPECT_FALSE(c.m_Sling);
    t.Step();
    EXPECT_FALSE(c.m_Sling);
    // Neither the jump step nor the one after it counted as riding, so m_SlingLiving kept the
    // sling from catching the runner again.
    EXPECT_EQ(riding, 10);
}

// The height on the line needs a slope. With a shared x the division is by zero; with 1e-39 it is
// 5 / 1e-39 = 5e39, above the float limit of about 3.4e38. In both cases the placement is skipped,
// because a non-finite position would spread into the body.
TEST(Move, SlingWithoutAFinitePlacementLeavesTheRunnerWhereItIs) {
    struct Case {
        const char* name;
        Vector2 a, b;
        Vector3 start;
    };
    const Case cases[] = {
        {"points sharing x", {4, 0}, {4, 5}, {4.2f, 1.5f, 0}},
        // Finite in double precision but beyond the range of a float.
        {"nearly vertical", {0, 0}, {1e-39f, 5}, {0.2f, 1.5f, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Track t;
        t.AddSling(k.a, k.b, true);
        Runner r = t.AddRunner(k.start);
        int onSling = 0;
        r.driver->afterMove = [&](MoveDriver& d) {
            if (!d.controller->m_Sling) return;
            ++onSling;
            EXPECT_EQ(d.positionAfter, d.positionBefore);
        };
        r.driver->speed = 0.2f;
        t.Step(40);
        // Without at least one contact the position check in the hook would never run.
        EXPECT_GE(onSling, 1);
        EXPECT_TRUE(r.Position().IsFinite());
        EXPECT_TRUE(Vector3(r.body->GetVelocity()).IsFinite());
    }
}

TEST(Move, HorizontalStairHangsTheRunnerAtItsHeight) {
    Track t;
    GameObject* stair = t.Stair({0, 5}, {12, 0.2f});
    Runner r = t.AddRunner({-2, 4.25f, 0});
    CharacterController2D& c = *r.controller;
    r.driver->speed = 0.3f;
    t.Step();
    ASSERT_TRUE(c.m_StairHorizontal);
    EXPECT_EQ(c.transformRope.get(), &stair->transform());
    EXPECT_EQ(c.m_CountJumps, 1);
    const float hanging = 5 - kCeilingCheck.y;  // the ceiling probe at the stair's centre line
    ExpectVec(r.driver->positionAfter, {-2, hanging, 0});
    const MoveDriver& d = *r.driver;
    // The stair multiplies the input by 9, and the vertical target of 0 keeps gravity from
    // building up speed while the runner hangs.
    ExpectVec(d.velocityAfter, d.Smoothed(d.velocityBefore, {d.input * 9, 0}));

    r.driver->afterMove = [&](MoveDriver& md) {
        if (c.m_StairHorizontal) {
            EXPECT_NEAR(md.positionAfter.y, hanging, 1e-5);
        }
    };
    t.Step(10);
    EXPECT_GT(r.Position().x, -2);

    r.driver->jump = true;
    t.Step();
    EXPECT_TRUE(c.m_MiniJump);
    EXPECT_FLOAT_EQ(d.velocityAfter.y, 8);
    EXPECT_EQ(c.m_CountJumps, -1);
    EXPECT_TRUE(c.m_StairHorizontalLiving);
    t.Step();
    EXPECT_FALSE(c.m_StairHorizontal);  // not caught again while the probe still touches it
}

TEST(Move, LowCeilingCrouchesTheRunner) {
    Track t;
    t.Ground({0, -0.5f}, {40, 1});
    // Spans x 2 to 6 with its underside at y 2.11, so the runner starts clear of it, crouches on
    // the way in and stands up past x 6.
    t.Ground({4, 2.61f}, {4, 1});  // underside 0.2 above the runner's head
    CircleCollider2D* head = nullptr;
    Runner r = t.AddRunner({-1, kStandingHeight, 0}, [&](CharacterController2D& c) {
        head = c.gameObject().AddComponent<CircleCollider2D>();
        head->radius = 0.25f;
        head->offset = {0, 0.5f};
        c.m_CrouchDisableCollider = head;
    });
    CharacterController2D& c = *r.controller;
    std::vector<bool> events;
    c.OnCrouchEvent.AddListener([&](bool crouching) { events.push_back(crouching); });
    r.driver->speed = 0.3f;

    ASSERT_TRUE(t.StepUntil([&] { return c.m_wasCrouching; }, 200));
    // The whole list is compared, so an event repeated on every crouched step would fail here and
    // below.
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_FALSE(head->IsEnabled());
    t.Step();
    const MoveDriver& d = *r.driver;
    // Crouching scales the input by 0.36, so 0.3 gives a target of 1.08 instead of 3.
    EXPECT_FLOAT_EQ(d.velocityAfter.x, d.Smoothed(d.velocityBefore, {d.input * 0.36f * 10, d.velocityBefore.y}).x);

    ASSERT_TRUE(t.StepUntil([&] { return !c.m_wasCrouching; }, 400));
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_TRUE(head->IsEnabled());
    EXPECT_GT(r.Position().x, 6);
}

// Each obstacle would normally change the velocity through the input. With m_AirControl off, the
// velocity passes through unchanged, the wall starts no slide, and neither the stair nor the sling
// moves the runner.
TEST(Move, WithoutAirControlAnAirborneRunnerKeepsItsVelocity) {
    struct Case {
        const char* name;
        std::function<void(Track&)> build;
        Vector3 start;
        Vector2 velocity;
        Vector2 expected;
        bool pinnedToRope;
    };
    const Case cases[] = {
        {"free", [](Track&) {}, {0, 5, 0}, {3, 2}, {3, 2}, false},
        {"falling at a wall", [](Track& t) { t.Wall({3.5f, 5}, {1, 10}); }, {2.5f, 6, 0}, {3, -2}, {3, -2}, false},
        {"under a stair", [](Track& t) { t.Stair({0, 5}, {12, 0.2f}); }, {0, 4.25f, 0}, {3, 2}, {3, 2}, false},
        {"on a sling", [](Track& t) { t.AddSling({0, 0}, {10, 5}, true); }, {4, 1.25f, 0}, {3, 2}, {3, 2}, false},
        // Only the rope's own grab and pinning still act.
        {"on a rope", [](Track& t) { t.AddRope({5, 5}, {0.2f, 6}, false); }, {5.1f, 5, 0}, {3, 2}, {3, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Track t;
        k.build(t);
        Runner r = t.AddRunner(k.start, [](CharacterController2D& c) { c.m_AirControl = false; });
        // Far from neutral: an input of 0.8 asks for a speed of 8 in free air, so any leftover air
        // control would show in the x speed of 3.
        r.driver->speed = 0.8f;
        r.body->SetVelocity(k.velocity);
        t.Step();
        // On the rope the rise of 2 becomes 0, the same grab rule as with air control, while x
        // keeps its 3.
        ExpectVec(r.driver->velocityAfter, k.expected);
        EXPECT_FALSE(r.controller->m_WallSliding);
        if (k.pinnedToRope) {
            EXPECT_FLOAT_EQ(r.driver->positionAfter.x, 5);
        } else {
            EXPECT_EQ(r.driver->positionAfter, r.driver->positionBefore);
        }
    }
}
