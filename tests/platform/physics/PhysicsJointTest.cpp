/*
 * Checks that a slider joint lets a body move along one axis only, relative to the world or to a
 * connected body, and follows the joint as it is made, broken and made again. Scenes are stepped
 * at 0.02 s, and the body's position shows whether the joint holds.
 */
#include "support/PhysicsFixture.h"
#include "platform/Log.h"
#include "platform/physics/SliderJoint2D.h"

using namespace mk;
using mk::test::PhysicsScene;

namespace {

using PhysicsJoint = PhysicsScene;

TEST_F(PhysicsJoint, ASliderKeepsItsBodyOnTheAxis) {
    Rigidbody2D* cart = Crate({0, 5});
    auto* slider = cart->gameObject().AddComponent<SliderJoint2D>();
    Steps(50);  // gravity cannot pull it off a level axis
    EXPECT_TRUE(slider->IsJoined());
    EXPECT_NEAR(cart->GetPosition().y, 5, 1e-3f);

    // The joint takes away the upward 2 and leaves the 3 along the axis: 3 * 25 * 0.02 = 1.5.
    cart->SetVelocity({3, 2});
    Steps(25);
    EXPECT_NEAR(cart->GetPosition().x, 1.5f, 0.05f);
    EXPECT_NEAR(cart->GetPosition().y, 5, 1e-3f);
    EXPECT_NEAR(slider->GetTranslation(), cart->GetPosition().x, 1e-3f);

    slider->useLimits = true;  // made again from the new fields, where the body stands
    slider->lowerTranslation = -0.5f;
    slider->upperTranslation = 0.5f;
    Steps(50);
    // Translation counts from where the joint was made again, so the upper limit of 0.5 stops the
    // cart at 1.5 + 0.5 = 2, not at x = 0.5.
    EXPECT_NEAR(cart->GetPosition().x, 2.0f, 0.02f);

    slider->SetEnabled(false);
    EXPECT_FALSE(slider->IsJoined());
    Steps(25);
    EXPECT_LT(cart->GetPosition().y, 4);
}

TEST_F(PhysicsJoint, ASliderBetweenTwoBodiesFollowsItsAngleAndComesBackWithItsBodies) {
    Rigidbody2D* rail = Crate({0, 0}, {4, 0.2f});
    rail->SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D* bead = Crate({0, 0}, {0.3f, 0.3f});
    auto* slider = bead->gameObject().AddComponent<SliderJoint2D>();
    slider->connectedBody = rail;
    slider->angle = 90;
    // The two boxes overlap from the start, yet the bead must drop straight through the rail.
    Steps(25);  // free to fall straight down
    EXPECT_NEAR(bead->GetPosition().x, 0, 1e-3f);
    EXPECT_LT(bead->GetPosition().y, -0.5f);

    bead->gameObject().SetActive(false);
    EXPECT_FALSE(slider->IsJoined());
    bead->gameObject().SetActive(true);
    physics.Flush();
    EXPECT_TRUE(slider->IsJoined());
    world.Destroy(&rail->gameObject());
    EXPECT_FALSE(slider->IsJoined());
    Steps(1);
    EXPECT_TRUE(slider->IsJoined());  // to the world now, as if never connected
    const float x = bead->GetPosition().x;
    // The joint to the world keeps the 90 degree axis, so sideways speed is taken away; a free
    // bead would move 0.4 in these ten steps.
    bead->SetVelocity({2, 0});
    Steps(10);
    EXPECT_NEAR(bead->GetPosition().x, x, 1e-3f);
}

TEST_F(PhysicsJoint, ASliderWithoutABodyBesideItIsReported) {
    LogCapture log;
    GameObject* o = Object("lonely", {0, 0});
    auto* slider = o->AddComponent<SliderJoint2D>();
    Steps(1);
    EXPECT_FALSE(slider->IsJoined());
    EXPECT_EQ(log.CountContaining("no Rigidbody2D"), 1);
}

} // namespace
