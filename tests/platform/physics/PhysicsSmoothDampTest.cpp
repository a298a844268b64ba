#include <gtest/gtest.h>

#include <cmath>

#include "platform/Math.h"

using namespace mk;

namespace {

struct DampCase {
    float start, target, velocity, smoothTime, dt;
};

TEST(PhysicsSmoothDamp, ApproachesTheTargetWithoutEverPassingIt) {
    const DampCase cases[] = {
        {0, 10, 0, 0.3f, 0.02f},
        {5, -3, 0, 0.05f, 0.02f},   // the runner's velocity smoothing
        {0, 1, 200, 0.3f, 0.02f},   // rushing at the target: the guard stops it there
        {0, 1, -50, 0.3f, 0.02f},   // moving away first
        {2, 2.001f, 0, 0.0f, 0.1f}, // no smoothing time at all
        {0, 100, 0, 1.f, 0.1f},
    };
    for (const DampCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target << " v " << c.velocity);
        Vector3 current{c.start, 0, 0}, velocity{c.velocity, 0, 0};
        const Vector3 target{c.target, 0, 0};
        const float side = c.target > c.start ? 1.f : -1.f;
        for (int i = 0; i < 600; ++i) {
            current = Vector3::SmoothDamp(current, target, velocity, c.smoothTime, -1, c.dt);
            ASSERT_TRUE(current.IsFinite() && velocity.IsFinite());
            ASSERT_LE((current.x - c.target) * side, 0.f) << "passed the target at step " << i;
        }
        EXPECT_NEAR(current.x, c.target, 1e-3f);
        EXPECT_EQ(current.y, 0);
    }
    // Landing on the target through the guard leaves no speed behind.
    Vector3 velocity{200, 0, 0};
    EXPECT_EQ(Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.3f, -1, 0.02f), (Vector3{1, 0, 0}));
    EXPECT_EQ(velocity, (Vector3{}));
}

TEST(PhysicsSmoothDamp, FollowsTheCriticallyDampedSpring) {
    // x(t) = target + (c + (v + w c) t) e^(-w t), w = 2 / smoothTime, c = x0 - target.
    const float smoothTime = 0.3f, dt = 0.005f, x0 = 4, v0 = 1, target = 1;
    Vector3 current{x0, 0, 0}, velocity{v0, 0, 0};
    const double w = 2.0 / smoothTime, c = x0 - target;
    for (int i = 1; i <= 200; ++i) {
        current = Vector3::SmoothDamp(current, {target, 0, 0}, velocity, smoothTime, -1, dt);
        const double t = i * dt;
        const double expected = target + (c + (v0 + w * c) * t) * std::exp(-w * t);
        ASSERT_NEAR(current.x, expected, 2e-3) << "at t = " << t;
    }
}

TEST(PhysicsSmoothDamp, MaxSpeedCapsTheRateAndDiagonalsAreSmoothedAsOne) {
    Vector3 current{}, velocity{};
    const float maxSpeed = 5, dt = 0.02f;
    float lastStep = 0;
    for (int i = 0; i < 500; ++i) {
        const Vector3 next = Vector3::SmoothDamp(current, {1000, 0, 0}, velocity, 0.3f, maxSpeed, dt);
        lastStep = (next - current).Magnitude();
        ASSERT_LE(lastStep, maxSpeed * dt * 1.0001f);
        current = next;
    }
    EXPECT_GT(lastStep / dt, 0.95f * maxSpeed);  // chasing a far target at nearly the cap

    // A diagonal approach stays on the line to the target.
    Vector3 p{0, 0, 0}, v{};
    for (int i = 0; i < 50; ++i) p = Vector3::SmoothDamp(p, {3, 4, 0}, v, 0.2f, -1, 0.02f);
    EXPECT_NEAR(p.y / p.x, 4.f / 3.f, 1e-4f);
    EXPECT_EQ(Vector3::SmoothDamp(p, {3, 4, 0}, v, 0.2f, -1, 0), p);  // no time, no change
}

} // namespace
