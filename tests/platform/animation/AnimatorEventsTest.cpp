#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/AnimatorFixture.h"
#include "platform/animation/AnimationEventTarget.h"
#include "platform/animation/AnimationSystem.h"

using namespace mk;
using namespace mk::test;

namespace {

// Answers events itself and notes the frame of every call.
class EventLog : public Component, public AnimationEventTarget {
public:
    std::vector<std::pair<std::string, long long>> calls;
    std::function<void(std::string_view)> onEvent;
    bool OnAnimationEvent(std::string_view name) override {
        calls.emplace_back(std::string(name), Time::Get().frameCount);
        if (onEvent) onEvent(name);
        return true;
    }
    std::vector<long long> FramesOf(std::string_view name) const {
        std::vector<long long> frames;
        for (const auto& [n, f] : calls)
            if (n == name) frames.push_back(f);
        return frames;
    }
    bool IsBehaviour() const override { return false; }
};

// Knows nothing about animation, like the runner's bridge on its model.
class JumpBridge : public Component {
public:
    int stops = 0;
    void JumpStopping() { ++stops; }
    bool IsBehaviour() const override { return false; }
};

using FrameList = std::vector<long long>;

TEST(AnimatorEvents, FireOncePerCrossingAlsoWhenALoopWraps) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    auto step = ArmSweep("step", 90, 1, true);
    step->Event(0.5f, "Mid").Event(0, "Step");
    c->AddState("Run", step);
    Model m = MakeModel(world, c);
    auto* log = m.root->AddComponent<EventLog>();

    Frames(world, 45);  // 2.25 s of a 1 s loop
    EXPECT_EQ(log->FramesOf("Step"), (FrameList{1, 20, 40}));  // its start, then every wrap
    EXPECT_EQ(log->FramesOf("Mid"), (FrameList{10, 30}));

    // A step that spans more than one loop still calls once per crossing.
    log->calls.clear();
    m.animator->speed = 30;
    Frames(world, 1);  // 1.5 loops: from 2.25 to 3.75
    EXPECT_EQ(log->FramesOf("Mid"), (FrameList{46, 46}));
    EXPECT_EQ(log->FramesOf("Step"), (FrameList{46}));
}

TEST(AnimatorEvents, OneShotClipCallsABoundOperationOnceAndFadedOutClipsStaySilent) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    DeclareRunnerParameters(*c);
    auto run = ArmPose("run", 0);
    run->Event(0.5f, "Footstep");
    auto flip = ArmSweep("flip", 360, 0.5f, false);
    flip->Event(0, "FlipStart").Event(0.9f, "JumpStopping");
    c->AddState("Run", run);
    c->AddState("Running Forward Flip", flip);
    c->AddTransition("Running Forward Flip", "Run").ExitTime(1).Duration(0.5f);
    c->BindEvent("JumpStopping", &JumpBridge::JumpStopping);
    Model m = MakeModel(world, c);
    auto* log = m.root->AddComponent<EventLog>();
    auto* bridge = m.root->AddComponent<JumpBridge>();

    m.animator->Play("Running Forward Flip", 0, 0);
    Frames(world, 40);
    EXPECT_EQ(bridge->stops, 1);
    EXPECT_EQ(log->FramesOf("JumpStopping"), (FrameList{9}));
    EXPECT_EQ(log->FramesOf("FlipStart"), (FrameList{1}));
    // Run fades in from frame 11 to 21 at its start: its footstep at 0.5 s falls in frame 20.
    EXPECT_EQ(log->FramesOf("Footstep"), (FrameList{20, 40}));

    // While Run fades out into the flip, Run's footstep is not called.
    log->calls.clear();
    c->AddTransition("Run", "Running Forward Flip").If("Jump").Duration(0.6f);
    m.animator->SetBool("Jump", true);
    m.animator->Play("Run", 0, 0.3f);
    Frames(world, 6);  // Run passes 0.5 while fading out
    EXPECT_TRUE(log->FramesOf("Footstep").empty());
    EXPECT_EQ(log->FramesOf("FlipStart").size(), 1u);
}

TEST(AnimatorEvents, OperationsMayPlayDestroyOrHideAnimatorsMidStep) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    auto beat = ArmPose("beat", 10);
    beat->Event(0, "Beat").Event(0.01f, "Beat");
    c->AddState("Beat", beat);
    c->AddState("Rest", ArmPose("rest", 20));
    Model first = MakeModel(world, c, nullptr, "First");
    Model second = MakeModel(world, c, nullptr, "Second");
    Model third = MakeModel(world, c, nullptr, "Third");
    auto* firstLog = first.root->AddComponent<EventLog>();
    auto* secondLog = second.root->AddComponent<EventLog>();
    auto* thirdLog = third.root->AddComponent<EventLog>();
    AnimationSystem& system = world.System<AnimationSystem>();
    ASSERT_EQ(system.Count(), 3);
    // Counted outside: the logs of destroyed models are released with them.
    int secondCalls = 0, thirdCalls = 0;
    secondLog->onEvent = [&](std::string_view) { ++secondCalls; };

    // The first one's event destroys the second model and hides the third one.
    firstLog->onEvent = [&](std::string_view) {
        world.Destroy(second.root);
        third.root->SetActive(false);
    };
    // Its own operation switches the first animator to another state: the rest of the
    // old state's events this step are dropped.
    Animator* firstAnimator = first.animator;
    firstLog->onEvent = [&, inner = firstLog->onEvent](std::string_view name) {
        inner(name);
        firstAnimator->Play("Rest", 0, 0);
    };
    Transform* thirdArm = third.arm;
    Frames(world, 1);
    EXPECT_EQ(firstLog->calls.size(), 1u);
    EXPECT_EQ(first.animator->GetCurrentStateName(), "Rest");
    EXPECT_FLOAT_EQ(first.arm->GetLocalRotationZ(), 20);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_TRUE(thirdLog->calls.empty());
    EXPECT_FLOAT_EQ(thirdArm->GetLocalRotationZ(), 0);
    EXPECT_EQ(system.Count(), 2);

    // An operation that destroys its own model ends that animator's step at once.
    third.root->SetActive(true);
    thirdLog->onEvent = [&](std::string_view) {
        ++thirdCalls;
        world.Destroy(third.root);
    };
    Frames(world, 1);
    EXPECT_EQ(thirdCalls, 1);
    EXPECT_EQ(system.Count(), 1);
    Frames(world, 2);
    EXPECT_EQ(system.Count(), 1);
}

TEST(AnimatorEvents, AnimatorsStepInCreationOrder) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    auto clip = ArmPose("tick", 0);
    clip->Event(0, "Tick");
    c->AddState("Tick", clip);
    std::vector<std::string> order;
    // Built as a template would: the animators are created in one order and woken in another.
    ObjectTemplate tmpl("pair", [&](World& w) {
        GameObject* root = w.CreateObject("Root");
        GameObject* child = w.CreateObject("Child", &root->transform());
        child->AddComponent<Animator>()->controller = c;
        child->AddComponent<EventLog>()->onEvent = [&](std::string_view) { order.push_back("child"); };
        root->AddComponent<Animator>()->controller = c;
        root->AddComponent<EventLog>()->onEvent = [&](std::string_view) { order.push_back("root"); };
        return root;
    });
    world.Instantiate(tmpl, Vector3{0, 0, 0});
    Frames(world, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"child", "root"}));
}

} // namespace
