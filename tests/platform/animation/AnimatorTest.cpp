/*
 * Checks the animation runtime from curves up to whole models: parameters, transitions, playing,
 * fading, blending, and when poses are computed and written. Tests that need a model fill an
 * AnimatorController with states, parameters and transitions, bind it through MakeModel, then
 * change parameters or call Play and step the world. The arm's Z rotation serves as the probe:
 * ArmPose holds it at a fixed angle, which tells which state plays, and ArmSweep turns it
 * steadily, which tells how far time has run. A frame lasts 0.05 s, so expected angles and times
 * follow from frame counts. LogCapture sees messages from its construction on, so its position in
 * a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/AnimatorFixture.h"
#include "platform/Log.h"
#include "platform/animation/AnimationCurve.h"

using namespace mk;
using namespace mk::test;

namespace {

// ---------------------------------------------------------------- curves

TEST(AnimatorCurve, KeysInterpolateAndHoldBeyondTheEnds) {
    // Once ordered by time the keys are (0, 0), (1, 10), (2, 10). Time 0.25 lies a quarter of the
    // way up the first segment, giving 2.5, and 1.5 lies on the flat one, giving 10. Times before
    // the first key or after the last hold that key's value instead of extrapolating.
    const auto linear = AnimationCurve::Linear({{1, 10}, {0, 0}, {2, 10}});  // unsorted on purpose
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 10);

    // The key at time 1 is a peak, so its tangent is flat like the one at the first key; that
    // symmetry is why the midpoint is exactly 5. The last key ends at 5 so the bounds check also
    // covers a rise that stops short of the maximum.
    const auto smooth = AnimationCurve::Smooth({{0, 0}, {1, 10}, {2, 0}, {3, 5}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(1), 10);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 5);  // symmetric ease between two flat keys
    EXPECT_LT(smooth.Evaluate(0.25f), 2.5f);    // eases in, unlike the straight line
    for (float t = 0; t <= 3; t += 0.05f) {
        const float v = smooth.Evaluate(t);
        EXPECT_GE(v, 0) << t;  // never overshoots past its keys
        EXPECT_LE(v, 10) << t;
    }

    // Starts at a value no evaluation here passes in, so the later check proves the callback
    // received the time unchanged.
    float seen = -1;
    const auto procedural = AnimationCurve::Procedural([&](float s) { seen = s; return 2 * s; });
    EXPECT_FLOAT_EQ(procedural.Evaluate(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(seen, 0.75f);
    // A curve with no keys and no function evaluates to 0 rather than failing.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

// ---------------------------------------------------------------- parameters

TEST(AnimatorParameters, RunnerParametersByNameAndKind) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    DeclareRunnerParameters(*c);
    c->AddState("Run", ArmPose("run", 0));
    c->AddState("Running Forward Flip", ArmSweep("flip", 360, 0.6f, false));
    Model m = MakeModel(world, c);
    Animator& a = *m.animator;

    // Lookup is by exact string, so these spellings have to match the declared ones letter for
    // letter; a corrected spelling would name an undeclared parameter and its write would be
    // ignored.
    const std::vector<std::string> bools = {"MiniJump", "Jump", "IsGraunded", "isWall", "Rope", "StairHorizontal",
                                            "Sling", "Hill", "Swing", "Idle", "Start", "Win", "Loose"};
    for (const auto& name : bools) {
        EXPECT_FALSE(a.GetBool(name)) << name;
        a.SetBool(name, true);
        EXPECT_TRUE(a.GetBool(name)) << name;
    }
    for (const char* name : {"Speed", "VelocityY", "SwingX"}) {
        a.SetFloat(name, -2.5f);
        EXPECT_FLOAT_EQ(a.GetFloat(name), -2.5f) << name;
    }
    a.SetInteger("IdAnimation", 7);
    EXPECT_EQ(a.GetInteger("IdAnimation"), 7);
    EXPECT_TRUE(a.HasState("Running Forward Flip"));
    EXPECT_EQ(a.GetCurrentStateName(), "Run");  // the first state is the default

    // From here on each write is one the animator must drop without a message. "Jump" was left
    // true and "Speed" at -2.5 by the loops above, so a conversion between kinds would show up in
    // the reads below.
    LogCapture log;
    a.SetFloat("Jump", 3);      // wrong kind
    a.SetInteger("Speed", 3);   // wrong kind
    a.SetBool("Jumpp", false);  // not declared
    EXPECT_TRUE(a.GetBool("Jump"));
    // Reading with the wrong kind yields 0, even though the bool itself is true.
    EXPECT_FLOAT_EQ(a.GetFloat("Jump"), 0);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2.5f);
    EXPECT_FALSE(a.HasParameter("Jumpp"));
    EXPECT_FALSE(a.GetBool("Jumpp"));
    EXPECT_TRUE(log.Lines().empty());

    // This has to follow the empty-log check, because declaring a name again is reported. No frame
    // is stepped before the count, so the message comes from the declaration itself.
    c->AddFloat("Speed");  // declared twice
    EXPECT_EQ(log.CountContaining("\"Speed\" is declared twice"), 1);
}

TEST(AnimatorParameters, DefaultsAndAnAnimatorWithoutController) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("On", true).AddFloat("Level", 1.5f).AddInteger("Count", -4);
    c->AddState("Only", ArmPose("only", 0));
    Model m = MakeModel(world, c);
    EXPECT_TRUE(m.animator->GetBool("On"));
    EXPECT_FLOAT_EQ(m.animator->GetFloat("Level"), 1.5f);
    EXPECT_EQ(m.animator->GetInteger("Count"), -4);

    Model bare = MakeModel(world, nullptr, nullptr, "Bare");
    // The single line expected at the end covers everything after this point: the setter, the
    // getters, two frames and Play. Stepping without a controller must therefore not log once per
    // frame.
    LogCapture log;
    bare.animator->SetBool("On", true);
    EXPECT_FALSE(bare.animator->GetBool("On"));
    EXPECT_EQ(bare.animator->GetCurrentStateName(), "");
    Frames(world, 2);
    bare.animator->Play("Only", 0, 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Ids name a parameter on any animator, survive controller swaps and late declarations, and
// are ignored where their name or kind is missing, as names are.
TEST(AnimatorParameters, IdsSetWhatTheirNamesSetAcrossControllers) {
    World world;
    auto first = std::make_shared<AnimatorController>();
    DeclareRunnerParameters(*first);
    first->AddState("Run", ArmPose("run", 0));
    Model m = MakeModel(world, first);
    Model other = MakeModel(world, first, nullptr, "Other");
    Animator& a = *m.animator;

    // Ids are made from the name alone, with no animator or controller involved, so names that
    // nobody has declared, such as "Jumpp" and "Late", get one too.
    const AnimatorParameterId jump = Animator::ParameterId("Jump");
    const AnimatorParameterId speed = Animator::ParameterId("Speed");
    const AnimatorParameterId id = Animator::ParameterId("IdAnimation");
    const AnimatorParameterId nope = Animator::ParameterId("Jumpp");
    const AnimatorParameterId late = Animator::ParameterId("Late");
    EXPECT_EQ(Animator::ParameterId("Jump").slot, jump.slot) << "one id per name";
    EXPECT_NE(jump.slot, speed.slot);

    LogCapture log;
    a.SetBool(jump, true);
    a.SetFloat(speed, -2.5f);
    a.SetInteger(id, 7);
    a.SetFloat(jump, 3);          // wrong kind
    a.SetInteger(speed, 3);       // wrong kind
    a.SetBool(nope, true);        // not declared
    a.SetFloat(late, 1);          // not declared yet
    // A default-constructed id must be tolerated like an undeclared name: no effect and no
    // message.
    a.SetBool(AnimatorParameterId{}, true);
    EXPECT_TRUE(a.GetBool("Jump"));
    EXPECT_FLOAT_EQ(a.GetFloat("Jump"), 0);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), -2.5f);
    EXPECT_EQ(a.GetInteger("Speed"), 0);
    EXPECT_EQ(a.GetInteger("IdAnimation"), 7);
    EXPECT_FALSE(a.HasParameter("Jumpp"));
    EXPECT_FALSE(other.animator->GetBool("Jump")) << "each animator keeps its own values";
    other.animator->SetBool(jump, true);
    EXPECT_TRUE(other.animator->GetBool("Jump"));

    // A declaration bumps the controller's revision: animators bind again (from the defaults)
    // and find names that were missing before.
    first->AddFloat("Late");
    // Uses the id obtained before "Late" was declared, so callers can keep ids for the whole run.
    // Rebinding happens without a frame step, and "Jump" and the others are back at their defaults
    // by now.
    a.SetFloat(late, 1.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Late"), 1.5f);

    // Another controller lays the names out differently and gives "Speed" another kind.
    auto second = std::make_shared<AnimatorController>();
    // "Speed" changes from float to integer here, and "Jump" gets a bool declared right before it.
    // An id that remembered a position or kind from the first controller would write to the wrong
    // value.
    second->AddIntegers({"Speed", "IdAnimation"});
    second->AddBools({"Loose", "Jump"});
    second->AddState("Run", ArmPose("run", 0));
    // Assigning the field is enough: no frame runs before the setters below, and they already act
    // on the new controller.
    a.controller = second;
    a.SetBool(jump, true);
    // Dropped because "Speed" is now an integer; it still reads 0 below, and the same id then
    // works with SetInteger.
    a.SetFloat(speed, 4);
    a.SetInteger(id, 3);
    EXPECT_TRUE(a.GetBool("Jump"));
    EXPECT_FALSE(a.GetBool("Loose"));
    EXPECT_EQ(a.GetInteger("Speed"), 0);
    a.SetInteger(speed, 9);
    EXPECT_EQ(a.GetInteger("Speed"), 9);
    EXPECT_EQ(a.GetInteger("IdAnimation"), 3);

    a.controller = nullptr;
    a.SetBool(jump, true);  // nothing to set
    EXPECT_FALSE(a.GetBool("Jump"));
    EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------- transitions

struct ConditionCase {
    // Shown on failure, and also compared by text in the loop to find the cases that must log.
    // Renaming a faulty case means changing the text there as well.
    const char* label;
    AnimatorConditionMode mode;
    const char* parameter;
    // A float even for integer parameters; the If and IfNot cases pass 0 because they have nothing
    // to compare with.
    float threshold;
    // Runs once, after the model is built and before the single frame that evaluates the
    // transition.
    std::function<void(Animator&)> set;
    bool fires;
};

TEST(AnimatorTransitions, EachConditionKind) {
    // Greater and Less are strict, which the "equal" rows pin down: 0.5 against 0.5 does not fire,
    // 0.51 does. A NaN compares false, so it fires nothing. Rows with an empty setter test the
    // defaults of the declared parameters, where "Flag" starts false and IfNot therefore holds at
    // once.
    const std::vector<ConditionCase> cases = {
        {"If true", AnimatorConditionMode::If, "Flag", 0, [](Animator& a) { a.SetBool("Flag", true); }, true},
        {"If false", AnimatorConditionMode::If, "Flag", 0, [](Animator&) {}, false},
        {"IfNot false", AnimatorConditionMode::IfNot, "Flag", 0, [](Animator&) {}, true},
        {"IfNot true", AnimatorConditionMode::IfNot, "Flag", 0, [](Animator& a) { a.SetBool("Flag", true); }, false},
        {"float Greater above", AnimatorConditionMode::Greater, "Amount", 0.5f, [](Animator& a) { a.SetFloat("Amount", 0.51f); }, true},
        {"float Greater equal", AnimatorConditionMode::Greater, "Amount", 0.5f, [](Animator& a) { a.SetFloat("Amount", 0.5f); }, false},
        {"float Less below", AnimatorConditionMode::Less, "Amount", -0.1f, [](Animator& a) { a.SetFloat("Amount", -0.2f); }, true},
        {"float Less equal", AnimatorConditionMode::Less, "Amount", 0.5f, [](Animator& a) { a.SetFloat("Amount", 0.5f); }, false},
        {"float Greater NaN", AnimatorConditionMode::Greater, "Amount", 0, [](Animator& a) { a.SetFloat("Amount", std::nanf("")); }, false},
        {"int Greater above", AnimatorConditionMode::Greater, "Count", 2, [](Animator& a) { a.SetInteger("Count", 3); }, true},
        {"int Greater equal", AnimatorConditionMode::Greater, "Count", 2, [](Animator& a) { a.SetInteger("Count", 2); }, false},
        {"int Less below", AnimatorConditionMode::Less, "Count", 2, [](Animator& a) { a.SetInteger("Count", 1); }, true},
        {"int Less equal", AnimatorConditionMode::Less, "Count", 2, [](Animator& a) { a.SetInteger("Count", 2); }, false},
        {"int Equals same", AnimatorConditionMode::Equals, "Count", 3, [](Animator& a) { a.SetInteger("Count", 3); }, true},
        {"int Equals other", AnimatorConditionMode::Equals, "Count", 3, [](Animator& a) { a.SetInteger("Count", 4); }, false},
        {"int NotEqual other", AnimatorConditionMode::NotEqual, "Count", 3, [](Animator& a) { a.SetInteger("Count", 4); }, true},
        {"int NotEqual same", AnimatorConditionMode::NotEqual, "Count", 3, [](Animator& a) { a.SetInteger("Count", 3); }, false},
        // A condition on the wrong kind of parameter never holds (and is reported when compiled).
        {"If on a float", AnimatorConditionMode::If, "Amount", 0, [](Animator& a) { a.SetFloat("Amount", 1); }, false},
        {"Equals on a float", AnimatorConditionMode::Equals, "Amount", 1, [](Animator& a) { a.SetFloat("Amount", 1); }, false},
        {"unknown parameter", AnimatorConditionMode::IfNot, "Missing", 0, [](Animator&) {}, false},
    };
    // Each case gets its own world and controller, so no value, state or message carries over from
    // the one before.
    for (const ConditionCase& k : cases) {
        World world;
        auto c = std::make_shared<AnimatorController>();
        c->AddBool("Flag").AddFloat("Amount").AddInteger("Count");
        c->AddState("A", ArmPose("a", 0));
        c->AddState("B", ArmPose("b", 90));
        // With no fade the switch completes in the step that fires it, so one frame is enough to
        // see state B and its full 90 degrees.
        c->AddTransition("A", "B").When(k.mode, k.parameter, k.threshold).Duration(0);
        Model m = MakeModel(world, c);
        // Capturing begins after MakeModel, and the faulty conditions still have to produce their
        // one line, so the report is expected on first use and not while the model is built.
        LogCapture log;
        k.set(*m.animator);
        Frames(world, 1);
        EXPECT_EQ(m.animator->GetCurrentStateName(), k.fires ? "B" : "A") << k.label;
        EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), k.fires ? 90 : 0) << k.label;
        // The std::string wrapping makes this compare text; comparing two const char* values would
        // compare addresses.
        const bool faulty = std::string(k.label) == "If on a float" || std::string(k.label) == "Equals on a float" ||
                            std::string(k.label) == "unknown parameter";
        EXPECT_EQ(log.Lines().size(), faulty ? 1u : 0u) << k.label;
    }
}

// All three transitions out of A hold in the same step. The one from A is declared first, yet the
// any-state ones are tried before it, and of those C wins over D by being declared earlier.
TEST(AnimatorTransitions, AnyStateFirstThenDeclarationOrderAndSelfTransitions) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    c->AddState("A", ArmPose("a", 0));
    c->AddState("B", ArmPose("b", 10));
    c->AddState("C", ArmPose("c", 20));
    c->AddState("D", ArmPose("d", 30));
    c->AddTransition("A", "B").If("Go").Duration(0);
    c->AddAnyStateTransition("C").If("Go").Duration(0);
    c->AddAnyStateTransition("D").If("Go").Duration(0);
    Model m = MakeModel(world, c);
    m.animator->SetBool("Go", true);
    Frames(world, 1);
    EXPECT_EQ(m.animator->GetCurrentStateName(), "C");

    auto loop = std::make_shared<AnimatorController>();
    loop->AddBool("Go").AddBool("Again");
    loop->AddState("A", ArmPose("a", 0));
    loop->AddState("C", ArmPose("c", 20));
    // The same target is declared twice and differs in ToSelf, so the two halves below show what
    // that flag changes while C is already playing.
    loop->AddAnyStateTransition("C").If("Go").Duration(0);
    loop->AddAnyStateTransition("C").If("Again").Duration(0).ToSelf();
    Model n = MakeModel(world, loop, nullptr, "Looping");
    Animator& a = *n.animator;
    a.SetBool("Go", true);
    Frames(world, 4);  // "Go" keeps holding, but C does not restart itself
    EXPECT_EQ(a.GetCurrentStateName(), "C");
    // The step that enters C also advances it, so four frames give 4 x 0.05 = 0.2 of the
    // one-second clip. A restart on each step would leave 0.05, which is what the second half
    // expects once "Again" is set.
    EXPECT_NEAR(a.GetCurrentStateNormalizedTime(), 4 * kFrame, 1e-6);
    a.SetBool("Again", true);
    Frames(world, 3);  // allowed to re-enter itself: starts over every step
    EXPECT_EQ(a.GetCurrentStateName(), "C");
    EXPECT_NEAR(a.GetCurrentStateNormalizedTime(), kFrame, 1e-6);
}

TEST(AnimatorTransitions, ExitTimeWaitsForTheNextLoopWhenConditionsFailedAtIt) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    c->AddState("Loop", ArmPose("loop", 0));  // 1 s
    c->AddState("Next", ArmPose("next", 45));
    // Half a second long and not looping. Its normalized time keeps counting past 1, which is what
    // lets an exit time of 1.2 be reached.
    c->AddState("Flip", ArmPose("flip", 0, 0.5f, false));
    c->AddState("Land", ArmPose("land", 0));
    // Exit time is in clip lengths and the condition must hold when it is crossed. Being late does
    // not count: the transition then waits until the same point of the next loop, here 1.5.
    c->AddTransition("Loop", "Next").If("Go").ExitTime(0.5f).Duration(0);
    c->AddTransition("Flip", "Land").ExitTime(1.2f).Duration(0);  // exit time alone
    Model m = MakeModel(world, c);
    Animator& a = *m.animator;

    // Twelve frames are 0.6 s. "Go" is set just after the crossing at 0.5, so it must not fire at
    // once. Transitions are judged before a step adds its time, so the step that reaches 1.5 s
    // does not act on it yet; a later one does.
    Frames(world, 12);  // passed 0.5 with "Go" clear
    a.SetBool("Go", true);
    Frames(world, 18);  // 1.5 s: not yet evaluated past the second crossing
    EXPECT_EQ(a.GetCurrentStateName(), "Loop");
    Frames(world, 2);
    EXPECT_EQ(a.GetCurrentStateName(), "Next");

    a.Play("Flip", 0, 0);
    Frames(world, 12);  // 0.6 s = 1.2 of a 0.5 s clip, seen by the next step
    EXPECT_EQ(a.GetCurrentStateName(), "Flip");
    Frames(world, 1);
    EXPECT_EQ(a.GetCurrentStateName(), "Land");
}

// ---------------------------------------------------------------- playing and fading

TEST(AnimatorPlay, RestartsFromTheBeginningAndRefusesUnknownStates) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    DeclareRunnerParameters(*c);
    c->AddState("Run", ArmPose("run", 5));
    c->AddState("Fall", ArmPose("fall", -5));
    c->AddState("Running Forward Flip", ArmSweep("flip", 100, 1, false));
    c->AddTransition("Run", "Fall").IfNot("IsGraunded").Duration(0.2f);
    Model m = MakeModel(world, c);
    Animator& a = *m.animator;
    // "Run" leaves for "Fall" whenever this is false, and false is the default, so it has to be
    // set before the first frame.
    a.SetBool("IsGraunded", true);

    a.Play("Running Forward Flip", 0, 0);
    Frames(world, 10);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 50, 1e-3);
    // Play moves the time back immediately, but the arm changes with the next step. That step
    // advances one frame, hence 5 degrees of the 100-degree sweep and not 0.
    a.Play("Running Forward Flip", 0, 0);  // again, from its beginning
    EXPECT_NEAR(a.GetCurrentStateNormalizedTime(), 0, 1e-9);
    Frames(world, 1);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 5, 1e-3);

    // Starting at half of the one-second clip and stepping once gives 0.5 + 0.05 = 0.55, or 55
    // degrees.
    a.Play("Running Forward Flip", 0, 0.5f);
    Frames(world, 1);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 55, 1e-3);
    a.Play("Running Forward Flip");  // keeps the time of a playing state
    EXPECT_NEAR(a.GetCurrentStateNormalizedTime(), 0.55, 1e-6);

    LogCapture log;
    a.Play("Running Backward Flip", 0, 0);
    // "Run" exists, so this refusal is due to the 3 in the second argument; 0 and -1 are accepted
    // elsewhere in the test. A refused Play logs one line and leaves state and time as they were.
    a.Play("Run", 3, 0);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.CountContaining("\"Running Backward Flip\" does not exist"), 1);
    EXPECT_EQ(a.GetCurrentStateName(), "Running Forward Flip");
    EXPECT_NEAR(a.GetCurrentStateNormalizedTime(), 0.55, 1e-6);

    // Play cuts a cross-fade short.
    a.Play("Run", -1, 0);
    // Starts the 0.2 s fade to "Fall"; one frame later it is a quarter done and still open to
    // interruption.
    a.SetBool("IsGraunded", false);
    Frames(world, 1);
    EXPECT_TRUE(a.IsInTransition());
    // The fade is dropped at once, before any step. The 5 degrees below come from the flip alone:
    // any remaining share of "Fall" at -5 would pull the angle lower.
    a.Play("Running Forward Flip", 0, 0);
    EXPECT_FALSE(a.IsInTransition());
    Frames(world, 1);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 5, 1e-3);
}

TEST(AnimatorPlay, TimeFollowsAnimatorStateAndParameterSpeeds) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed", 3);
    // The returned reference is the controller's own state, so edits through it reach the model.
    // They bypass the controller's methods, which is why MarkChanged follows them.
    AnimatorState& run = c->AddState("Run", ArmSweep("run", 100, 2));
    run.speed = 0.5f;
    run.speedParameter = "Speed";
    c->MarkChanged();
    Model m = MakeModel(world, c);
    // The speeds multiply: 0.1 s becomes 0.3 s of state time, and over a 2 s clip that is 0.15, or
    // 15 of the sweep's 100 degrees.
    m.animator->speed = 2;
    Frames(world, 2);  // 0.1 s x 2 x 0.5 x 3 over a 2 s clip
    EXPECT_NEAR(m.animator->GetCurrentStateNormalizedTime(), 0.15, 1e-6);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 15, 1e-3);
    world.Clock().timeScale = 0;  // a paused game holds the pose
    Frames(world, 3);
    EXPECT_NEAR(m.animator->GetCurrentStateNormalizedTime(), 0.15, 1e-6);
}

TEST(AnimatorFade, CrossFadeBlendsLinearlyAndReleasesPartsTheNextStateLeavesAlone) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    // Moves the head as well as the arm, while B animates the arm alone. The head then shows what
    // happens to a property the next state has no track for.
    auto nod = ArmPose("nod", 0);
    nod->Track(kHead, AnimatedProperty::RotationZ, AnimationCurve::Constant(-40));
    nod->Track(kHead, AnimatedProperty::PositionY, AnimationCurve::Constant(3));
    c->AddState("A", nod);
    c->AddState("B", ArmPose("b", 90));
    c->AddTransition("A", "B").If("Go").Duration(0.2f);
    Model m = MakeModel(world, c);
    // Must come before the first frame, since from then on state A holds the head at height 3.
    // This is the rest height the fade has to return to.
    m.head->SetLocalPosition({0, 1, 0});
    Animator& a = *m.animator;

    Frames(world, 1);
    EXPECT_FLOAT_EQ(m.head->GetLocalRotationZ(), -40);
    a.SetBool("Go", true);
    // The fade starts in the step that sees "Go" and advances in that same step, so two frames put
    // it at exactly one half: the arm at (0 + 90) / 2, the head at -40 / 2 and its height at (3 +
    // 1) / 2.
    Frames(world, 2);  // 0.1 s of a 0.2 s fade
    EXPECT_TRUE(a.IsInTransition());
    // During a fade the state being left remains the current one; the target is visible as the
    // next state until the fade is over.
    EXPECT_EQ(a.GetCurrentStateName(), "A");
    EXPECT_EQ(a.GetNextStateName(), "B");
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 45, 1e-3);
    EXPECT_NEAR(m.head->GetLocalRotationZ(), -20, 1e-3);   // halfway back to its rest angle
    EXPECT_NEAR(m.head->GetLocalPosition().y, 2, 1e-3);    // and to its rest height
    Frames(world, 2);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.GetCurrentStateName(), "B");
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), 90);
    // B has no head track, so the head ends on its rest values instead of keeping A's last pose.
    EXPECT_FLOAT_EQ(m.head->GetLocalRotationZ(), 0);
    EXPECT_FLOAT_EQ(m.head->GetLocalPosition().y, 1);
}

TEST(AnimatorBlend, SwingXPicksAndBlendsClipsAndClampsBeyondTheEnds) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    DeclareRunnerParameters(*c);
    BlendTree1D swing;
    swing.parameter = "SwingX";
    swing.Add(1, ArmPose("right", 30)).Add(-1, ArmPose("left", -30)).Add(0, ArmPose("hang", 0));  // any order
    c->AddBlendState("Swing", swing);
    Model m = MakeModel(world, c);

    // Values between two thresholds mix those neighbours linearly: -0.5 is halfway from -30 to 0,
    // and 0.25 takes a quarter of 30. Values outside the range use the end clip, and NaN falls to
    // the lowest one.
    const std::vector<std::pair<float, float>> cases = {
        {-5, -30}, {-1, -30}, {-0.5f, -15}, {0, 0}, {0.25f, 7.5f}, {1, 30}, {7, 30}, {std::nanf(""), -30}};
    // One model runs through all rows. That works because the clips are constant poses, so elapsed
    // time has no influence and each frame reflects just the value set before it.
    for (auto [swingX, degrees] : cases) {
        m.animator->SetFloat("SwingX", swingX);
        Frames(world, 1);
        EXPECT_NEAR(m.arm->GetLocalRotationZ(), degrees, 1e-3) << "SwingX " << swingX;
    }
}

// ---------------------------------------------------------------- which animators step

TEST(AnimatorSystem, InactiveObjectsDoNotAdvanceAndStartOverWhenShownAgain) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go");
    c->AddState("Idle", ArmSweep("idle", 100, 1));
    c->AddState("Other", ArmPose("other", -10));
    c->AddTransition("Idle", "Other").If("Go").Duration(0);
    GameObject* runner = world.CreateObject("Runner");
    // The model hangs below "Runner", so hiding the parent has to stop it too; "Kept" is hidden
    // through its own root.
    Model m = MakeModel(world, c, &runner->transform());
    Model kept = MakeModel(world, c, nullptr, "Kept");
    kept.animator->keepStateOnDisable = true;

    Frames(world, 4);
    runner->SetActive(false);
    kept.root->SetActive(false);
    // A marker value: any pose written while the object is hidden would overwrite it.
    m.arm->SetLocalRotationZ(123);
    Frames(world, 6);
    EXPECT_NEAR(m.animator->GetCurrentStateNormalizedTime(), 0.2, 1e-6);
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), 123);

    // Both animators accept the write while hidden. Showing them again discards it for the first,
    // which starts from its defaults, and keeps it for the second, which then leaves "Idle" on its
    // next step.
    m.animator->SetBool("Go", true);
    kept.animator->SetBool("Go", true);
    runner->SetActive(true);
    kept.root->SetActive(true);
    EXPECT_FALSE(m.animator->GetBool("Go"));  // defaults again
    EXPECT_EQ(m.animator->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(m.animator->GetCurrentStateNormalizedTime(), 0, 1e-9);
    EXPECT_TRUE(kept.animator->GetBool("Go"));
    Frames(world, 1);
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 5, 1e-3);
    EXPECT_EQ(kept.animator->GetCurrentStateName(), "Other");

    // Switching off the component alone also stops time, with the object still active. The time
    // stays readable at one frame, so disabling by itself does not reset it.
    m.animator->SetEnabled(false);
    Frames(world, 2);
    EXPECT_NEAR(m.animator->GetCurrentStateNormalizedTime(), kFrame, 1e-6);
}

TEST(AnimatorSystem, MissingPartsAreSkippedAndReplacedPartsFoundAgain) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    auto clip = ArmPose("pose", 70);
    clip->Track("Hips/Torso/Hat", AnimatedProperty::ScaleX, AnimationCurve::Constant(2));
    clip->Track("Hips/Nowhere/Deep", AnimatedProperty::PositionX, AnimationCurve::Constant(2));
    clip->Track("", AnimatedProperty::PositionY, AnimationCurve::Constant(0.5f));
    c->AddState("Pose", clip);
    // Created before the model so that messages from binding would be caught too; tracks whose
    // part is absent must stay silent and not disturb the others.
    LogCapture log;
    Model m = MakeModel(world, c);
    Frames(world, 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), 70);
    EXPECT_FLOAT_EQ(m.root->transform().GetLocalPosition().y, 0.5f);

    // Fetched before the arm is destroyed, because m.arm must not be used afterwards; the new arm
    // is held in a local pointer instead.
    Transform* torso = m.arm->GetParent();
    world.Destroy(&m.arm->gameObject());
    // Parts are found by name along their path, so a new object with the same name and parent
    // takes over the track. The hat shows the same for a part that was absent when the model was
    // first bound.
    Transform* arm = &world.CreateObject("ArmL", torso)->transform();
    Transform* hat = &world.CreateObject("Hat", torso)->transform();
    Frames(world, 2);
    EXPECT_FLOAT_EQ(arm->GetLocalRotationZ(), 70);
    EXPECT_FLOAT_EQ(hat->GetLocalScale().x, 2);
}

TEST(AnimatorSystem, ControllerSharedByManyModelsAndSwappedAtRunTime) {
    World world;
    auto first = std::make_shared<AnimatorController>();
    first->AddState("One", ArmPose("one", 11));
    auto second = std::make_shared<AnimatorController>();
    second->AddState("Two", ArmPose("two", 22));
    Model a = MakeModel(world, first, nullptr, "A");
    Model b = MakeModel(world, first, nullptr, "B");
    Frames(world, 1);
    EXPECT_FLOAT_EQ(a.arm->GetLocalRotationZ(), 11);
    EXPECT_FLOAT_EQ(b.arm->GetLocalRotationZ(), 11);
    // Replaces the controller of one model while both were sharing it; the states are therefore
    // per animator and the controller holds no playback position.
    b.animator->controller = second;
    Frames(world, 1);
    EXPECT_EQ(b.animator->GetCurrentStateName(), "Two");
    EXPECT_FLOAT_EQ(b.arm->GetLocalRotationZ(), 22);
    b.animator->controller = nullptr;
    // A marker again: the last pose played was 22, so anything still writing would replace the 1.
    b.arm->SetLocalRotationZ(1);
    Frames(world, 1);
    EXPECT_FLOAT_EQ(b.arm->GetLocalRotationZ(), 1);  // nothing plays without a controller
}

// A world that is not drawn keeps each step's pose pending; the draw writes the pose of the
// last step, whatever was played or set after it. A world drawn after every step writes at once.
TEST(AnimatorSystem, PosesWaitForTheDrawAndShowTheStepTheyCameFrom) {
    World world;
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("SwingX");
    c->AddState("Sweep", ArmSweep("sweep", 100));
    c->AddState("Hold", ArmPose("hold", -30));
    BlendTree1D blend;
    blend.parameter = "SwingX";
    blend.Add(0, ArmPose("left", 0)).Add(1, ArmPose("right", 80));
    c->AddBlendState("Blend", blend);
    Model m = MakeModel(world, c);
    Animator& a = *m.animator;

    // Calls World::Frame directly, because the poses have to stay undrawn here. Four steps compute
    // poses and none reaches the arm.
    for (int i = 0; i < 4; ++i) world.Frame(kFrame);
    EXPECT_TRUE(a.PosePending());
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), 0) << "nothing drew the world yet";
    a.Play("Hold", 0, 0);  // after the step: shows from the next step on
    world.PrepareDraw();
    EXPECT_FALSE(a.PosePending());
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 20, 1e-3);  // 0.2 s into the 1 s sweep

    // The PrepareDraw above counts as a draw since the last step, so this pose is not held back.
    // It is also the first step after Play("Hold"), hence -30.
    world.Frame(kFrame);  // drawn since the last step: written at once
    EXPECT_FALSE(a.PosePending());
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), -30);

    // A blend's weights come from the parameters of the step, not from later ones.
    a.Play("Blend", 0, 0);
    a.SetFloat("SwingX", 0.25f);
    // Nothing has drawn since the previous step, so poses wait again. The weights are fixed at
    // 0.25, giving 0.25 x 80 = 20 degrees.
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_TRUE(a.PosePending());
    // If the weights were read when the pose is written, this would turn the result into 80.
    a.SetFloat("SwingX", 1);
    // Writes the waiting pose on demand, with no draw or further step.
    a.ApplyPendingPose();
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 20, 1e-3);

    // Binding another controller lands the waiting pose on the old binding's targets first.
    world.Frame(kFrame);
    // The step before this still used 1, so its pose would be 80. Only the newest waiting pose may
    // land: 0.5 x 80 = 40.
    a.SetFloat("SwingX", 0.5f);
    world.Frame(kFrame);
    // Stops the test here if nothing is waiting, since the checks below would then say nothing
    // about the handover.
    ASSERT_TRUE(a.PosePending());
    auto other = std::make_shared<AnimatorController>();
    other->AddState("Still", ArmPose("still", 5));
    // No step or draw follows before the checks, yet the new state is current and the old pose of
    // 40 is on the arm. The new controller's 5 degrees appear with the next frame.
    a.controller = other;
    EXPECT_EQ(a.GetCurrentStateName(), "Still");
    EXPECT_FALSE(a.PosePending());
    EXPECT_NEAR(m.arm->GetLocalRotationZ(), 40, 1e-3);
    Frames(world, 1);
    EXPECT_FLOAT_EQ(m.arm->GetLocalRotationZ(), 5);
}

} // namespace
