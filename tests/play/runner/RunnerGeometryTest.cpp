/*
 * Checks the line intersection used for slings and the initial values of the track markers and the
 * runner controller. Each intersection takes two points per line and works in double precision;
 * parallel lines yield non-finite coordinates, so a caller has to test the result before using it.
 * The initial values are read right after AddComponent with no frame run, so they are those of a
 * freshly added component.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "play/runner/CharacterController2D.h"
#include "play/track/TrackMarkers.h"
#include "play/runner/Program.h"

using namespace mk;
using P = Program::Point;

TEST(RunnerGeometry, PointConstructors) {
    const P zero;
    EXPECT_EQ(zero.X, 0.0);
    EXPECT_EQ(zero.Y, 0.0);
    EXPECT_EQ(zero.Z, 0.0);
    P p(1.5, -2, 3);
    p.Y = 7;
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.Y, 7.0);
    EXPECT_EQ(p.Z, 3.0);
}

TEST(RunnerGeometry, IntersectionWithAVerticalProbeLineGivesTheSlingHeight) {
    // The sling use: line AB cut by the vertical line through the ceiling probe.
    const P p = Program::Intersection(P(0, 0, 0), P(10, 5, 0), P(4, 1, 0), P(4, 3, 0));
    // The sling follows y = x / 2, which gives 2 at x = 4.
    EXPECT_DOUBLE_EQ(p.X, 4);
    EXPECT_DOUBLE_EQ(p.Y, 2);
    EXPECT_TRUE(std::isnan(p.Z));  // both lines lie in z = 0

    // The slope is -1/2, so y = 6 - 5/2 = 3.5 at x = 3. The probe's two points end at y = 1, below
    // the result: they define an endless line, not a segment.
    const P falling = Program::Intersection(P(-2, 6, 0), P(8, 1, 0), P(3, -1, 0), P(3, 1, 0));
    EXPECT_DOUBLE_EQ(falling.X, 3);
    EXPECT_DOUBLE_EQ(falling.Y, 3.5);
}

TEST(RunnerGeometry, IntersectionOfCrossingLinesInDoublePrecision) {
    // In xy: y = x and y = 2 - x meet at (1, 1). In yz: z = y and z = 4 - 2y meet at z = 4/3.
    const P p = Program::Intersection(P(0, 0, 0), P(2, 2, 2), P(0, 2, 0), P(2, 0, 4));
    EXPECT_DOUBLE_EQ(p.X, 1);
    EXPECT_DOUBLE_EQ(p.Y, 1);
    // At (1, 1) the first line has z = 1 and the second z = 2, so they do not meet in space. Z
    // comes from the yz projection alone.
    EXPECT_DOUBLE_EQ(p.Z, 4.0 / 3);
    // A value a float would round: x = 1/3 + 1e-9.
    const double x = 1.0 / 3 + 1e-9;
    const P q = Program::Intersection(P(0, 0, 0), P(1, 1, 0), P(x, -1, 0), P(x, 1, 0));
    // A float holds about seven digits and would lose the 1e-9, which this comparison would
    // notice.
    EXPECT_DOUBLE_EQ(q.X, x);
    EXPECT_DOUBLE_EQ(q.Y, x);
}

TEST(RunnerGeometry, ParallelLinesGiveNoFinitePoint) {
    // A sling whose points share x is parallel to the probe line.
    const P vertical = Program::Intersection(P(4, 0, 0), P(4, 5, 0), P(4, 1, 0), P(4, 3, 0));
    // Covers coinciding lines, then separate vertical ones, then two of slope 1. Infinity and NaN
    // both pass, so the tests do not fix which one appears.
    EXPECT_FALSE(std::isfinite(vertical.X));
    EXPECT_FALSE(std::isfinite(vertical.Y));
    const P shifted = Program::Intersection(P(0, 0, 0), P(0, 5, 0), P(4, 1, 0), P(4, 3, 0));
    EXPECT_FALSE(std::isfinite(shifted.X));
    EXPECT_FALSE(std::isfinite(shifted.Y));
    const P slanted = Program::Intersection(P(0, 0, 0), P(1, 1, 0), P(0, 3, 0), P(2, 5, 0));
    EXPECT_FALSE(std::isfinite(slanted.X));
    EXPECT_FALSE(std::isfinite(slanted.Y));
}

TEST(RunnerGeometry, MarkersStartWithTheirDefaults) {
    World world;
    GameObject* o = world.CreateObject("markers");
    auto* bot = o->AddComponent<JumpBot>();
    EXPECT_FLOAT_EQ(bot->chance, 50);
    EXPECT_FALSE(bot->firstJump || bot->twoJump || bot->jumpwall || bot->right);
    EXPECT_FALSE(o->AddComponent<Rope>()->up);
    auto* sling = o->AddComponent<Sling>();
    EXPECT_FALSE(sling->slingPont || sling->slingPont2 || sling->right);
    auto* teleport = o->AddComponent<Teleport>();
    EXPECT_FALSE(teleport->exit || teleport->right);
    EXPECT_FALSE(o->AddComponent<ReturnEffect>()->right);
    // Markers only hold data for the runner to read.
    for (const auto& c : o->Components()) EXPECT_FALSE(c->IsBehaviour());
}

TEST(RunnerGeometry, ControllerStartsWithItsDefaults) {
    World world;
    GameObject* o = world.CreateObject("runner");
    auto* c = o->AddComponent<CharacterController2D>();
    EXPECT_FLOAT_EQ(c->m_JumpForce, 400);
    EXPECT_FLOAT_EQ(c->m_MiniJumpForce, 400);
    EXPECT_FLOAT_EQ(c->m_CrouchSpeed, 0.36f);
    EXPECT_FLOAT_EQ(c->m_MovementSmoothing, 0.05f);
    EXPECT_FALSE(c->m_AirControl);
    EXPECT_EQ(c->m_CountJumps, 2);
    EXPECT_TRUE(c->porting);
    EXPECT_TRUE(c->right);
    EXPECT_TRUE(c->m_FacingRight);
    // Joined with "or", so a single flag that starts set fails the check.
    EXPECT_FALSE(c->m_Grounded || c->m_Walled || c->m_WallSliding || c->m_Rope || c->m_Sling || c->m_Swing ||
                 c->m_StairHorizontal || c->m_Hill || c->m_Spring || c->m_Water || c->m_MiniJump);
    EXPECT_EQ(c->ropeVec, 0);
    EXPECT_EQ(c->m_SwingX, 0);
    EXPECT_FLOAT_EQ(CharacterController2D::k_GroundedRadius, 0.1f);
    EXPECT_FLOAT_EQ(CharacterController2D::k_CeilingRadius, 0.4f);
    EXPECT_FLOAT_EQ(CharacterController2D::m_rasContact, 0.15f);
    // No body on the object: the controller neither finds one nor fails.
    EXPECT_FALSE(c->m_Rigidbody2D);
    EXPECT_FALSE(c->slider);
    EXPECT_EQ(c->OnLandEvent.ListenerCount(), 0);
    EXPECT_EQ(c->OnCrouchEvent.ListenerCount(), 0);
}
