#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MotionSmoothing.h"
#include "platform/render/ShapeRenderer.h"

using namespace mk;

namespace {

// Moves its object a fixed distance every physics step, as a runner does.
class Stepper : public Component {
public:
    float perStep = 0.1f;
    void FixedUpdate() override {
        Vector3 p = transform().GetPosition();
        p.x += perStep;
        transform().SetPosition(p);
    }
};

TEST(RenderMotionSmoothingTest, BodiesAreDrawnBetweenTheirLastTwoStepsAndJumpsSnap) {
    World world;
    auto& smoothing = static_cast<MotionSmoothing&>(world.AddSystem(std::make_unique<MotionSmoothing>(world)));
    GameObject* runner = world.CreateObject("runner");
    auto* body = runner->AddComponent<Rigidbody2D>();
    body->bodyType = RigidbodyType2D::Kinematic;
    auto* stepper = runner->AddComponent<Stepper>();
    GameObject* model = world.CreateObject("model", &runner->transform());
    model->AddComponent<ShapeRenderer>()->Add(Shape::Circle({0, 0}, 0.5f, {1, 1, 1, 1}));

    float lowest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame(mk::Time::kFrameSeconds);  // 60 frames a second over 50 steps a second
        smoothing.BeginDraw();
        const float offset = smoothing.OffsetFor(body).x;
        // Drawn between the previous step and the latest one, never ahead.
        EXPECT_LE(offset, 1e-5f);
        EXPECT_GE(offset, -stepper->perStep - 1e-5f);
        if (frame < 2) continue;  // two steps seen before there is a way to go
        lowest = std::min(lowest, offset);
        EXPECT_NEAR(offset, -stepper->perStep * (1 - smoothing.Alpha()), 1e-4f);
    }
    EXPECT_LT(lowest, -0.02f) << "some frames fall between steps";

    stepper->perStep = 50;  // a teleport
    world.Frame(1.0 / 30);
    smoothing.BeginDraw();
    EXPECT_EQ(smoothing.OffsetFor(body).x, 0.f);

    world.Destroy(runner);
    world.Frame(1.0 / 30);
    smoothing.BeginDraw();
    EXPECT_EQ(smoothing.OffsetFor(body).x, 0.f);
}

} // namespace
