#pragma once
// A small jointed model (Model/Hips/Torso/ArmL and Head) with an Animator, and the runner's
// parameter set, for the animation suites.
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

namespace mk::test {

inline constexpr double kFrame = 0.05;
inline constexpr const char* kArm = "Hips/Torso/ArmL";
inline constexpr const char* kHead = "Hips/Torso/Head";

// Windowless frames, then the joints as the next draw sees them: poses wait for that.
inline void Frames(World& world, int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
    world.PrepareDraw();
}

// A clip that holds the arm at one angle.
inline std::shared_ptr<AnimationClip> ArmPose(std::string name, float degrees, float length = 1, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    clip->Track(kArm, AnimatedProperty::RotationZ, AnimationCurve::Constant(degrees));
    return clip;
}

// A clip that swings the arm from 0 to `degrees` over its length.
inline std::shared_ptr<AnimationClip> ArmSweep(std::string name, float degrees, float length = 1, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
    clip->Track(kArm, AnimatedProperty::RotationZ, AnimationCurve::Linear({{0, 0}, {length, degrees}}));
    return clip;
}

inline void DeclareRunnerParameters(AnimatorController& c) {
    c.AddBools({"MiniJump", "Jump", "IsGraunded", "isWall", "Rope", "StairHorizontal", "Sling", "Hill", "Swing",
                "Idle", "Start", "Win", "Loose"});
    c.AddFloats({"Speed", "VelocityY", "SwingX"});
    c.AddIntegers({"IdAnimation"});
}

struct Model {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* arm = nullptr;
    Transform* head = nullptr;
};

inline Model MakeModel(World& world, std::shared_ptr<AnimatorController> controller, Transform* parent = nullptr,
                       std::string name = "Model") {
    Model m;
    m.root = world.CreateObject(std::move(name), parent);
    GameObject* hips = world.CreateObject("Hips", &m.root->transform());
    GameObject* torso = world.CreateObject("Torso", &hips->transform());
    m.arm = &world.CreateObject("ArmL", &torso->transform())->transform();
    m.head = &world.CreateObject("Head", &torso->transform())->transform();
    m.animator = m.root->AddComponent<Animator>();
    m.animator->controller = std::move(controller);
    return m;
}

} // namespace mk::test
